// Facts about the device the engine would report: a unique identifier and
// the device model.
//
// The identifier is 128 random bits as 32 lower-case hexadecimal digits,
// made on first use and kept in the file "DeviceIdentifier" beside the
// preferences in the persistent data path, so it stays the same across
// starts; it is never derived from a machine or hardware identifier. Thread
// safe.
#pragma once

#include <string>

namespace VentorEngine {

class SystemInfo {
 public:
  static constexpr const char* kIdentifierFileName = "DeviceIdentifier";

  static std::string deviceUniqueIdentifier();
  // "{system} {machine}" of the running kernel, e.g. "Linux aarch64";
  // NET_DEVICE_MODEL overrides it.
  static std::string deviceModel();
};

}  // namespace VentorEngine
