// The device's identity as the engine gives it. The identifier is a random
// value kept in writable storage, never a machine identifier. Any thread.
#pragma once

#include <string>

class DeviceUtil {
 public:
  static std::string DeviceIdentifier();
  static std::string DeviceModel();
};
