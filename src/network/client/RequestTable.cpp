#include "network/client/RequestTable.h"

#include <limits>
#include <shared_mutex>
#include <utility>

#include "core/log/NDebug.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/TickCount.h"

namespace Net::Client {

std::int32_t RequestTable::Normalize(std::int32_t timeoutMilliseconds) {
  if (timeoutMilliseconds == -1) return std::numeric_limits<std::int32_t>::max();
  if (timeoutMilliseconds == 0) return DefaultTimeout;
  return timeoutMilliseconds;
}

std::shared_ptr<Share::RPCMethodBody> RequestTable::Entry(Share::IRpcHandler& handle,
                                                          std::uint16_t hash,
                                                          const std::string& name) {
  auto find = [&](auto& map, const auto& key, bool create) {
    std::shared_ptr<Share::RPCMethodBody> entry;
    if (!map.TryGetValue(key, entry) && create) {
      entry = std::make_shared<Share::RPCMethodBody>();
      map.Add(key, entry);
    }
    return entry;
  };
  {
    std::shared_lock lock(handle.RpcLock());
    auto entry =
        hash != 0 ? find(handle.RpcHashDic(), hash, false) : find(handle.RpcDic(), name, false);
    if (entry) return entry;
  }
  std::unique_lock lock(handle.RpcLock());
  return hash != 0 ? find(handle.RpcHashDic(), hash, true) : find(handle.RpcDic(), name, true);
}

void RequestTable::Arm(Share::RPCMethodBody& entry, const Task& task,
                       std::int32_t timeoutMilliseconds, std::uint32_t now) {
  task->tick = now + static_cast<std::uint32_t>(Normalize(timeoutMilliseconds));
  entry.TaskQueue.Enqueue(task);
}

void RequestTable::WaitCall(Task task, CallResult result) {
  std::lock_guard lock(lock_);
  waits_.push_back(Wait{std::move(task), std::move(result), nullptr});
}

void RequestTable::WaitTimeout(Task task, Action outTimeAct) {
  std::lock_guard lock(lock_);
  waits_.push_back(Wait{std::move(task), nullptr, std::move(outTimeAct)});
}

void RequestTable::Poll(std::uint32_t now, const std::function<void(Action)>& post) {
  std::vector<Wait> finished;
  {
    std::lock_guard lock(lock_);
    if (waits_.empty()) return;
    std::vector<Wait> waiting;
    for (auto& wait : waits_) {
      const bool done = wait.task->IsCompleted() || Rt::TickReached(now, wait.task->tick);
      (done ? finished : waiting).push_back(std::move(wait));
    }
    waits_.swap(waiting);
  }
  for (auto& wait : finished) {
    if (!wait.result) {
      if (!wait.task->IsCompleted()) post(std::move(wait.outTimeAct));
      continue;
    }
    // A failing continuation must not keep the other results from finishing.
    try {
      wait.result->SetResult(wait.task);
    } catch (const std::exception& e) {
      Event::NDebug::LogError(Rt::Describe(e));
    }
  }
}

int RequestTable::Count() const {
  std::lock_guard lock(lock_);
  return static_cast<int>(waits_.size());
}

}  // namespace Net::Client
