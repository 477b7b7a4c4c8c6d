// One entry of a synchronised wrapper's value cache: empty, or a value of
// one of the kinds the wrappers carry. Equality is exact: floats compare
// bit-for-value with NaN equal to NaN, a 3-vector compares its components
// plainly (so a NaN component never equals), assets compare by identity.
// Never the engine's tolerant vector equality.
#pragma once

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "platform/engine/Object.h"
#include "platform/engine/Quaternion.h"
#include "platform/engine/Vector3.h"
#include "platform/runtime/Type.h"
#include "platform/runtime/TypeBuilder.h"

namespace Net::BuildComponent {

class SlotValue {
 public:
  // The type is kept beside the number so that equal numbers from two different enums do not
  // match.
  struct Enum {
    const Rt::Type* type = nullptr;
    std::int32_t value = 0;
    bool operator==(const Enum&) const = default;
  };
  using Asset = std::shared_ptr<VentorEngine::Object>;

  // An empty entry equals no value, not even zero, false or a null asset, so the first set of a
  // slot always counts as a change.
  SlotValue() = default;

  template <typename T>
  static SlotValue Of(const T& value) {
    SlotValue out;
    // The order matters: enums are tagged with their type, anything convertible to a string view
    // is copied into an owned string, and asset pointers are widened to the base type. Whatever
    // remains must be one of the variant's own kinds.
    if constexpr (std::is_enum_v<T>)
      out.value_ = Enum{Rt::TypeOf<T>(), static_cast<std::int32_t>(value)};
    else if constexpr (std::is_convertible_v<const T&, std::string_view>)
      out.value_ = std::string(std::string_view(value));
    else if constexpr (IsAsset<T>::value)
      out.value_ = Asset(value);
    else
      out.value_ = value;
    return out;
  }

  bool IsEmpty() const { return std::holds_alternative<std::monostate>(value_); }

  // The branches must mirror those of Of, or a value just cached would not be found again. Kinds
  // are not converted: a held integer 1 does not equal the float 1.0.
  template <typename T>
  bool Equals(const T& value) const {
    if constexpr (std::is_enum_v<T>) {
      static const Rt::Type* const type = Rt::TypeOf<T>();
      const auto* held = std::get_if<Enum>(&value_);
      return held && held->type == type && held->value == static_cast<std::int32_t>(value);
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
      const auto* held = std::get_if<std::string>(&value_);
      return held && *held == std::string_view(value);
    } else if constexpr (IsAsset<T>::value) {
      const auto* held = std::get_if<Asset>(&value_);
      // Only the addresses count, so two assets with the same content differ, while a cached null
      // equals a null value.
      return held && held->get() == value.get();
    } else if constexpr (std::is_same_v<T, float>) {
      const auto* held = std::get_if<float>(&value_);
      return held && SameFloat(*held, value);
    } else if constexpr (std::is_same_v<T, VentorEngine::Vector3>) {
      const auto* held = std::get_if<VentorEngine::Vector3>(&value_);
      // Because a NaN component never matches, a property set to such a vector is sent on every
      // set.
      return held && held->x == value.x && held->y == value.y && held->z == value.z;
    } else if constexpr (std::is_same_v<T, VentorEngine::Quaternion>) {
      const auto* held = std::get_if<VentorEngine::Quaternion>(&value_);
      return held && SameFloat(held->x, value.x) && SameFloat(held->y, value.y) &&
             SameFloat(held->z, value.z) && SameFloat(held->w, value.w);
    } else {
      const auto* held = std::get_if<T>(&value_);
      return held && *held == value;
    }
  }

 private:
  template <typename T>
  struct IsAsset : std::false_type {};
  // Matches shared pointers to the engine's object class or a class derived from it; other types
  // fall back to the false case above.
  template <typename U>
  struct IsAsset<std::shared_ptr<U>> : std::is_base_of<VentorEngine::Object, U> {};

  // The first test also makes 0 and -0 equal; the second accepts two NaNs whatever their bits.
  static bool SameFloat(float a, float b) { return a == b || (std::isnan(a) && std::isnan(b)); }

  // The empty kind comes first so that a default-constructed entry holds it.
  std::variant<std::monostate, bool, std::int32_t, float, std::string, VentorEngine::Vector3,
               VentorEngine::Quaternion, Enum, Asset>
      value_;
};

}  // namespace Net::BuildComponent
