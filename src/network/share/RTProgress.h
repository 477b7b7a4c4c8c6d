// One progress report of a large transfer: the file's name (empty when it is
// not a file), the percent done (0 to 100) and the state. A value record,
// copied whole; any thread.
#pragma once

#include <string>
#include <utility>

#include "network/share/RTState.h"

namespace Net::Share {

struct RTProgress {
  std::string name;
  float progress = 0;
  RTState state = RTState::Sending;

  RTProgress() = default;
  RTProgress(float progressValue, RTState stateValue)
      : progress(progressValue), state(stateValue) {}
  RTProgress(std::string nameValue, float progressValue, RTState stateValue)
      : name(std::move(nameValue)), progress(progressValue), state(stateValue) {}
};

}  // namespace Net::Share
