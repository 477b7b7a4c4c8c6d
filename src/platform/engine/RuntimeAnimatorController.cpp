#include "platform/engine/RuntimeAnimatorController.h"

#include <utility>

namespace VentorEngine {

RuntimeAnimatorController::RuntimeAnimatorController(std::string controllerName) {
  name = std::move(controllerName);
}

}  // namespace VentorEngine
