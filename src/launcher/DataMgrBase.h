// A data manager: the event bus keyed by values of T instead of text. Every
// key becomes text first, so keys with the same text meet: an enumerator
// gives its name (found through an `EnumName(T)` function beside the
// enumeration; a value without a name gives its number), text keys are
// themselves, other keys give their ToString() form.
//
// Main thread only, like the bus it forwards to.
#pragma once

#include <string>
#include <string_view>
#include <type_traits>

#include "launcher/CommonEvent.h"
#include "platform/runtime/Format.h"

namespace Main {

template <typename T>
class DataMgrBase {
 public:
  using OnActionHandler = Main::CommonEvent::OnActionHandler;

  DataMgrBase() = default;
  virtual ~DataMgrBase() = default;
  DataMgrBase(const DataMgrBase&) = delete;
  DataMgrBase& operator=(const DataMgrBase&) = delete;

  void AddEventListener(const T& key, OnActionHandler handler) {
    CommonEvent.AddEventListener(KeyText(key), std::move(handler));
  }
  void RemoveEventListener(const T& key, const OnActionHandler& handler) {
    CommonEvent.RemoveEventListener(KeyText(key), handler);
  }
  void RemoveEventListenerAll(const T& key) { CommonEvent.RemoveEventListenerAll(KeyText(key)); }
  void Dispatch(const T& key) { CommonEvent.Dispatch(KeyText(key)); }
  void Dispatch(const T& key, const Net::Rt::Object& userData) {
    CommonEvent.Dispatch(KeyText(key), userData);
  }

  static std::string KeyText(const T& key) {
    if constexpr (std::is_enum_v<T>) {
      if constexpr (requires {
                      { EnumName(key) } -> std::convertible_to<std::string_view>;
                    }) {
        const std::string_view name = EnumName(key);
        if (!name.empty()) return std::string(name);
      }
      return std::to_string(static_cast<std::underlying_type_t<T>>(key));
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
      return std::string(std::string_view(key));
    } else {
      return Net::Rt::FormatArg(key).Render({});
    }
  }

  Main::CommonEvent CommonEvent;
};

}  // namespace Main
