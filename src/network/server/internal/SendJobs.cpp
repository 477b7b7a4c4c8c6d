#include "network/server/internal/SendJobs.h"

namespace Net::Server::detail {

namespace {

// Jobs the calling thread is running (a job may flush inside another's).
int& RunningHere() {
  thread_local int depth = 0;
  return depth;
}

}  // namespace

void SendJobs::Begin() {
  std::lock_guard lock(mutex_);
  ++pending_;
}

void SendJobs::End() {
  std::lock_guard lock(mutex_);
  --pending_;
  idle_.notify_all();
}

void SendJobs::WaitIdle() {
  const std::int64_t own = RunningHere();
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [&] { return pending_ <= own; });
}

SendJobs::Scope::Scope(SendJobs& jobs) : jobs_(jobs) { ++RunningHere(); }

SendJobs::Scope::~Scope() {
  --RunningHere();
  jobs_.End();
}

}  // namespace Net::Server::detail
