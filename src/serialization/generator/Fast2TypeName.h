// Fast2TypeName: the names the binding generator derives from a described
// type. The identifier is the managed full name with every "." and "+"
// removed ("Game.Units.Hero" gives GameUnitsHero); bindings are named after
// it. The source name is how the generated C++ spells the type: the base
// kinds by their fixed C++ names (std::int32_t, std::string ...), every
// other type by the C++ type its descriptor was made for ("Game::Hero",
// "Net::System::MyDictionary<int, Game::Item>"), so members held through
// std::shared_ptr or by value keep their exact spelling.
//
// Stateless; any thread.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/Type.h"

namespace Net::Serialize {

class Fast2TypeName {
 public:
  // The full name with "." and "+" removed.
  static std::string Identifier(const Rt::Type* type);
  // The C++ spelling of the type (see above). ArgumentException for a
  // generic definition, which no C++ type stands for.
  static std::string SourceName(const Rt::Type* type);
  // The top-level template arguments of a C++ spelling, trimmed:
  // "A<int, B<c, d> >" gives {"int", "B<c, d>"}; none for a plain name.
  static std::vector<std::string> TemplateArguments(std::string_view sourceName);
};

}  // namespace Net::Serialize
