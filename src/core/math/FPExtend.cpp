#include "core/math/FPExtend.h"

#include "core/math/internal/FloatToInt.h"

namespace Net {

float FPExtend::ToFloat(float value, float num) { return detail::Cut(value * num) / num; }

VentorEngine::Vector3 FPExtend::ToVector3(const VentorEngine::Vector3& v, float num) {
  return {ToFloat(v.x, num), ToFloat(v.y, num), ToFloat(v.z, num)};
}

VentorEngine::Vector3Int FPExtend::ToVector3Int(const VentorEngine::Vector3& v) {
  return {detail::CutToInt32(v.x), detail::CutToInt32(v.y), detail::CutToInt32(v.z)};
}

void FPExtend::FPTranslate(const std::shared_ptr<VentorEngine::Transform>& self,
                           const VentorEngine::Vector3& direction, float num) {
  const VentorEngine::Vector3 d = self->TransformDirection(direction);
  const VentorEngine::Vector3 moved = self->position() + ToVector3(d, num);
  self->position(ToVector3(moved, num));
}

void FPExtend::FPTranslate(const std::shared_ptr<VentorEngine::Transform>& self, float x, float y,
                           float z, float num) {
  FPTranslate(self, VentorEngine::Vector3(x, y, z), num);
}

void FPExtend::FPRotate(const std::shared_ptr<VentorEngine::Transform>& self, float x, float y,
                        float z, float num) {
  self->Rotate(x, y, z);
  const VentorEngine::Quaternion r = self->rotation();
  self->rotation({ToFloat(r.x, num), ToFloat(r.y, num), ToFloat(r.z, num), ToFloat(r.w, num)});
}

}  // namespace Net
