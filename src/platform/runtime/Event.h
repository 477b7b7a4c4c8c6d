// A multicast delegate (the managed `On...Handle` events): handlers run in
// the order they were added. A handler is removed again by the token Add
// returned, or, when it was added as a target and a member function (or as
// a plain function), by naming the same target and function again; then the
// most recently added match goes, as the managed `-=` does.
//
// Invoke calls the handlers that were listed when it began: a handler that
// adds or removes handlers during a dispatch changes the next dispatch, not
// this one. A handler's exception passes to the caller of Invoke and the
// handlers after it do not run.
//
// Thread safe: Add, Remove and Invoke from any thread. The lock is never
// held while a handler runs.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

namespace Net::Rt {

template <typename... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;
  using Token = std::uint64_t;

  Event() = default;
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  // An empty handler is not listed and gets token 0, which no listing has.
  Token Add(Handler handler) {
    if (!handler) return 0;
    return Insert(std::move(handler), Key{});
  }

  // A plain function, removable by naming it again.
  template <typename F>
  requires std::is_same_v<F, void (*)(Args...)> Token Add(F function) {
    return Insert(function, KeyOf(nullptr, function));
  }

  // A member function on a target, removable by naming both again. The
  // target must outlive its listing.
  template <typename T, typename F>
  requires std::is_member_function_pointer_v<F> Token Add(T* target, F function) {
    return Insert([target, function](Args... args) { (target->*function)(args...); },
                  KeyOf(target, function));
  }

  bool Remove(Token token) {
    return Erase([token](const Entry& e) { return e.token == token; });
  }
  template <typename F>
  requires std::is_same_v<F, void (*)(Args...)>
  bool Remove(F function) {
    const Key key = KeyOf(nullptr, function);
    return Erase([&](const Entry& e) { return e.key == key; });
  }
  template <typename T, typename F>
  requires std::is_member_function_pointer_v<F>
  bool Remove(T* target, F function) {
    const Key key = KeyOf(target, function);
    return Erase([&](const Entry& e) { return e.key == key; });
  }

  void Clear() {
    std::lock_guard lock(mutex_);
    entries_ = std::make_shared<const std::vector<Entry>>();
  }

  int Count() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(entries_->size());
  }
  bool Empty() const { return Count() == 0; }

  void Invoke(Args... args) const {
    std::shared_ptr<const std::vector<Entry>> snapshot;
    {
      std::lock_guard lock(mutex_);
      snapshot = entries_;
    }
    for (const Entry& e : *snapshot) e.handler(args...);
  }
  void operator()(Args... args) const { Invoke(args...); }

 private:
  // Identity of a (target, function) pair; empty for plain handlers.
  struct Key {
    const void* target = nullptr;
    const std::type_info* type = nullptr;
    std::array<unsigned char, 16> bytes{};
    bool operator==(const Key& o) const {
      return type != nullptr && o.type != nullptr && target == o.target && *type == *o.type &&
             bytes == o.bytes;
    }
  };
  struct Entry {
    Token token;
    Key key;
    Handler handler;
  };

  template <typename F>
  static Key KeyOf(const void* target, F function) {
    static_assert(sizeof(F) <= 16 && std::is_trivially_copyable_v<F>);
    Key k;
    k.target = target;
    k.type = &typeid(F);
    std::memcpy(k.bytes.data(), &function, sizeof(F));
    return k;
  }

  Token Insert(Handler handler, Key key) {
    std::lock_guard lock(mutex_);
    auto next = std::make_shared<std::vector<Entry>>(*entries_);
    const Token token = ++lastToken_;
    next->push_back(Entry{token, key, std::move(handler)});
    entries_ = std::move(next);
    return token;
  }

  template <typename Match>
  bool Erase(Match match) {
    std::lock_guard lock(mutex_);
    for (std::size_t i = entries_->size(); i-- > 0;) {
      if (match((*entries_)[i])) {
        auto next = std::make_shared<std::vector<Entry>>(*entries_);
        next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
        entries_ = std::move(next);
        return true;
      }
    }
    return false;
  }

  mutable std::mutex mutex_;
  std::shared_ptr<const std::vector<Entry>> entries_ = std::make_shared<const std::vector<Entry>>();
  Token lastToken_ = 0;
};

}  // namespace Net::Rt
