#include "network/server/internal/ServerRuntime.h"

#include <atomic>

#include "core/stream/Segment.h"
#include "serialization/NetConvert.h"
#include "serialization/NetConvertFast2.h"

namespace Net::Server::detail {

std::int32_t NextManagedThreadId() {
  static std::atomic<std::int32_t> next{100};
  return next.fetch_add(1) + 1;
}

std::vector<std::uint8_t> DefaultSerializeRpc(const Share::RPCModel& model) {
  return Serialize::NetConvert::Serialize(model);
}

Share::FuncData DefaultDeserializeRpc(const System::SharedBytes& buffer, std::int32_t index,
                                      std::int32_t count) {
  return Serialize::NetConvert::Deserialize(buffer, index, count);
}

std::vector<std::uint8_t> DefaultSerializeOpt(const Share::OperationList& list) {
  System::SegmentPtr segment = Serialize::NetConvertFast2::SerializeObject(list);
  return segment->ToArray(true);
}

Share::OperationList DefaultDeserializeOpt(const System::SharedBytes& buffer, std::int32_t index,
                                           std::int32_t count) {
  // A segment over the caller's bytes: never the pool's.
  System::Segment segment(buffer, index, count, false);
  return Serialize::NetConvertFast2::DeserializeObject<Share::OperationList>(segment, false);
}

}  // namespace Net::Server::detail
