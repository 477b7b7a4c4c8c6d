// The indices received of one frame. Offered for completeness; nothing in
// the framework builds or reads one. One thread at a time.
#pragma once

#include <cstdint>
#include <set>

#include "platform/runtime/DateTime.h"

namespace Net::Share {

class FrameList {
 public:
  std::int32_t frameLen = 0;
  std::set<std::uint16_t> datas;
  std::int64_t streamPos = 0;
  std::int32_t dataCount = 0;
  Rt::DateTime time;
  std::uint32_t frame = 0;

  explicit FrameList(std::int32_t entry) : frameLen(entry) {}

  std::int32_t Count() const { return static_cast<std::int32_t>(datas.size()); }
  bool ContainsKey(std::uint16_t index) const { return datas.count(index) != 0; }
  void Add(std::uint16_t index) { datas.insert(index); }
};

}  // namespace Net::Share
