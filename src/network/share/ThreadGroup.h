// One server receive thread: its group number, the thread, and the thread's
// small managed number (filled in by the thread when it starts). Shared by
// reference; built before its thread runs.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/runtime/NamedThread.h"

namespace Net::Share {

class ThreadGroup {
 public:
  std::int32_t Id = 0;
  std::shared_ptr<Rt::NamedThread> Thread;
  std::atomic<std::int32_t> ThreadId{0};

  // "线程组ID:{0} 线程ID:{1}".
  std::string ToString() const;
};

}  // namespace Net::Share
