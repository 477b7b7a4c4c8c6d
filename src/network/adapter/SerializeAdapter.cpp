#include "network/adapter/SerializeAdapter.h"

#include "network/adapter/internal/OperationCodec.h"
#include "serialization/NetConvertBinary.h"

namespace Net::Adapter {

std::vector<std::uint8_t> SerializeAdapter::OnSerializeRpc(const Share::RPCModel& model) {
  return Scrambled(Serialize::NetConvertBinary::SerializeModel(model, false));
}

Share::FuncData SerializeAdapter::OnDeserializeRpc(const System::SharedBytes& buffer,
                                                   std::int32_t index, std::int32_t count) {
  if (!Unscramble(buffer, index, count)) return detail::FailedCall();
  return detail::BinaryCall(buffer, index, count);
}

std::vector<std::uint8_t> SerializeAdapter::OnSerializeOpt(const Share::OperationList& list) {
  return detail::BinaryOpt(list);
}

Share::OperationList SerializeAdapter::OnDeserializeOpt(const System::SharedBytes& buffer,
                                                        std::int32_t index, std::int32_t count) {
  return detail::BinaryOptRead(buffer, index, count);
}

}  // namespace Net::Adapter
