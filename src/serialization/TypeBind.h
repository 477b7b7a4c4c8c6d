// TypeBind: one entry of the binding registry, a registered type's binding
// instance and its 16-bit index. Immutable once registered; any thread.
#pragma once

#include <cstdint>
#include <memory>

#include "serialization/ISerialize.h"

namespace Net::Serialize {

class TypeBind {
 public:
  TypeBind(std::shared_ptr<const ISerialize<>> bind_, std::uint16_t hashCode_)
      : bind(std::move(bind_)), hashCode(hashCode_) {}

  // Implements ISerialize<> and the ISerialize<T> of the registered type.
  std::shared_ptr<const ISerialize<>> bind;
  // The type's index.
  std::uint16_t hashCode = 0;
};

}  // namespace Net::Serialize
