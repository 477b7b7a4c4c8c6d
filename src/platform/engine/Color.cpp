/*
 * Formats a colour as text, with three decimals for each channel.
 */
#include "platform/engine/Color.h"

#include "platform/runtime/Format.h"

namespace VentorEngine {

std::string Color::ToString() const {
  return Net::Rt::Format("RGBA({0:F3}, {1:F3}, {2:F3}, {3:F3})", r, g, b, a);
}

}  // namespace VentorEngine
