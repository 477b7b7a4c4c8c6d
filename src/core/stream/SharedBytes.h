// SharedBytes: the handle of a byte array that several holders share.
//
// A managed byte array is a reference: a segment, its converted form and the
// records made over it all see the same bytes. That is a shared vector here.
// Arrays handed back by value (copies such as Segment::Read and ToArray) are
// plain std::vector<std::uint8_t>. The handle itself is as thread-safe as
// std::shared_ptr; the bytes belong to one user at a time.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace Net::System {

using SharedBytes = std::shared_ptr<std::vector<std::uint8_t>>;

// A new shared array of `size` zero bytes.
inline SharedBytes MakeSharedBytes(std::size_t size) {
  return std::make_shared<std::vector<std::uint8_t>>(size);
}

// A new shared array holding a copy of `bytes`.
inline SharedBytes MakeSharedBytes(std::vector<std::uint8_t> bytes) {
  return std::make_shared<std::vector<std::uint8_t>>(std::move(bytes));
}

}  // namespace Net::System
