/*
 * Does the per-item work behind the header's templates: switching flags on engine objects, finding
 * a reflected member and raising the array index failure. The byte copy and the operations on a
 * transform's direct children are complete here and need no template.
 */
#include "core/math/ArrayExtend.h"

#include "platform/engine/ScriptComponent.h"
#include "platform/runtime/Exceptions.h"

namespace Net {
namespace detail {

// At calls this before indexing, so a bad position never reaches the vector's unchecked
// operator[].
void ThrowArrayIndex() {
  throw Rt::IndexOutOfRangeException("Index was outside the bounds of the array.");
}

void ApplyActive(VentorEngine::Object* item, bool active) {
  if (!VentorEngine::Object::IsAlive(item)) return;
  // The run-time type decides, so one list of base pointers may mix game objects and scripts.
  if (auto* gameObject = dynamic_cast<VentorEngine::GameObject*>(item)) {
    gameObject->SetActive(active);
  } else if (auto* script = dynamic_cast<VentorEngine::ScriptComponent*>(item)) {
    if (auto owner = script->gameObject()) owner->SetActive(active);
  }
}

void ApplyEnabled(VentorEngine::Object* item, bool enabled) {
  if (!VentorEngine::Object::IsAlive(item)) return;
  if (auto* script = dynamic_cast<VentorEngine::ScriptComponent*>(item)) script->enabled(enabled);
}

// Kind and name must both match: a property is passed over when a field is wanted. It throws
// instead of returning null, so SetMember uses the result unchecked.
const Rt::Member* PublicMember(const Rt::Type* type, std::string_view name, bool property) {
  for (const auto& m : type->Members())
    if (m.Name() == name && m.IsPublic() && m.IsProperty() == property) return &m;
  throw Rt::NullReferenceException("Object reference not set to an instance of an object.");
}

}  // namespace detail

std::vector<std::uint8_t> ArrayExtend::ToArray(const std::vector<std::uint8_t>& bytes, int index,
                                               int count) {
  // Signs are checked before the casts below, which would turn -1 into a huge size. The sum is
  // then formed in size_t, where two non-negative ints cannot overflow. With 10 bytes, index 8 and
  // count 2 passes, count 3 fails (11 > 10), and index 10 with count 0 gives an empty array.
  if (index < 0)
    throw Rt::ArgumentOutOfRangeException("srcOffset", "Non-negative number required.");
  if (count < 0) throw Rt::ArgumentOutOfRangeException("count", "Non-negative number required.");
  if (static_cast<std::size_t>(index) + static_cast<std::size_t>(count) > bytes.size())
    throw Rt::ArgumentException(
        "Offset and length were out of bounds for the array or count is greater than the number of "
        "elements from index to the end of the source collection.");
  return std::vector<std::uint8_t>(bytes.begin() + index, bytes.begin() + index + count);
}

void ArrayExtend::ClearChildObjects(const std::shared_ptr<VentorEngine::GameObject>& self) {
  ClearChildObjects(self->transform());
}

void ArrayExtend::ClearChildObjects(const std::shared_ptr<VentorEngine::Transform>& self) {
  for (int i = 0; i < self->childCount(); ++i)
    VentorEngine::Object::Destroy(self->GetChild(i)->gameObject());
}

void ArrayExtend::SetLayer(const std::shared_ptr<VentorEngine::GameObject>& self, int layer) {
  const auto transform = self->transform();
  for (int i = 0; i < transform->childCount(); ++i)
    transform->GetChild(i)->gameObject()->layer = layer;
}

}  // namespace Net
