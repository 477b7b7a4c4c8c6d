// Uses the core through its installed headers: writes a few values to a
// pooled byte stream, reads them back and prints what came back with the
// framework's formatter. scripts/check-consumer.sh checks the line.
#include <cstdint>
#include <cstdio>
#include <string>

#include "core/stream/Segment.h"
#include "core/stream/SharedBytes.h"
#include "platform/runtime/Format.h"

int main() {
  Net::System::Segment stream(Net::System::MakeSharedBytes(64));
  stream.Write(std::int32_t{-42});
  stream.Write(std::string("netcore"));
  const std::int32_t written = stream.Position;
  stream.Position = 0;
  const auto number = stream.ReadInt32();
  const auto text = stream.ReadString();
  std::puts(Net::Rt::Format("consumer: {0} {1} in {2} bytes", number, text, written).c_str());
  return 0;
}
