// The journal of the calls a recording engine component received, one
// line each: "SetBool(a, True)", "speed = 2", "Play()". Numbers in their
// shortest round-trip form, vectors as "(x, y, z)", enumerations by name,
// assets by name (or "null"). Main thread only.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/Quaternion.h"
#include "platform/engine/Vector3.h"
#include "platform/runtime/Object.h"

namespace VentorEngine::detail {

class CallLog {
 public:
  template <typename... Args>
  void Call(std::string_view member, const Args&... args) {
    std::string line(member);
    line += '(';
    bool first = true;
    ((line += (first ? "" : ", "), line += Text(args), first = false), ...);
    line += ')';
    lines_.push_back(std::move(line));
  }

  template <typename T>
  void Set(std::string_view property, const T& value) {
    lines_.push_back(std::string(property) + " = " + Text(value));
  }

  // Journals the set, then stores the value.
  template <typename T, typename V>
  void Assign(std::string_view property, T& field, V&& value) {
    Set(property, value);
    field = std::forward<V>(value);
  }

  const std::vector<std::string>& Lines() const { return lines_; }
  void Clear() { lines_.clear(); }

 private:
  static std::string Text(bool value);
  static std::string Text(int value);
  static std::string Text(float value);
  static std::string Text(std::string_view value);
  static std::string Text(const char* value) { return Text(std::string_view(value)); }
  static std::string Text(const Vector3& value);
  static std::string Text(const Quaternion& value);
  static std::string Text(const Object* asset);
  template <typename T>
  static std::string Text(const std::shared_ptr<T>& asset) {
    return Text(static_cast<const Object*>(asset.get()));
  }
  template <typename E>
  requires std::is_enum_v<E>
  static std::string Text(E value) { return Net::Rt::Object(value).ToString(); }

  std::vector<std::string> lines_;
};

}  // namespace VentorEngine::detail
