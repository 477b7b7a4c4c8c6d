// A player of a room as the game's lobby code lists it; nothing in the
// framework reads it.
#pragma once

#include <string>

namespace Net::Component {

struct JoinData {
  std::string name;
  bool ready = false;
  bool teamTag = false;
  std::string iconName;
};

}  // namespace Net::Component
