/*
 * Reports a failed check on stderr, then aborts; it flushes first because abort need not flush
 * open streams.
 */
#include "platform/runtime/DebugCheck.h"

#include <cstdio>
#include <cstdlib>

namespace Net::Rt {

void DebugCheckFailed(const char* condition, CheckSite where) {
  std::fprintf(stderr, "NET_DCHECK failed: %s\n  at %s:%u in %s\n", condition, where.file,
               where.line, where.function);
  std::fflush(stderr);
  std::abort();
}

}  // namespace Net::Rt
