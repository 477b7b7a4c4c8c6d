#include "launcher/IOUtil.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "launcher/internal/TextCase.h"
#include "platform/os/AtomicFile.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Utf.h"

namespace {

namespace fs = std::filesystem;

[[noreturn]] void Fail(const std::string& what, const std::string& path, int error) {
  throw Net::Rt::IOException(what + " " + path + ": " + std::strerror(error));
}

// Reads the file whole; false when it does not exist.
bool ReadAll(const std::string& path, std::vector<std::uint8_t>& out) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT || errno == ENOTDIR) return false;
    Fail("cannot open", path, errno);
  }
  out.clear();
  std::uint8_t chunk[64 * 1024];
  for (;;) {
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int error = errno;
      ::close(fd);
      Fail("cannot read", path, error);
    }
    if (n == 0) break;
    out.insert(out.end(), chunk, chunk + n);
  }
  ::close(fd);
  return true;
}

std::string FromUtf16(const std::vector<std::uint8_t>& bytes, bool bigEndian) {
  std::u16string units;
  units.reserve(bytes.size() / 2);
  for (std::size_t i = 2; i + 1 < bytes.size(); i += 2)
    units.push_back(bigEndian ? static_cast<char16_t>(bytes[i] << 8 | bytes[i + 1])
                              : static_cast<char16_t>(bytes[i + 1] << 8 | bytes[i]));
  std::string text = Net::Rt::Utf16ToUtf8(units);
  // An odd last byte cannot be a code unit.
  if (bytes.size() % 2) text += "\xEF\xBF\xBD";
  return text;
}

bool EndsWithIgnoreCase(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() &&
         Main::detail::EqualsIgnoreCase(text.substr(text.size() - suffix.size()), suffix);
}

}  // namespace

std::string IOUtil::GetFileText(const std::string& path) {
  std::vector<std::uint8_t> bytes;
  if (!ReadAll(path, bytes)) return {};
  if (bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE) return FromUtf16(bytes, false);
  if (bytes.size() >= 2 && bytes[0] == 0xFE && bytes[1] == 0xFF) return FromUtf16(bytes, true);
  std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  return Net::Rt::SanitizeUtf8(text);
}

void IOUtil::CreateTextFile(const std::string& path, std::string_view text) {
  Net::Os::AtomicFile::Write(path, text);
}

std::optional<std::vector<std::uint8_t>> IOUtil::GetFileBuffer(const std::string& path) {
  std::vector<std::uint8_t> bytes;
  if (!ReadAll(path, bytes)) return std::nullopt;
  return bytes;
}

void IOUtil::DeleteFile(const std::string& path) {
  if (::unlink(path.c_str()) != 0 && errno != ENOENT && errno != ENOTDIR)
    Fail("cannot delete", path, errno);
}

void IOUtil::CopyDirectory(const std::string& source, const std::string& target) {
  std::error_code ec;
  if (!fs::is_directory(target, ec)) {
    fs::create_directories(target, ec);
    if (ec) Fail("cannot create", target, ec.value());
    fs::permissions(target, fs::status(source, ec).permissions(), ec);
  }
  std::string base = target;
  if (!base.ends_with('/')) base += '/';

  std::vector<fs::directory_entry> folders;
  fs::directory_iterator it(source, ec);
  if (ec) Fail("cannot list", source, ec.value());
  for (const fs::directory_entry& entry : it) {
    if (entry.is_directory(ec)) {
      if (!entry.is_symlink(ec)) folders.push_back(entry);
      continue;
    }
    const std::string name = entry.path().filename().string();
    const std::string copy = base + name;
    if (fs::exists(copy, ec) || EndsWithIgnoreCase(name, ".meta") ||
        EndsWithIgnoreCase(name, ".manifest"))
      continue;
    fs::copy_file(entry.path(), copy, fs::copy_options::overwrite_existing, ec);
    if (ec) Fail("cannot copy to", copy, ec.value());
    fs::permissions(copy, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add,
                    ec);
  }
  for (const fs::directory_entry& folder : folders)
    CopyDirectory(folder.path().string(), base + folder.path().filename().string());
}
