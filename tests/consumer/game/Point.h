// The consumer game's one bindable type, described for the generator.
#pragma once

#include <cstdint>
#include <string>

#include "platform/runtime/TypeBuilder.h"

namespace Demo {

struct Point {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::string label;
};

}  // namespace Demo

NET_TYPE(Demo::Point, "Demo.Point") {
  b.TypeMark("Include", {Net::Rt::Object("game/Point.h")})
      .Field("x", &Demo::Point::x)
      .Field("y", &Demo::Point::y)
      .Field("label", &Demo::Point::label);
}
