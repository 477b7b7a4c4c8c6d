// Which other animations a legacy animation's Play stops.
// An engine enumeration of 32 bits, described for the serialisers.
#pragma once

#include <cstdint>

#include "platform/runtime/TypeBuilder.h"

namespace VentorEngine {

enum class PlayMode : std::int32_t {
  StopSameLayer = 0,
  StopAll = 4,
};

}  // namespace VentorEngine

NET_TYPE(VentorEngine::PlayMode, "VentorEngine.PlayMode") {
  b.Enumerator("StopSameLayer", VentorEngine::PlayMode::StopSameLayer)
      .Enumerator("StopAll", VentorEngine::PlayMode::StopAll);
}
