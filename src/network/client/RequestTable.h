// The client's requests that wait for a reply: where a request waits (the
// registry entry of its reply method, made when absent) and the per-frame
// wait of each request until its reply or its expiry. A `Call` waits for its
// awaitable result to be finished; a callback request with a time-out action
// waits so that the action can be posted at the expiry. The registry's
// dispatch completes the tasks (RpcHelper::Invoke); this table only watches.
//
// Threads: Entry, Arm, WaitCall and WaitTimeout from any thread (the
// caller's); Poll from the thread that runs the client's NetworkTick. The
// table's lock is never held while a result's continuation or a posted
// action runs.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "network/rpc/IRpcHandler.h"
#include "network/rpc/RPCMethodBody.h"
#include "network/share/RPCModelTask.h"
#include "platform/runtime/AsyncResult.h"

namespace Net::Client {

class RequestTable {
 public:
  using Task = std::shared_ptr<Share::RPCModelTask>;
  using CallResult = std::shared_ptr<Rt::AsyncResult<Task>>;
  using Action = std::function<void()>;

  static constexpr std::int32_t DefaultTimeout = 5000;
  static constexpr std::int32_t CallbackTimeout = 8000;

  // -1 waits without a practical limit, 0 the default time-out.
  static std::int32_t Normalize(std::int32_t timeoutMilliseconds);
  // The entry by hash when it is not 0, else by name; made and added under
  // the registry's write lock when absent.
  static std::shared_ptr<Share::RPCMethodBody> Entry(Share::IRpcHandler& handle, std::uint16_t hash,
                                                     const std::string& name);
  // Stamps the task's expiry (now + the normalised time-out) and then queues
  // it on the entry, so the dispatch never sees a task without its expiry.
  static void Arm(Share::RPCMethodBody& entry, const Task& task, std::int32_t timeoutMilliseconds,
                  std::uint32_t now);

  // Finishes `result` with the task once it is completed or expired.
  void WaitCall(Task task, CallResult result);
  // Posts `outTimeAct` at the task's expiry unless it was completed first.
  void WaitTimeout(Task task, Action outTimeAct);
  // One frame's look at every waiting request; `post` queues an action for
  // the main thread.
  void Poll(std::uint32_t now, const std::function<void(Action)>& post);
  // Requests still watched.
  int Count() const;

 private:
  struct Wait {
    Task task;
    CallResult result;  // set for a Call
    Action outTimeAct;  // set for a callback request
  };

  mutable std::mutex lock_;
  std::vector<Wait> waits_;
};

}  // namespace Net::Client
