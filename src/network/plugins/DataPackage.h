// One package being received: the pooled buffer it is assembled in (Count
// = the package's length), its number of frames, one flag per frame stored
// and how many are stored. Owned by its kernel and used under its lock.
#pragma once

#include <cstdint>
#include <vector>

#include "core/stream/SegmentPtr.h"

namespace Net::Plugins {

struct DataPackage {
  System::SegmentPtr revderBuffer;
  std::int32_t revderFrameEnd = 0;
  std::vector<std::uint8_t> revderHash;
  std::int32_t revderHashCount = 0;
  bool finish = false;
};

}  // namespace Net::Plugins
