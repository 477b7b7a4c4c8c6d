// A callback that knows who it is, so that a handler list can take it out
// again: one made from a plain function equals another made from the same
// function; one made from an object and a member function equals another
// made from the same object and member; one made from any other callable
// equals only its own copies. The logging facade's handler lists hold these.
// A Delegate is immutable; copies may be used from any thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <utility>

namespace Net::Event {

template <typename Signature>
class Delegate;

template <typename R, typename... Args>
class Delegate<R(Args...)> {
 public:
  using Function = R (*)(Args...);

  Delegate() = default;
  Delegate(std::nullptr_t) {}

  // A plain function: its identity is the function.
  Delegate(Function function)
      : call_(function), identity_(function ? MakeIdentity(function) : nullptr) {}

  // A member function bound to an object: its identity is the pair.
  template <typename T, typename Method>
  requires std::is_member_function_pointer_v<Method> Delegate(T* target, Method method)
      : call_([target, method](Args... args) -> R {
          return (target->*method)(std::forward<Args>(args)...);
        }),
        identity_(MakeIdentity(MemberKey<T, Method>{target, method})) {}

  // A member function of a shared object, which the delegate keeps alive:
  // its identity is the object and the member, as for a plain pointer.
  template <typename T, typename Method>
  requires std::is_member_function_pointer_v<Method> Delegate(std::shared_ptr<T> target,
                                                              Method method)
      : call_([target, method](Args... args) -> R {
          return ((*target).*method)(std::forward<Args>(args)...);
        }),
        identity_(MakeIdentity(MemberKey<T, Method>{target.get(), method})) {}

  // Any other callable: equal only to its own copies.
  template <typename F>
  requires(!std::is_convertible_v<F, Function> && !std::is_same_v<std::decay_t<F>, Delegate> &&
           std::is_invocable_r_v<R, F&, Args...>) Delegate(F callable)
      : call_(std::move(callable)), identity_(MakeIdentity(NextToken())) {}

  explicit operator bool() const noexcept { return static_cast<bool>(call_); }

  R operator()(Args... args) const { return call_(std::forward<Args>(args)...); }

  friend bool operator==(const Delegate& a, const Delegate& b) noexcept {
    if (a.identity_ == b.identity_) return true;
    if (!a.identity_ || !b.identity_) return false;
    return a.identity_->Same(*b.identity_);
  }

 private:
  struct Token {
    std::uint64_t value;
    bool operator==(const Token&) const = default;
  };
  template <typename T, typename Method>
  struct MemberKey {
    T* target;
    Method method;
    bool operator==(const MemberKey&) const = default;
  };

  struct Identity {
    virtual ~Identity() = default;
    virtual bool Same(const Identity& other) const noexcept = 0;
  };
  template <typename Key>
  struct KeyIdentity final : Identity {
    explicit KeyIdentity(Key k) : key(std::move(k)) {}
    bool Same(const Identity& other) const noexcept override {
      auto* same = dynamic_cast<const KeyIdentity*>(&other);
      return same != nullptr && same->key == key;
    }
    Key key;
  };

  template <typename Key>
  static std::shared_ptr<const Identity> MakeIdentity(Key key) {
    return std::make_shared<const KeyIdentity<Key>>(std::move(key));
  }
  static Token NextToken() {
    static std::atomic<std::uint64_t> next{0};
    return Token{next.fetch_add(1, std::memory_order_relaxed) + 1};
  }

  std::function<R(Args...)> call_;
  std::shared_ptr<const Identity> identity_;
};

}  // namespace Net::Event
