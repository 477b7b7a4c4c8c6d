// Bindings of the framework's Rect, through its four stored fields:
// NetRectBind writes the mask (0x01 m_XMin, 0x02 m_YMin, 0x04 m_Width, 0x08
// m_Height) and each field that is not 0, as floats (compact bit patterns;
// -0.0 counts as 0, a NaN is written); NetRectArrayBind and
// NetRectGenericBind carry arrays and lists of it. Stateless; any thread.
#pragma once

#include "core/math/Rect.h"
#include "core/stream/Segment.h"
#include "serialization/ArrayBind.h"
#include "serialization/GenericBind.h"
#include "serialization/ISerialize.h"
#include "serialization/internal/NumberRecord.h"

namespace Binding {

struct NetRectBind final : Net::Serialize::ISerialize<Net::Rect> {
  // The stored fields are private; x(), y(), width() and height() are them.
  void Write(const Net::Rect& value, Net::System::Segment& stream) const override {
    Net::Serialize::detail::WriteNumbers<float, 4>(
        stream, {value.x(), value.y(), value.width(), value.height()});
  }
  Net::Rect Read(Net::System::Segment& stream) const override {
    const auto f = Net::Serialize::detail::ReadNumbers<float, 4>(stream);
    return Net::Rect(f[0], f[1], f[2], f[3]);
  }
};

struct NetRectArrayBind final : ArrayBind<NetRectBind> {};
struct NetRectGenericBind final : GenericBind<NetRectBind> {};

}  // namespace Binding
