// What an animation does at the end of its clip. Clamp is another name
// for Once.
// An engine enumeration of 32 bits, described for the serialisers.
#pragma once

#include <cstdint>

#include "platform/runtime/TypeBuilder.h"

namespace VentorEngine {

enum class WrapMode : std::int32_t {
  Once = 1,
  Loop = 2,
  PingPong = 4,
  Default = 0,
  ClampForever = 8,
  Clamp = 1,
};

}  // namespace VentorEngine

NET_TYPE(VentorEngine::WrapMode, "VentorEngine.WrapMode") {
  b.Enumerator("Once", VentorEngine::WrapMode::Once)
      .Enumerator("Loop", VentorEngine::WrapMode::Loop)
      .Enumerator("PingPong", VentorEngine::WrapMode::PingPong)
      .Enumerator("Default", VentorEngine::WrapMode::Default)
      .Enumerator("ClampForever", VentorEngine::WrapMode::ClampForever)
      .Enumerator("Clamp", VentorEngine::WrapMode::Clamp);
}
