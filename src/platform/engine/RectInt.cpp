#include "platform/engine/RectInt.h"

#include "platform/runtime/Format.h"

namespace VentorEngine {

std::string RectInt::ToString() const {
  return Net::Rt::Format("(x:{0}, y:{1}, width:{2}, height:{3})", x, y, width, height);
}

}  // namespace VentorEngine
