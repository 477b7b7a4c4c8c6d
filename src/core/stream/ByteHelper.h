// A byte count for display: 512B, 1.5K, 1M, 1.18M. Thread safe.
#pragma once

#include <string>

namespace Net::Share {

class ByteHelper {
 public:
  // Sizes of 1024 P and more stay in P (the unit table ends there).
  static std::string ToString(double size);
};

}  // namespace Net::Share
