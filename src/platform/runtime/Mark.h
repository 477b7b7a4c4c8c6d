// A mark on a type, member or method: what the managed runtime expresses
// with an attribute (the non-serialised mark, the synchronised-variable
// mark, the remote-method mark, the run-on-load mark). A mark has a name,
// optional positional values and optional named values, all boxed.
//
// Immutable once part of a descriptor: any thread.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Net::Rt {

class Object;

struct Mark {
  std::string Name;
  std::vector<Object> Values;
  std::vector<std::pair<std::string, Object>> Named;

  // The named value, or null when the mark has none of that name.
  const Object* Find(std::string_view name) const;
  // Positional value i, or null past the end.
  const Object* Value(std::size_t i) const;
};

namespace detail {
// The first mark of that name in a list, or null.
const Mark* FindMark(const std::vector<Mark>& marks, std::string_view name);
}  // namespace detail

}  // namespace Net::Rt
