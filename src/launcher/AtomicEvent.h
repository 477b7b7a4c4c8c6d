// A multicast event whose handler list is never changed in place: adding or
// removing a handler makes a new list and swaps it in whole, so subscribing
// and unsubscribing are safe from any thread, and an invocation walks the
// list as it was when it began (a handler added or removed meanwhile takes
// effect from the next one). The swap is guarded by a small lock held only
// to read or replace the list pointer; Invoke runs the handlers on the
// calling thread with no lock held.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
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
    std::lock_guard guard(lock_);
    auto next = std::make_shared<List>(*list_);
    next->emplace_back(token, std::move(handler));
    list_ = std::move(next);
    return token;
  }

  // Removes the handler of that token; false when it is not subscribed.
  bool Remove(Token token) {
    std::lock_guard guard(lock_);
    auto next = std::make_shared<List>(*list_);
    for (auto it = next->begin(); it != next->end(); ++it) {
      if (it->first == token) {
        next->erase(it);
        list_ = std::move(next);
        return true;
      }
    }
    return false;
  }

  void Invoke(Args... args) const {
    // Held for the whole walk: a handler list swapped out meanwhile stays alive.
    const auto snapshot = Snapshot();
    for (const auto& item : *snapshot) item.second(args...);
  }

  std::size_t Count() const { return Snapshot()->size(); }

 private:
  using List = std::vector<std::pair<Token, Handler>>;

  std::shared_ptr<const List> Snapshot() const {
    std::lock_guard guard(lock_);
    return list_;
  }

  mutable std::mutex lock_;
  std::shared_ptr<const List> list_;
  std::atomic<Token> nextToken_{1};
};

}  // namespace Main
