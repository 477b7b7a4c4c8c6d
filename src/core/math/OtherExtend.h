// A vector operation the engine's 3-vector lacks. Stateless; any thread.
#pragma once

#include "platform/engine/Vector3.h"

namespace Net {

class OtherExtend {
 public:
  // Component-wise product.
  static VentorEngine::Vector3 Multiply(const VentorEngine::Vector3& a,
                                        const VentorEngine::Vector3& b) {
    return VentorEngine::Vector3::Scale(a, b);
  }
};

}  // namespace Net
