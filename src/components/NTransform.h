// The entity transform under its short name; nothing of its own.
#pragma once

#include "components/EntityTransform.h"

namespace Net::Component {

class NTransform : public EntityTransform {
 public:
  NTransform() = default;
  NTransform(const Vector3& position, const Quaternion& rotation)
      : EntityTransform(position, rotation) {}
};

}  // namespace Net::Component
