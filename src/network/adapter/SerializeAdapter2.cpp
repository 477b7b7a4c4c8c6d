#include "network/adapter/SerializeAdapter2.h"

#include "network/adapter/internal/OperationCodec.h"
#include "serialization/NetConvertBinary.h"

namespace Net::Adapter {

std::vector<std::uint8_t> SerializeAdapter2::OnSerializeRpc(const Share::RPCModel& model) {
  return Scrambled(Serialize::NetConvertBinary::SerializeModel(model, false));
}

Share::FuncData SerializeAdapter2::OnDeserializeRpc(const System::SharedBytes& buffer,
                                                    std::int32_t index, std::int32_t count) {
  if (!Unscramble(buffer, index, count)) return detail::FailedCall();
  return detail::BinaryCall(buffer, index, count);
}

std::vector<std::uint8_t> SerializeAdapter2::OnSerializeOpt(const Share::OperationList& list) {
  return detail::BindingOpt(list);
}

Share::OperationList SerializeAdapter2::OnDeserializeOpt(const System::SharedBytes& buffer,
                                                         std::int32_t index, std::int32_t count) {
  return detail::BindingOptRead(buffer, index, count);
}

}  // namespace Net::Adapter
