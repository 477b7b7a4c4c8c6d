// A multicast event whose handler list is replaced whole with a
// compare-and-swap loop: subscribing and unsubscribing are safe from any
// thread, and an invocation walks the list as it was when it began (a
// handler added or removed meanwhile takes effect from the next one).
// Invoke runs the handlers on the calling thread, outside any lock.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Main {

template <typename... Args>
class AtomicEvent {
 public:
  using Handler = std::function<void(Args...)>;
  using Token = std::uint64_t;

  AtomicEvent() : list_(std::make_shared<const List>()) {}
  AtomicEvent(const AtomicEvent&) = delete;
  AtomicEvent& operator=(const AtomicEvent&) = delete;

  // Appends a handler; the token removes it again. An empty handler is
  // ignored and gets token 0.
  Token Add(Handler handler) {
    if (!handler) return 0;
    const Token token = nextToken_.fetch_add(1, std::memory_order_relaxed);
    auto current = list_.load();
    for (;;) {
      auto next = std::make_shared<List>(*current);
      next->emplace_back(token, handler);
      std::shared_ptr<const List> replacement = std::move(next);
      if (list_.compare_exchange_weak(current, replacement)) return token;
    }
  }

  // Removes the handler of that token; false when it is not subscribed.
  bool Remove(Token token) {
    auto current = list_.load();
    for (;;) {
      auto next = std::make_shared<List>();
      bool found = false;
      for (const auto& item : *current) {
        if (!found && item.first == token)
          found = true;
        else
          next->push_back(item);
      }
      if (!found) return false;
      std::shared_ptr<const List> replacement = std::move(next);
      if (list_.compare_exchange_weak(current, replacement)) return true;
    }
  }

  void Invoke(Args... args) const {
    const auto snapshot = list_.load();
    for (const auto& item : *snapshot) item.second(args...);
  }

  std::size_t Count() const { return list_.load()->size(); }

 private:
  using List = std::vector<std::pair<Token, Handler>>;
  std::atomic<std::shared_ptr<const List>> list_;
  std::atomic<Token> nextToken_{1};
};

}  // namespace Main
