// The call frame's head, shared by the call codecs: a header byte (bit 0: a
// name follows as a string record, bit 1: a width-16 compact hash follows),
// then the name and the hash. Arguments follow up to the segment's end.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/Segment.h"
#include "network/share/FuncData.h"
#include "network/share/RPCModel.h"
#include "serialization/NetConvertBase.h"

namespace Net::Serialize::detail {

inline void WriteCallHead(System::Segment& segment, const Share::RPCModel& model) {
  std::uint8_t head = 0;
  NetConvertBase::SetBit(head, 1, !model.func.empty());
  NetConvertBase::SetBit(head, 2, model.methodHash != 0);
  segment.WriteByte(head);
  if (!model.func.empty()) segment.Write(std::string_view(model.func));
  if (model.methodHash != 0) segment.Write(model.methodHash);
}

// Reads the head into call.name and call.hash (no name: empty, no hash: 0).
inline void ReadCallHead(System::Segment& segment, Share::FuncData& call) {
  const std::uint8_t head = segment.ReadByte();
  if (NetConvertBase::GetBit(head, 1)) call.name = segment.ReadString();
  if (NetConvertBase::GetBit(head, 2)) call.hash = segment.ReadUInt16();
}

inline bool HasMore(const System::Segment& segment) {
  return segment.Position < segment.Offset + segment.Count;
}

// "[text]" per argument, "[null]" for a null one, as the failure lines show.
inline std::string ArgumentsText(const std::vector<Rt::Object>& pars) {
  std::string out;
  for (const auto& p : pars) out += p.IsNull() ? "[null]" : "[" + p.ToString() + "]";
  return out;
}

}  // namespace Net::Serialize::detail
