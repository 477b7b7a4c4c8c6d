#include "core/PlayerLoopRunner.h"

#include "core/ThreadManager.h"

namespace Net::Event {

void PlayerLoopRunner::Run() const { System::ThreadManager::Run(System::ThreadManager::Interval()); }

}  // namespace Net::Event
