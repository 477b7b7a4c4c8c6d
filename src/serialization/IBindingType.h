// IBindingType: a provider of bindings, a table of (served type, binding
// type) pairs that the registry applies in ascending SortingOrder. The
// framework's own provider is Binding::BindingType (SortingOrder 0); a
// game's generated provider has SortingOrder 1 and is handed to
// NetConvertFast2::AddProvider. A provider is immutable once made; any
// thread may read it.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/runtime/Type.h"
#include "serialization/BindType.h"

namespace Net::Serialize {

// The pairs in the order the provider added them, which is the order the
// registry applies them in.
using BindTypeList = std::vector<std::pair<const Rt::Type*, BindType>>;

class IBindingType {
 public:
  virtual ~IBindingType() = default;
  virtual std::int32_t SortingOrder() const = 0;
  virtual const BindTypeList& BindTypes() const = 0;
};

}  // namespace Net::Serialize
