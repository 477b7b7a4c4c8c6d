#include "platform/runtime/DebugCheck.h"

#include <cstdio>
#include <cstdlib>

namespace Net::Rt {

void DebugCheckFailed(const char* condition, std::source_location where) {
  std::fprintf(stderr, "NET_DCHECK failed: %s\n  at %s:%u in %s\n", condition, where.file_name(),
               static_cast<unsigned>(where.line()), where.function_name());
  std::fflush(stderr);
  std::abort();
}

}  // namespace Net::Rt
