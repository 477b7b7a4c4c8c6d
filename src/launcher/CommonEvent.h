// A string-keyed event bus: handlers are added under an event name and
// called, in the order of addition, when that name is dispatched with an
// optional user datum (a boxed object; null for none).
//
// Dispatch walks the list as it stands while it runs: a handler added at the
// end during a dispatch is called in that dispatch; when the handler being
// called removes itself, the walk ends there. Main thread only; takes no
// lock. Handlers run with no lock held and may add, remove or dispatch.
#pragma once

#include <array>
#include <concepts>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>

#include "platform/runtime/Object.h"

namespace Main {

class CommonEvent {
 public:
  // The handler type: takes the user datum, returns nothing. Two handlers
  // are equal when bound to the same object and the same member function,
  // when they are the same free function, or when one is a copy of the
  // other (a handler made from a lambda equals only its own copies).
  class OnActionHandler {
   public:
    using Signature = void(const Net::Rt::Object&);

    OnActionHandler() = default;
    OnActionHandler(std::nullptr_t) {}
    OnActionHandler(Signature* function);
    template <typename F>
    requires(std::invocable<F&, const Net::Rt::Object&> && !std::is_convertible_v<F, Signature*> &&
             !std::same_as<std::remove_cvref_t<F>, OnActionHandler>) OnActionHandler(F function)
        : call_(std::make_shared<const std::function<Signature>>(std::move(function))) {
      const void* identity = call_.get();
      std::memcpy(key_.data(), &identity, sizeof identity);
    }

    // A handler calling target->method(userData).
    template <typename T>
    static OnActionHandler Bind(T* target, void (T::*method)(const Net::Rt::Object&)) {
      static_assert(sizeof method <= kKeySize);
      OnActionHandler h;
      h.target_ = target;
      std::memcpy(h.key_.data(), &method, sizeof method);
      h.call_ = std::make_shared<const std::function<Signature>>(
          [target, method](const Net::Rt::Object& data) { (target->*method)(data); });
      return h;
    }

    void operator()(const Net::Rt::Object& userData) const { (*call_)(userData); }
    explicit operator bool() const { return call_ != nullptr; }
    friend bool operator==(const OnActionHandler& a, const OnActionHandler& b) {
      return a.target_ == b.target_ && a.key_ == b.key_ &&
             (a.call_ == nullptr) == (b.call_ == nullptr);
    }

   private:
    static constexpr std::size_t kKeySize = 2 * sizeof(void*);
    const void* target_ = nullptr;
    std::array<unsigned char, kKeySize> key_{};
    std::shared_ptr<const std::function<Signature>> call_;
  };

  CommonEvent() = default;
  ~CommonEvent();
  CommonEvent(const CommonEvent&) = delete;
  CommonEvent& operator=(const CommonEvent&) = delete;

  // Appends the handler to the name's list (made on first use); the same
  // handler may be added more than once.
  void AddEventListener(std::string_view name, OnActionHandler handler);
  // Removes the first entry equal to the handler; nothing when there is none.
  void RemoveEventListener(std::string_view name, const OnActionHandler& handler);
  // Empties the name's list; the name stays known.
  void RemoveEventListenerAll(std::string_view name);
  void Dispatch(std::string_view name, const Net::Rt::Object& userData);
  void Dispatch(std::string_view name);

 private:
  struct Node;
  struct HandlerList;
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };

  HandlerList* Find(std::string_view name);

  std::unordered_map<std::string, std::shared_ptr<HandlerList>, NameHash, std::equal_to<>> dic;
};

}  // namespace Main
