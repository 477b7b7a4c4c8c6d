// Writes a value through a binding into a fresh segment, and reads one back.
#pragma once

#include <cstdint>
#include <vector>

#include "core/stream/Segment.h"
#include "core/stream/SharedBytes.h"

namespace GeneratorTest {

using Bytes = std::vector<std::uint8_t>;

template <typename Bind, typename T>
Bytes Written(const T& value) {
  Net::System::Segment stream(Net::System::MakeSharedBytes(1 << 16));
  Bind().Write(value, stream);
  return Bytes(stream.Buffer->begin(), stream.Buffer->begin() + stream.Position);
}

// The value read from the bytes; `consumed` receives how many were read.
template <typename Bind>
auto ReadBack(const Bytes& bytes, std::int32_t* consumed = nullptr) {
  Net::System::Segment stream(Net::System::MakeSharedBytes(bytes));
  auto value = Bind().Read(stream);
  if (consumed != nullptr) *consumed = stream.Position;
  return value;
}

}  // namespace GeneratorTest
