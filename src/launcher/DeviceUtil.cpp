/*
 * Forwards both queries straight to the engine's SystemInfo, holding no state itself.
 */
#include "launcher/DeviceUtil.h"

#include "platform/engine/SystemInfo.h"

std::string DeviceUtil::DeviceIdentifier() {
  return VentorEngine::SystemInfo::deviceUniqueIdentifier();
}

std::string DeviceUtil::DeviceModel() { return VentorEngine::SystemInfo::deviceModel(); }
