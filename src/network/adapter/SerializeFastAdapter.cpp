#include "network/adapter/SerializeFastAdapter.h"

#include "network/adapter/internal/OperationCodec.h"
#include "serialization/NetConvertFast.h"

namespace Net::Adapter {

std::vector<std::uint8_t> SerializeFastAdapter::OnSerializeRpc(const Share::RPCModel& model) {
  return Scrambled(Serialize::NetConvertFast::Serialize(model, false));
}

Share::FuncData SerializeFastAdapter::OnDeserializeRpc(const System::SharedBytes& buffer,
                                                       std::int32_t index, std::int32_t count) {
  if (!Unscramble(buffer, index, count)) return detail::FailedCall();
  return Serialize::NetConvertFast::Deserialize(buffer, index, count, false);
}

std::vector<std::uint8_t> SerializeFastAdapter::OnSerializeOpt(const Share::OperationList& list) {
  return detail::BindingOpt(list);
}

Share::OperationList SerializeFastAdapter::OnDeserializeOpt(const System::SharedBytes& buffer,
                                                            std::int32_t index,
                                                            std::int32_t count) {
  return detail::BindingOptRead(buffer, index, count);
}

}  // namespace Net::Adapter
