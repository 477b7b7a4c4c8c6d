// Writes the game's own type through the binding generated at build time
// and reads it back. scripts/check-consumer.sh checks the line.
#include <cstdint>
#include <cstdio>

#include "DemoPointBind.h"
#include "core/stream/Segment.h"
#include "core/stream/SharedBytes.h"
#include "platform/runtime/Format.h"

int main() {
  Demo::Point point;
  point.x = 3;
  point.y = -7;
  point.label = "spawn";
  Net::System::Segment stream(Net::System::MakeSharedBytes(64));
  Binding::DemoPointBind().Write(point, stream);
  const std::int32_t written = stream.Position;
  stream.Position = 0;
  const Demo::Point back = Binding::DemoPointBind().Read(stream);
  std::puts(Net::Rt::Format("consumer bindings: {0},{1} {2} in {3} bytes", back.x, back.y,
                            back.label, written)
                .c_str());
  return 0;
}
