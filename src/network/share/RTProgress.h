// The progress of a large reliable transfer or of a file: a percent from 0
// to 100 and its state; `name` is empty (the managed null) when the transfer
// is not a file. A value record; any thread.
#pragma once

#include <string>

#include "network/share/RTState.h"

namespace Net::Share {

struct RTProgress {
  std::string name;
  float progress = 0;
  RTState state = RTState::Sending;

  RTProgress() = default;
  RTProgress(float progress_, RTState state_) : progress(progress_), state(state_) {}
  RTProgress(std::string name_, float progress_, RTState state_)
      : name(std::move(name_)), progress(progress_), state(state_) {}
};

}  // namespace Net::Share
