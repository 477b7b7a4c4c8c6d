/*
 * Rethrows the stored exception to recover its type; a null pointer skips the rethrow and falls
 * through to the fixed text.
 */
#include "core/log/internal/FailureText.h"

#include "platform/runtime/Exceptions.h"

namespace Net::Core::detail {

std::string FailureText(std::exception_ptr failure) {
  try {
    if (failure) std::rethrow_exception(failure);
  } catch (const std::exception& e) {
    return Rt::Describe(e);
  } catch (...) {
  }
  return "System.Exception: An unknown failure was raised.";
}

}  // namespace Net::Core::detail
