// The first byte of each reliable-UDP kernel packet. Frame and Ack are sent;
// DAck is understood but never sent. Constants; any thread.
#pragma once

#include <cstdint>

namespace Net::Plugins {

class Cmd {
 public:
  // package, frame index, total length, then the frame's data
  static constexpr std::uint8_t Frame = 2;
  // package, frame index, total length
  static constexpr std::uint8_t Ack = 4;
  // package
  static constexpr std::uint8_t DAck = 6;
};

}  // namespace Net::Plugins
