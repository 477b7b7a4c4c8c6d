// The step that the event thread puts into the engine's player loop in
// player-loop mode: each frame it runs one pacing step of the scheduler on
// the main thread.
#pragma once

namespace Net::Event {

class PlayerLoopRunner {
 public:
  // ThreadManager::Run(ThreadManager::Interval()).
  void Run() const;
};

}  // namespace Net::Event
