// BindingType: the framework's own provider of bindings (SortingOrder 0).
// Its table lists, for 16 types in this order, (X, N`Bind`), (array of X,
// N`ArrayBind`), (list of X, N`GenericBind`): the framework's Vector2,
// Vector3, Vector4, Quaternion, Rect, Color, Color32; the engine's Vector2,
// Vector3, Vector4, Quaternion, Rect, Color, Color32; Operation;
// OperationList. Applied after the 48 base entries this gives them the
// indices 48 to 95. Immutable once made; any thread.
#pragma once

#include <cstdint>

#include "serialization/IBindingType.h"

namespace Binding {

class BindingType final : public Net::Serialize::IBindingType {
 public:
  BindingType();

  std::int32_t SortingOrder() const override { return 0; }
  const Net::Serialize::BindTypeList& BindTypes() const override { return bindTypes_; }

 private:
  Net::Serialize::BindTypeList bindTypes_;
};

}  // namespace Binding
