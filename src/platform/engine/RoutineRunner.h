// Runs routines over frames for one owner (the engine component they were
// started on; destroying the runner ends its routines). StartCoroutine runs
// a routine at once up to its first wait, as the engine does; then, once
// per frame, the engine's player loop steps every runner: each waiting
// routine whose wait is over runs one step, in the order they were started.
// A routine that fails is logged through Debug and ends; the others go on.
//
// A runner belongs to the world current when it was made (World::Current;
// none when no world was), and only frames of that world step it: a
// world's Step runs the player loop with the world current. Runners made
// with no world current are stepped by frames run with none.
//
// Main thread only (the thread that made the runner; checked in debug
// builds). Routines may start and stop routines (their own too)
// while they run; a routine started during a step first waits for the next
// frame. A runner must not be destroyed by one of its own routines.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/Routine.h"
#include "platform/runtime/OwnerThreadCheck.h"

namespace VentorEngine {

class RoutineRunner {
 public:
  using Handle = std::uint64_t;

  RoutineRunner();
  ~RoutineRunner();
  RoutineRunner(const RoutineRunner&) = delete;
  RoutineRunner& operator=(const RoutineRunner&) = delete;

  // Returns 0 if the routine ended within its first step (or was empty).
  Handle StartCoroutine(Routine routine);
  void StopCoroutine(Handle handle);
  void StopAllCoroutines();
  // Routines still waiting.
  int Count() const;

  // One frame's step of every live runner of the current world (the
  // player loop's step).
  static void StepAll();
  // The Id of the world the runner belongs to; 0 for none.
  std::uint64_t worldId() const { return worldId_; }

 private:
  struct Entry {
    Handle handle;
    Routine routine;
    bool stopped = false;
  };
  void Step();
  bool Advance(Entry& entry);
  void Compact();

  std::vector<std::unique_ptr<Entry>> entries_;
  std::uint64_t worldId_;
  Handle next_ = 1;
  int running_ = 0;  // routine steps on the stack: entries must stay put
  Net::Rt::OwnerThreadCheck owner_;
};

}  // namespace VentorEngine
