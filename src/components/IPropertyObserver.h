// A value holder that tells a callback when its value changes: what
// PropertyObserver implements and PropertyObserverAuto forwards to.
// Not thread safe: one owner at a time.
#pragma once

#include <functional>

namespace Net::Common {

template <typename T>
class IPropertyObserver {
 public:
  using Callback = std::function<void(T)>;

  virtual ~IPropertyObserver() = default;

  // Reads through GetValue; writes through SetValue with notification.
  virtual T Value() const = 0;
  virtual void Value(T value) = 0;
  virtual const Callback& OnValueChanged() const = 0;
  virtual void OnValueChanged(Callback callback) = 0;
  virtual T GetValue() const = 0;
  // An equal value changes nothing; otherwise the value is stored and, when
  // isNotify and a callback is set, the callback receives it.
  virtual void SetValue(T value, bool isNotify = true) = 0;
};

}  // namespace Net::Common
