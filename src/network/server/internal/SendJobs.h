// The count of the sender's flush jobs that are queued or running on the
// thread pool, so that Close can wait for them before it closes the socket
// they send on. A job that closes its own server waits for the others only.
// Threads: any.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace Net::Server::detail {

class SendJobs {
 public:
  // A job was queued.
  void Begin();
  // A job ended (or was never queued).
  void End();
  // Returns once no job is queued or running but the caller's own.
  void WaitIdle();

  // Marks the calling thread as running one job while it lives; ends the
  // job when it goes.
  class Scope {
   public:
    explicit Scope(SendJobs& jobs);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    SendJobs& jobs_;
  };

 private:
  std::mutex mutex_;
  std::condition_variable idle_;
  std::int64_t pending_ = 0;
};

}  // namespace Net::Server::detail
