#include "platform/engine/Vector2Int.h"

#include "platform/runtime/Format.h"

namespace VentorEngine {

std::string Vector2Int::ToString() const { return Net::Rt::Format("({0}, {1})", x, y); }

}  // namespace VentorEngine
