#include "network/adapter/SerializeAdapter3.h"

#include "core/stream/Segment.h"
#include "network/adapter/internal/OperationCodec.h"
#include "serialization/NetConvertFast2.h"

namespace Net::Adapter {

std::vector<std::uint8_t> SerializeAdapter3::OnSerializeRpc(const Share::RPCModel& model) {
  return Scrambled(Serialize::NetConvertFast2::SerializeModel(model));
}

Share::FuncData SerializeAdapter3::OnDeserializeRpc(const System::SharedBytes& buffer,
                                                    std::int32_t index, std::int32_t count) {
  if (!Unscramble(buffer, index, count)) return detail::FailedCall();
  System::Segment segment(buffer, index, count, false);
  return Serialize::NetConvertFast2::DeserializeModel(segment, false);
}

std::vector<std::uint8_t> SerializeAdapter3::OnSerializeOpt(const Share::OperationList& list) {
  return detail::BindingOpt(list);
}

Share::OperationList SerializeAdapter3::OnDeserializeOpt(const System::SharedBytes& buffer,
                                                         std::int32_t index, std::int32_t count) {
  return detail::BindingOptRead(buffer, index, count);
}

}  // namespace Net::Adapter
