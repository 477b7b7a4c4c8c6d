// A room as the game's lobby code lists it; nothing in the framework reads it.
#pragma once

#include <cstdint>
#include <string>

#include "components/NetState.h"

namespace Net::Component {

struct RoomData {
  std::string name;
  std::int32_t num = 0;
  std::int32_t currNum = 0;
  NetState state = NetState::Idle;
  std::int32_t mode = 0;
};

}  // namespace Net::Component
