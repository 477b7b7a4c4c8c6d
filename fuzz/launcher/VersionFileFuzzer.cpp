// Version files come from the resource server and the packaged data: the
// parser must reject any malformed one cleanly. The first byte picks whether
// the rest is taken as the file itself (exercising the inflater) or as the
// inflated records (compressed here, exercising the record reader).
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "launcher/PackedVersionFile.h"
#include "launcher/ZlibHelper.h"
#include "platform/runtime/Exceptions.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::span<const std::uint8_t> rest(data + 1, size - 1);
  try {
    std::string version;
    if (data[0] & 1) {
      Main::PackedVersionFile::Parse(rest, version, 1 << 20);
    } else {
      Main::PackedVersionFile::Parse(ZlibHelper::CompressBytes(rest, 1), version, 1 << 20);
    }
  } catch (const Net::Rt::SerializationException&) {
  }
  return 0;
}
