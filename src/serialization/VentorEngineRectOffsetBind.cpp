/*
 * Carries the four offsets as one masked number record, left, right, top, bottom; Write and Read
 * must agree on that order.
 */
#include "serialization/VentorEngineRectOffsetBind.h"

#include "platform/runtime/Exceptions.h"
#include "serialization/internal/NumberRecord.h"

namespace Binding {

void VentorEngineRectOffsetBind::Write(const std::shared_ptr<VentorEngine::RectOffset>& value,
                                       Net::System::Segment& stream) const {
  // Checked before anything is written, so a null offset throws without leaving a partial record
  // in the stream.
  if (!value)
    throw Net::Rt::NullReferenceException("Object reference not set to an instance of an object.");
  Net::Serialize::detail::WriteNumbers<std::int32_t, 4>(
      stream, {value->left, value->right, value->top, value->bottom});
}

std::shared_ptr<VentorEngine::RectOffset> VentorEngineRectOffsetBind::Read(
    Net::System::Segment& stream) const {
  const auto f = Net::Serialize::detail::ReadNumbers<std::int32_t, 4>(stream);
  return std::make_shared<VentorEngine::RectOffset>(f[0], f[1], f[2], f[3]);
}

}  // namespace Binding
