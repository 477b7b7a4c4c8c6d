#include "network/adapter/internal/OperationCodec.h"

#include "core/stream/Segment.h"
#include "serialization/NetConvertBinary.h"
#include "serialization/NetConvertFast2.h"

namespace Net::Adapter::detail {

using Serialize::NetConvertBinary;
using Serialize::NetConvertFast2;

std::vector<std::uint8_t> BinaryOpt(const Share::OperationList& list) {
  System::SegmentPtr stream = NetConvertBinary::SerializeObject(Rt::Object(list), false, false);
  return stream->ToArray(true);
}

Share::OperationList BinaryOptRead(const System::SharedBytes& buffer, std::int32_t index,
                                   std::int32_t count) {
  static const std::vector<std::uint8_t> empty;
  return NetConvertBinary::DeserializeObject<Share::OperationList>(buffer ? *buffer : empty, index,
                                                                   count, false, false);
}

std::vector<std::uint8_t> BindingOpt(const Share::OperationList& list) {
  System::SegmentPtr stream = NetConvertFast2::SerializeObject(list);
  return stream->ToArray(true);
}

Share::OperationList BindingOptRead(const System::SharedBytes& buffer, std::int32_t index,
                                    std::int32_t count) {
  System::Segment segment(buffer ? buffer : System::MakeSharedBytes(0), index, count, false);
  return NetConvertFast2::DeserializeObject<Share::OperationList>(segment, false);
}

Share::FuncData BinaryCall(const System::SharedBytes& buffer, std::int32_t index,
                           std::int32_t count) {
  return NetConvertBinary::DeserializeModel(buffer, index, count, false, false);
}

Share::FuncData FailedCall() {
  Share::FuncData data;
  data.error = true;
  return data;
}

}  // namespace Net::Adapter::detail
