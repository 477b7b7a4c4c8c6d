#include "core/helpers/internal/TextFile.h"

#include <fstream>

#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/InputLimits.h"

namespace Net::Config::detail {

std::string ReadTextFile(const std::string& path) {
  const auto fail = [&] {
    throw Rt::IOException(Rt::FormatNoThrow("Could not read the file '{0}'.", path));
  };
  std::ifstream file(path, std::ios::binary);
  if (!file) fail();
  const auto most = static_cast<std::uint64_t>(Rt::InputLimits::Current().MaxTextBytes);
  std::string text;
  char piece[64 * 1024];
  while (file.read(piece, sizeof piece) || file.gcount() > 0) {
    text.append(piece, static_cast<std::size_t>(file.gcount()));
    if (text.size() > most) fail();
  }
  if (file.bad()) fail();
  return text;
}

}  // namespace Net::Config::detail
