/*
 * Forwards each call to one scheduler pacing step.
 */
#include "core/timing/PlayerLoopRunner.h"

#include "core/timing/ThreadManager.h"

namespace Net::Event {

void PlayerLoopRunner::Run() const {
  // Run without an argument would loop here while IsRuning.
  System::ThreadManager::Run(System::ThreadManager::Interval());
}

}  // namespace Net::Event
