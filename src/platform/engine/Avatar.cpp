/*
 * Sets an avatar's humanoid flag and its name, an inherited member.
 */
#include "platform/engine/Avatar.h"

#include <utility>

namespace VentorEngine {

Avatar::Avatar(std::string avatarName, bool human) : isHuman(human) {
  name = std::move(avatarName);
}

}  // namespace VentorEngine
