// A reusable bag of values for event payloads (the version check's batch
// progress rides in IntParam1/2 and ULongParam1/2). Taken from the object
// pool; users Reset what they take. Plain data; one user at a time.
#pragma once

#include <cstdint>
#include <string>

#include "platform/engine/Vector3.h"

class BaseParams {
 public:
  std::int32_t IntParam1 = 0;
  std::int32_t IntParam2 = 0;
  std::int32_t IntParam3 = 0;
  std::int32_t IntParam4 = 0;
  std::int32_t IntParam5 = 0;
  std::uint64_t ULongParam1 = 0;
  std::uint64_t ULongParam2 = 0;
  std::uint64_t ULongParam3 = 0;
  std::uint64_t ULongParam4 = 0;
  std::uint64_t ULongParam5 = 0;
  float FloatParam1 = 0;
  float FloatParam2 = 0;
  float FloatParam3 = 0;
  float FloatParam4 = 0;
  float FloatParam5 = 0;
  std::string StringParam1;
  std::string StringParam2;
  std::string StringParam3;
  std::string StringParam4;
  std::string StringParam5;
  VentorEngine::Vector3 Vector3Param1;

  // Every number 0, every string none (empty), the vector zero.
  void Reset() { *this = BaseParams(); }
};
