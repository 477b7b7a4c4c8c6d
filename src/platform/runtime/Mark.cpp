#include "platform/runtime/Mark.h"

#include "platform/runtime/Object.h"

namespace Net::Rt {

const Object* Mark::Find(std::string_view name) const {
  for (const auto& [key, value] : Named)
    if (key == name) return &value;
  return nullptr;
}

const Object* Mark::Value(std::size_t i) const { return i < Values.size() ? &Values[i] : nullptr; }

const Mark* detail::FindMark(const std::vector<Mark>& marks, std::string_view name) {
  for (const Mark& m : marks)
    if (m.Name == name) return &m;
  return nullptr;
}

}  // namespace Net::Rt
