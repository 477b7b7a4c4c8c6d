// The plain property observer: a value and the callback that hears of its
// changes. Values compare as the managed default comparer does (two empty
// values are equal, and so are two NaNs), so setting the same value again
// calls nobody. Converts from T (no callback) and to T (its Value).
// Not thread safe: one owner at a time.
#pragma once

#include <string>
#include <utility>

#include "components/IPropertyObserver.h"
#include "containers/EqualityComparer.h"
#include "platform/runtime/Format.h"

namespace Net::Common {

template <typename T>
class PropertyObserver : public IPropertyObserver<T> {
 public:
  using Callback = typename IPropertyObserver<T>::Callback;

  PropertyObserver() = default;
  PropertyObserver(T value) : value_(std::move(value)) {}
  PropertyObserver(T value, Callback onValueChanged)
      : value_(std::move(value)), onValueChanged_(std::move(onValueChanged)) {}

  T Value() const override { return GetValue(); }
  void Value(T value) override { SetValue(std::move(value), true); }
  const Callback& OnValueChanged() const override { return onValueChanged_; }
  void OnValueChanged(Callback callback) override { onValueChanged_ = std::move(callback); }

  T GetValue() const override { return value_; }
  void SetValue(T value, bool isNotify = true) override {
    if (System::EqualityComparer<T>::Default()->Equals(value_, value)) return;
    value_ = std::move(value);
    if (isNotify && onValueChanged_) onValueChanged_(value_);
  }

  operator T() const { return Value(); }

  // True only for another PropertyObserver<T> holding an equal value.
  bool Equals(const IPropertyObserver<T>& other) const {
    const auto* plain = dynamic_cast<const PropertyObserver<T>*>(&other);
    return plain != nullptr &&
           System::EqualityComparer<T>::Default()->Equals(value_, plain->value_);
  }

  std::string ToString() const { return Rt::FormatNoThrow("{0}", value_); }

 private:
  T value_{};
  Callback onValueChanged_;
};

}  // namespace Net::Common
