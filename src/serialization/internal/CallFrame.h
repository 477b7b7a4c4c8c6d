// The call frame's head, shared by the call codecs: a header byte (bit 0: a
// name follows as a string record, bit 1: a width-16 compact hash follows),
// then the name and the hash. Arguments follow up to the segment's end.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/stream/Segment.h"
#include "network/share/FuncData.h"
#include "network/share/RPCModel.h"
#include "serialization/DBNull.h"
#include "serialization/NetConvertBase.h"
#include "serialization/NetConvertBinary.h"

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

// The arguments of the codecs whose bodies are object bodies (ignore set):
// each its tag and body. A body that fails is logged by the serialiser and
// replaced by the null marker, so every later argument stays readable.
template <typename WriteTag, typename WriteNull>
void WriteTaggedBodies(System::Segment& segment, const std::vector<Rt::Object>& pars,
                       bool recordType, WriteTag writeTag, WriteNull writeNull) {
  for (const Rt::Object& argument : pars) {
    if (argument.IsNull()) {
      writeNull();
      continue;
    }
    const std::int32_t start = segment.Position;
    writeTag(argument.Type());
    if (!NetConvertBinary::TrySerializeObject(segment, argument, recordType, true)) {
      segment.Position = start;
      writeNull();
    }
  }
}

// Reads tags and bodies to the end of the frame. A tag that resolves to
// nothing (readType gives null) ends the arguments with the error flag set.
template <typename ReadType>
void ReadTaggedBodies(System::Segment& segment, Share::FuncData& call, bool recordType,
                      ReadType readType) {
  while (HasMore(segment)) {
    const Rt::Type* type = readType();
    if (!type) {
      call.error = true;
      return;
    }
    if (type == Rt::TypeOf<DBNull>()) {
      call.pars.emplace_back();
      continue;
    }
    call.pars.push_back(
        NetConvertBinary::DeserializeObject(segment, type, false, recordType, true));
  }
}

}  // namespace Net::Serialize::detail
