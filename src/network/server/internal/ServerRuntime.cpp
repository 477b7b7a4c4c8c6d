/*
 * Hands out thread numbers from one process-wide counter and forwards the default codecs: calls go
 * to NetConvert, operation lists to the adapter codec's binding pair. The codecs keep no state
 * here.
 */
#include "network/server/internal/ServerRuntime.h"

#include <atomic>

#include "network/adapter/internal/OperationCodec.h"
#include "serialization/NetConvert.h"

namespace Net::Server::detail {

std::int32_t NextManagedThreadId() {
  // Starts at 100 and adds 1 to the old value, so the first caller gets 101, the next 102; the
  // atomic step keeps concurrent callers from sharing a number.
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
  return Adapter::detail::BindingOpt(list);
}

Share::OperationList DefaultDeserializeOpt(const System::SharedBytes& buffer, std::int32_t index,
                                           std::int32_t count) {
  return Adapter::detail::BindingOptRead(buffer, index, count);
}

}  // namespace Net::Server::detail
