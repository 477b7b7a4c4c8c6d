// The type-name tagged call codec, the network core's default for remote
// calls: each argument is tagged with its run-time type's full name and
// followed by its object body. Names need no registration at either end;
// the reader resolves them only through the registry of described types.
// Stateless; any thread.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "core/stream/SharedBytes.h"
#include "network/share/FuncData.h"
#include "network/share/RPCModel.h"
#include "serialization/NetConvertBase.h"

namespace Net::Serialize {

class NetConvert : public NetConvertBase {
 public:
  // The frame of the call; `flag` bytes, when given, go ahead of the header.
  // An argument whose body fails is logged and replaced by the null marker,
  // so the frame stays readable.
  static std::vector<std::uint8_t> Serialize(const Share::RPCModel& model,
                                             std::span<const std::uint8_t> flag = {},
                                             bool recordType = false);
  static Share::FuncData Deserialize(const System::SharedBytes& buffer, int index, int count,
                                     bool recordType = false);
  static Share::FuncData Deserialize(const std::vector<std::uint8_t>& buffer, int index, int count,
                                     bool recordType = false);
  static Share::FuncData Deserialize(const std::vector<std::uint8_t>& buffer,
                                     bool recordType = false);
};

}  // namespace Net::Serialize
