// Counted loops for game code. Stateless; any thread.
#pragma once

namespace Net {

class Loop {
 public:
  // action(0) ... action(count - 1).
  template <typename F>
  static void For(int count, F&& action) {
    for (int i = 0; i < count; ++i) action(i);
  }
  // action(item) for each item of a list or array, in order.
  template <typename C, typename F>
  static void Foreach(const C& items, F&& action) {
    for (const auto& item : items) action(item);
  }
};

}  // namespace Net
