// Player states for the game's lobby records (RoomData::state).
#pragma once

#include <cstdint>

namespace Net::Component {

enum class NetState : std::int32_t {
  Idle = 0,
  WaitTeam = 1,
  Team = 2,
  InCombat = 3,
  Disconnected = 4,
  AwayStatus = 5,
  InGameHall = 6,
  OutGameHall = 7,
};

}  // namespace Net::Component
