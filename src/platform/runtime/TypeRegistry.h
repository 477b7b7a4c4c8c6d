// The registry of described types: lookup by managed full name and by C++
// type, in registration order. A type registers when it is first described
// (TypeOf, or at start-up for NET_TYPE types that are linked in); the base
// kinds, their arrays and their lists are always present.
//
// Generic instances cannot be made at run time in C++: a generic name
// resolves only when that instance has been described (used with TypeOf or
// registered by its layer). When two C++ types share a managed name
// (std::vector<Hero> and std::vector<std::shared_ptr<Hero>> are both
// "Game.Hero[]"), the one described first keeps the name.
//
// Thread safe.
#pragma once

#include <span>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "platform/runtime/Type.h"

namespace Net::Rt {

class TypeRegistry {
 public:
  // The type of that full name ("System.Int32[]", "Game.Outer+Inner",
  // "System.Collections.Generic.List`1[System.Int32]", or a generic
  // definition "System.Collections.Generic.List`1"); null when unknown.
  static const Type* Find(std::string_view fullName);
  static const Type* Find(const std::type_info& cppType);
  // The instance of a generic definition over these arguments, if described.
  static const Type* FindGeneric(const Type* definition, std::span<const Type* const> arguments);
  // Every registered type, in registration order.
  static std::vector<const Type*> All();
};

}  // namespace Net::Rt
