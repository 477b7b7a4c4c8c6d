// One request waiting for its response: the response model once it arrived,
// whether the waiting request consumes it, the callback the registry runs
// with the response's arguments, and the expiry tick. Shared by reference.
// Threads: the receiving thread stores the model and then marks it
// completed (release); the waiting thread reads IsCompleted (acquire) before
// the model.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

#include "network/share/RPCModel.h"
#include "platform/runtime/Object.h"

namespace Net::Share {

class RPCModelTask {
 public:
  RPCModelTask() = default;
  RPCModelTask(const RPCModelTask&) = delete;
  RPCModelTask& operator=(const RPCModelTask&) = delete;

  bool IsCompleted() const { return completed_.load(std::memory_order_acquire); }
  void IsCompleted(bool value) { completed_.store(value, std::memory_order_release); }

  RPCModel model;
  bool intercept = false;
  std::function<void(const std::vector<Rt::Object>&)> callback;
  // Expiry as a millisecond tick count (send time plus time-out).
  std::uint32_t tick = 0;

 private:
  std::atomic<bool> completed_{false};
};

}  // namespace Net::Share
