#include "platform/os/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

#include "platform/runtime/Exceptions.h"

namespace Net::Os {
namespace {

std::atomic<std::uint64_t> g_sequence{0};

[[noreturn]] void Fail(const std::string& what, const std::string& path, int error) {
  throw Rt::IOException(what + " " + path + ": " + std::strerror(error));
}

std::string FolderOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

void AtomicFile::Write(const std::string& path, const std::function<void(const Sink&)>& produce,
                       Durability durability) {
  const bool flushed = durability == Durability::Flushed;
  const std::string temp = path + ".tmp." + std::to_string(::getpid()) + "." +
                           std::to_string(g_sequence.fetch_add(1, std::memory_order_relaxed));
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) Fail("cannot create", temp, errno);
  bool abandoned = false;
  auto abandon = [&](const char* what, int error) {
    abandoned = true;
    ::close(fd);
    ::unlink(temp.c_str());
    Fail(what, path, error);
  };
  struct stat existing {};
  if (::stat(path.c_str(), &existing) == 0 && S_ISREG(existing.st_mode))
    ::fchmod(fd, existing.st_mode & 07777);
  const Sink sink = [&](std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
      if (n < 0) {
        if (errno == EINTR) continue;
        abandon("cannot write", errno);
      }
      done += static_cast<std::size_t>(n);
    }
  };
  try {
    produce(sink);
  } catch (...) {
    // A failed write has cleaned up already; a failure of produce's own has not.
    if (!abandoned) {
      ::close(fd);
      ::unlink(temp.c_str());
    }
    throw;
  }
  if (flushed && ::fsync(fd) != 0) abandon("cannot flush", errno);
  if (::close(fd) != 0) {
    const int error = errno;
    ::unlink(temp.c_str());
    Fail("cannot close", path, error);
  }
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    const int error = errno;
    ::unlink(temp.c_str());
    Fail("cannot replace", path, error);
  }
  // The rename itself reaches storage once the folder is flushed.
  if (!flushed) return;
  const int dir = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
}

void AtomicFile::Write(const std::string& path, std::span<const std::uint8_t> bytes,
                       Durability durability) {
  Write(
      path, [bytes](const Sink& sink) { sink(bytes); }, durability);
}

void AtomicFile::Write(const std::string& path, std::string_view text, Durability durability) {
  Write(path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()),
        durability);
}

}  // namespace Net::Os
