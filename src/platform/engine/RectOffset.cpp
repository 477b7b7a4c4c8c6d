#include "platform/engine/RectOffset.h"

#include "platform/runtime/Format.h"

namespace VentorEngine {

std::string RectOffset::ToString() const {
  return Net::Rt::Format("RectOffset (l:{0} r:{1} t:{2} b:{3})", left, right, top, bottom);
}

}  // namespace VentorEngine
