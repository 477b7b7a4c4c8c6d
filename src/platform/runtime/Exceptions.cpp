#include "platform/runtime/Exceptions.h"

#include <new>
#include <stdexcept>

namespace Net::Rt {

std::string Exception::ToString() const { return std::string(KindName()) + ": " + Message(); }

std::string KindNameOf(const std::exception& e) {
  if (auto* own = dynamic_cast<const Exception*>(&e)) return own->KindName();
  if (dynamic_cast<const std::bad_alloc*>(&e)) return "System.OutOfMemoryException";
  if (dynamic_cast<const std::out_of_range*>(&e)) return "System.ArgumentOutOfRangeException";
  if (dynamic_cast<const std::invalid_argument*>(&e)) return "System.ArgumentException";
  if (dynamic_cast<const std::overflow_error*>(&e)) return "System.OverflowException";
  return "System.Exception";
}

std::string Describe(const std::exception& e) { return KindNameOf(e) + ": " + e.what(); }

}  // namespace Net::Rt
