// When a queued legacy animation starts.
// An engine enumeration of 32 bits, described for the serialisers.
#pragma once

#include <cstdint>

#include "platform/runtime/TypeBuilder.h"

namespace VentorEngine {

enum class QueueMode : std::int32_t {
  CompleteOthers = 0,
  PlayNow = 2,
};

}  // namespace VentorEngine

NET_TYPE(VentorEngine::QueueMode, "VentorEngine.QueueMode") {
  b.Enumerator("CompleteOthers", VentorEngine::QueueMode::CompleteOthers)
      .Enumerator("PlayNow", VentorEngine::QueueMode::PlayNow);
}
