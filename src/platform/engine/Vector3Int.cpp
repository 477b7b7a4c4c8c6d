#include "platform/engine/Vector3Int.h"

#include "platform/runtime/Format.h"

namespace VentorEngine {

std::string Vector3Int::ToString() const { return Net::Rt::Format("({0}, {1}, {2})", x, y, z); }

}  // namespace VentorEngine
