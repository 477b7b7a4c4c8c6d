// SegmentPtr: the shared handle of a heap Segment, counted inside the
// segment itself.
//
// Copying a handle adds a reference; when the last handle goes away the
// segment is freed, or, when it belongs to the buffer pool and was never
// given back, handed to the pool's hooks instead (see Segment.h). Handles can
// be copied, moved and dropped on any thread; the segment they point to is
// used by one thread at a time.
#pragma once

#include <cstddef>
#include <utility>

namespace Net::System {

class Segment;

namespace detail {
void SegmentAddRef(Segment* segment);
void SegmentRelease(Segment* segment) noexcept;
}  // namespace detail

class SegmentPtr {
 public:
  SegmentPtr() noexcept = default;
  SegmentPtr(std::nullptr_t) noexcept {}
  // Takes a new reference to a segment made by Segment::Create or
  // Segment::CreatePooled; a segment that lives on the stack or inside
  // another object throws InvalidOperationException.
  explicit SegmentPtr(Segment* segment) : p_(segment) {
    if (p_ != nullptr) detail::SegmentAddRef(p_);
  }
  explicit SegmentPtr(Segment& segment) : SegmentPtr(&segment) {}
  SegmentPtr(const SegmentPtr& other) : p_(other.p_) {
    if (p_ != nullptr) detail::SegmentAddRef(p_);
  }
  SegmentPtr(SegmentPtr&& other) noexcept : p_(std::exchange(other.p_, nullptr)) {}
  SegmentPtr& operator=(SegmentPtr other) noexcept {
    std::swap(p_, other.p_);
    return *this;
  }
  ~SegmentPtr() {
    if (p_ != nullptr) detail::SegmentRelease(p_);
  }

  Segment* Get() const noexcept { return p_; }
  Segment* operator->() const noexcept { return p_; }
  Segment& operator*() const noexcept { return *p_; }
  explicit operator bool() const noexcept { return p_ != nullptr; }
  void Reset() noexcept { SegmentPtr().Swap(*this); }
  void Swap(SegmentPtr& other) noexcept { std::swap(p_, other.p_); }

  friend bool operator==(const SegmentPtr& a, const SegmentPtr& b) noexcept { return a.p_ == b.p_; }
  friend bool operator==(const SegmentPtr& a, std::nullptr_t) noexcept { return a.p_ == nullptr; }

 private:
  Segment* p_ = nullptr;
};

}  // namespace Net::System
