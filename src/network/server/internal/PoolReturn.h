// Gives a pooled segment back to the buffer pool when the scope ends,
// unless Release handed it on, so every path out of a receive step (an
// early return, an error) returns its buffer. One thread.
#pragma once

#include "core/stream/BufferPool.h"
#include "core/stream/SegmentPtr.h"

namespace Net::Server::detail {

class PoolReturn {
 public:
  explicit PoolReturn(System::SegmentPtr segment) : segment_(std::move(segment)) {}
  ~PoolReturn() {
    if (segment_) System::BufferPool::Push(segment_);
  }
  PoolReturn(const PoolReturn&) = delete;
  PoolReturn& operator=(const PoolReturn&) = delete;
  // The segment went elsewhere; nothing to give back.
  void Release() { segment_ = nullptr; }

 private:
  System::SegmentPtr segment_;
};

}  // namespace Net::Server::detail
