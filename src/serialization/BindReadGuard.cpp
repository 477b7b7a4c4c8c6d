#include "serialization/BindReadGuard.h"

#include "platform/runtime/DebugCheck.h"
#include "platform/runtime/Exceptions.h"

namespace Net::Serialize {

thread_local int BindReadGuard::depth_ = 0;

BindReadGuard::BindReadGuard() {
  if (depth_ >= MaxDepth) throw Rt::InvalidOperationException("序列化嵌套太深!");
  ++depth_;
}

BindReadGuard::~BindReadGuard() { --depth_; }

void BindReadGuard::CheckCount(const System::Segment& stream, std::int32_t count,
                               std::int32_t minBytes) {
  NET_DCHECK(count >= 0 && minBytes >= 0);
  const std::int64_t size = stream.Buffer ? static_cast<std::int64_t>(stream.Buffer->size()) : 0;
  const std::int64_t left = size - stream.Position;
  if (left < 0 || static_cast<std::int64_t>(count) * minBytes > left)
    throw Rt::IndexOutOfRangeException("Index was outside the bounds of the array.");
}

}  // namespace Net::Serialize
