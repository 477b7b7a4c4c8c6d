// Shortcut to the framework's one timer scheduler. Any thread.
#pragma once

#include "core/timing/ThreadManager.h"

namespace Net::System {

class EventManager {
 public:
  static Net::Event::TimerEvent& Event() { return ThreadManager::Event(); }
};

}  // namespace Net::System
