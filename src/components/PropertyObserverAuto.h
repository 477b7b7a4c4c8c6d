// A property observer that forwards every member to its binding, another
// observer, so the value can live elsewhere (a custom GetValue/SetValue).
// The constructors with arguments bind a new PropertyObserver over the
// given value and callback; the one without leaves the binding empty, and
// such an observer must not be used until a binding is set.
// Not thread safe: one owner at a time.
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "components/IPropertyObserver.h"
#include "components/PropertyObserver.h"

namespace Net::Common {

template <typename T>
class PropertyObserverAuto : public IPropertyObserver<T> {
 public:
  using Callback = typename IPropertyObserver<T>::Callback;

  std::shared_ptr<IPropertyObserver<T>> binding;

  PropertyObserverAuto() = default;
  PropertyObserverAuto(T value)
      : binding(std::make_shared<PropertyObserver<T>>(std::move(value))) {}
  PropertyObserverAuto(T value, Callback onValueChanged)
      : binding(
            std::make_shared<PropertyObserver<T>>(std::move(value), std::move(onValueChanged))) {}

  // REQUIRES (every member below): binding is set.
  T Value() const override { return binding->Value(); }
  void Value(T value) override { binding->Value(std::move(value)); }
  const Callback& OnValueChanged() const override { return binding->OnValueChanged(); }
  void OnValueChanged(Callback callback) override { binding->OnValueChanged(std::move(callback)); }
  T GetValue() const override { return binding->GetValue(); }
  void SetValue(T value, bool isNotify = true) override {
    binding->SetValue(std::move(value), isNotify);
  }

  operator T() const { return Value(); }

  bool Equals(const IPropertyObserver<T>& other) const {
    const auto* plain = dynamic_cast<const PropertyObserver<T>*>(binding.get());
    return plain != nullptr && plain->Equals(other);
  }

  std::string ToString() const { return Rt::FormatNoThrow("{0}", GetValue()); }
};

}  // namespace Net::Common
