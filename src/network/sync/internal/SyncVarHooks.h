// Hooks of received values run after the owner's map lock is released: a
// hook is the game's code and may register, check or set values itself.
// SyncVarHandler opens a batch on its thread while it holds the lock;
// records post their hook calls, which the batch keeps and runs in order once
// the lock is gone. Without a batch a posted hook runs at once.
//
// Per thread: a batch belongs to the thread that made it.
#pragma once

#include <exception>
#include <functional>
#include <vector>

namespace Net::Share::detail {

class SyncVarHookBatch {
 public:
  // Becomes the calling thread's batch until Run or destruction.
  SyncVarHookBatch();
  ~SyncVarHookBatch();
  SyncVarHookBatch(const SyncVarHookBatch&) = delete;
  SyncVarHookBatch& operator=(const SyncVarHookBatch&) = delete;

  // Stops collecting and runs the kept hooks in order; every hook runs, and
  // the first failure among them is returned (null when none failed).
  std::exception_ptr Run();

  // Keeps the hook in the thread's batch, or runs it now without one.
  static void Post(std::function<void()> hook);

 private:
  void Close();

  std::vector<std::function<void()>> hooks_;
  SyncVarHookBatch* previous_;
  bool open_ = true;
};

}  // namespace Net::Share::detail
