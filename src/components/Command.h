// The scene operation codes on top of the protocol's commands: they travel
// in Operation::cmd. 100 to 108 belong to the game's logic; 111 to 113 are
// not defined. Any thread.
#pragma once

#include <cstdint>

#include "network/share/NetCmd.h"

namespace Net::Component {

class Command : public Share::NetCmd {
 public:
  static constexpr std::uint8_t Input = 100;
  static constexpr std::uint8_t Movement = 101;
  static constexpr std::uint8_t CreatePlayer = 102;
  static constexpr std::uint8_t Attack = 103;
  static constexpr std::uint8_t SyncHealth = 104;
  static constexpr std::uint8_t Damage = 105;
  static constexpr std::uint8_t EnemySync = 106;
  static constexpr std::uint8_t SwitchState = 107;
  static constexpr std::uint8_t EnemySwitchState = 108;
  static constexpr std::uint8_t Transform = 109;
  static constexpr std::uint8_t Destroy = 110;
  static constexpr std::uint8_t OnPlayerExit = 114;
  static constexpr std::uint8_t BuildComponent = 115;
};

}  // namespace Net::Component
