// The readable C++ name of a type ("Game::Item", not the mangled form), for
// messages about values of types that have no description.
#pragma once

#include <string>
#include <typeinfo>

namespace Net::Rt {

// The demangled name; the raw name when the ABI cannot demangle it.
std::string CppTypeName(const std::type_info& type);

}  // namespace Net::Rt
