// The engine main thread's synchronisation context. Post and Send queue work
// for the thread that made the dispatcher (its owner); the owner runs what
// was queued when it calls Pump, once per frame from the player loop. Send
// from the owner runs at once; from any other thread it waits until the
// owner has pumped the callback, and the callback's failure is raised again
// on the waiting thread. Post, Send and Pending may be called from any
// thread; Pump only from the owner.
#pragma once

#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/engine/SynchronizationContext.h"

namespace VentorEngine {

class MainThreadDispatcher final : public SynchronizationContext {
 public:
  MainThreadDispatcher();

  void Send(SendOrPostCallback callback) override;
  void Post(SendOrPostCallback callback) override;

  // Runs every callback queued before the call, in order; callbacks queued
  // meanwhile wait for the next pump. A posted callback that fails is logged
  // through Debug and the rest still run. Returns how many ran.
  // Throws InvalidOperationException off the owner thread.
  int Pump();

  bool IsOwnerThread() const { return std::this_thread::get_id() == owner_; }
  std::thread::id OwnerThread() const { return owner_; }
  // Callbacks waiting for the next pump.
  int Pending() const;

 private:
  struct Waiter;
  struct Item {
    SendOrPostCallback callback;
    std::shared_ptr<Waiter> waiter;  // set for Send
  };

  const std::thread::id owner_;
  mutable std::mutex lock_;
  std::vector<Item> queue_;
};

}  // namespace VentorEngine
