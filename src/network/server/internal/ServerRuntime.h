// What every ServerBase instantiation shares: the guard that keeps a loop
// event from running on a closed server, the marker of a scene update in
// progress, managed thread numbers and the four default codecs.
// Threads: any.
#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

#include "core/stream/SharedBytes.h"
#include "network/share/FuncData.h"
#include "network/share/OperationList.h"
#include "network/share/RPCModel.h"

namespace Net::Server::detail {

// A loop event's body runs under the guard while the server is attached;
// Detach waits for a running body and makes later runs end the event.
class LoopGuard {
 public:
  explicit LoopGuard(void* server) : server_(server) {}
  bool Run(bool (*body)(void*)) {
    std::lock_guard lock(mutex_);
    return server_ != nullptr && body(server_);
  }
  void Detach() {
    std::lock_guard lock(mutex_);
    server_ = nullptr;
  }

 private:
  std::recursive_mutex mutex_;
  void* server_;
};

// Marks the calling thread as running a scene update while it lives.
class SceneUpdateScope {
 public:
  SceneUpdateScope() { ++depth(); }
  ~SceneUpdateScope() { --depth(); }
  SceneUpdateScope(const SceneUpdateScope&) = delete;
  SceneUpdateScope& operator=(const SceneUpdateScope&) = delete;
  static bool Active() { return depth() > 0; }

 private:
  static int& depth() {
    thread_local int value = 0;
    return value;
  }
};

// A process-wide number for a server thread (the managed thread id).
std::int32_t NextManagedThreadId();

std::vector<std::uint8_t> DefaultSerializeRpc(const Share::RPCModel& model);
Share::FuncData DefaultDeserializeRpc(const System::SharedBytes& buffer, std::int32_t index,
                                      std::int32_t count);
std::vector<std::uint8_t> DefaultSerializeOpt(const Share::OperationList& list);
Share::OperationList DefaultDeserializeOpt(const System::SharedBytes& buffer, std::int32_t index,
                                           std::int32_t count);

}  // namespace Net::Server::detail
