/*
 * Reads and raises the soft descriptor limit; 0 means it could not be read.
 */
#include "platform/os/OpenFileLimit.h"

#include <sys/resource.h>

namespace Net::Os {

std::uint64_t OpenFileLimit::Current() {
  rlimit limit{};
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) return 0;
  return limit.rlim_cur;
}

std::uint64_t OpenFileLimit::RaiseToMaximum() {
  rlimit limit{};
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) return 0;
  if (limit.rlim_cur < limit.rlim_max) {
    // The copy keeps the hard limit, which setrlimit sets along with the soft one.
    rlimit raised = limit;
    raised.rlim_cur = limit.rlim_max;
    if (::setrlimit(RLIMIT_NOFILE, &raised) == 0) return raised.rlim_cur;
  }
  return limit.rlim_cur;
}

}  // namespace Net::Os
