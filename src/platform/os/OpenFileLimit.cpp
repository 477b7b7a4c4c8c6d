#include "platform/os/OpenFileLimit.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>

namespace Net::Os {

namespace {

// The kernel's default per-process ceiling, for when it cannot be read (a
// process out of descriptors cannot open the file that tells).
constexpr rlim_t kDefaultCeiling = 1u << 20;

// /proc/sys/fs/nr_open: the most any process may have; a soft limit above
// it is refused even when the hard limit is unlimited.
rlim_t KernelCeiling() {
  const int fd = ::open("/proc/sys/fs/nr_open", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return kDefaultCeiling;
  char text[32] = {};
  const ssize_t got = ::read(fd, text, sizeof text - 1);
  ::close(fd);
  const unsigned long long value = got > 0 ? std::strtoull(text, nullptr, 10) : 0;
  return value > 0 ? static_cast<rlim_t>(value) : kDefaultCeiling;
}

}  // namespace

std::int64_t OpenFileLimit::Current() {
  rlimit limit{};
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) return -1;
  return limit.rlim_cur == RLIM_INFINITY ? INT64_MAX : static_cast<std::int64_t>(limit.rlim_cur);
}

std::int64_t OpenFileLimit::Raise() {
  rlimit limit{};
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) return -1;
  // A finite hard limit is within the ceiling already.
  const rlim_t target = limit.rlim_max != RLIM_INFINITY ? limit.rlim_max : KernelCeiling();
  if (limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur < target) {
    rlimit wanted = limit;
    wanted.rlim_cur = target;
    ::setrlimit(RLIMIT_NOFILE, &wanted);
  }
  return Current();
}

}  // namespace Net::Os
