// NET_DCHECK(condition): a check of a written contract (a REQUIRES:
// precondition, a thread-affinity rule) in debug builds. A failed check
// prints the condition, where it was checked and the caller's function on
// stderr, then aborts. The build defines NET_DCHECK_ON: 1 in Debug and
// sanitizer builds, 0 in Release, where the condition is not evaluated.
// Input from outside is never checked with it: that takes the Parts' errors.
// Thread safe.
#pragma once

#ifndef NET_DCHECK_ON
#define NET_DCHECK_ON 0
#endif

namespace Net::Rt {

// Whether this build checks its contracts.
inline constexpr bool kDebugChecks = NET_DCHECK_ON != 0;

// Where a check was made. As a default argument it names the caller's place
// (std::source_location is missing from clang 14 with this library).
struct CheckSite {
  constexpr CheckSite(const char* fileName = __builtin_FILE(),
                      unsigned lineNumber = __builtin_LINE(),
                      const char* functionName = __builtin_FUNCTION())
      : file(fileName), line(lineNumber), function(functionName) {}
  const char* file;
  unsigned line;
  const char* function;
};

[[noreturn]] void DebugCheckFailed(const char* condition, CheckSite where = CheckSite());

}  // namespace Net::Rt

#if NET_DCHECK_ON
#define NET_DCHECK(condition) \
  ((condition) ? static_cast<void>(0) : ::Net::Rt::DebugCheckFailed(#condition))
#else
#define NET_DCHECK(condition) static_cast<void>(sizeof(!(condition)))
#endif
