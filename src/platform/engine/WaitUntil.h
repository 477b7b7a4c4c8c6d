// A routine's wait until a condition holds; the condition is tested once per
// step, on the thread that steps the routine.
#pragma once

#include <functional>
#include <utility>

namespace VentorEngine {

struct WaitUntil {
  explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
  std::function<bool()> predicate;
};

}  // namespace VentorEngine
