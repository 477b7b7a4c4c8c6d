// What the framework keeps once per process, kept once per world instead,
// so that several peers can run in one process, each in its own world: a
// manager's single instance, an identity allocator, a send gate, the
// current client. A WorldSlot<T> is declared once (a static); each world
// has its own cell of it, holding a T that starts as T{} and is destroyed
// with the world. With no world current on the calling thread, the cell is
// the process's own.
//
// A cell may be kept (weakly, as Cell()'s holder chooses) and read or
// cleared from any thread: code that set a value in one world clears it
// later from whatever thread it ends on, without making that world current.
// Once its world is gone a cell stays empty: a value set then is dropped at
// once. T must be default-constructible and copyable.
//
// Thread safe. A value is destroyed outside the cell's lock, so its
// destructor may use the same cell; the function given to Update runs
// under the lock and must not.
#pragma once

#include <memory>
#include <mutex>
#include <utility>

#include "platform/engine/internal/SlotStore.h"

namespace VentorEngine {

class World;

namespace detail {
SlotStore& CurrentSlotStore();
SlotStore& SlotStoreOf(World& world);
}  // namespace detail

template <typename T>
class WorldSlot {
 public:
  class Cell final : public detail::SlotCellBase {
   public:
    T Get() const {
      std::lock_guard guard(lock_);
      return value_;
    }
    void Set(T value) { Exchange(std::move(value)); }
    // Puts value in and returns what was there.
    T Exchange(T value) {
      std::unique_lock guard(lock_);
      if (closed_) {
        guard.unlock();
        return T{};  // value is dropped here, outside the lock
      }
      return std::exchange(value_, std::move(value));
    }
    // Clears the value when pred(value) holds; says whether it did.
    template <typename Pred>
    bool ClearIf(Pred pred) {
      T old{};
      {
        std::lock_guard guard(lock_);
        if (!pred(std::as_const(value_))) return false;
        old = std::exchange(value_, T{});
      }
      return true;
    }
    // Runs f(T&) under the lock and returns its result.
    template <typename F>
    decltype(auto) Update(F f) {
      std::lock_guard guard(lock_);
      return f(value_);
    }
    bool Closed() const {
      std::lock_guard guard(lock_);
      return closed_;
    }

    void Close() override {
      T old{};
      std::lock_guard guard(lock_);
      closed_ = true;
      std::swap(old, value_);
      // old is destroyed after the guard is released (declared first).
    }

   private:
    mutable std::mutex lock_;
    T value_{};
    bool closed_ = false;
  };

  WorldSlot() : index_(detail::SlotStore::NextIndex()) {}
  WorldSlot(const WorldSlot&) = delete;
  WorldSlot& operator=(const WorldSlot&) = delete;

  // The cell of the world current on this thread (the process's when none).
  std::shared_ptr<Cell> CurrentCell() const { return From(detail::CurrentSlotStore()); }
  std::shared_ptr<Cell> CellOf(World& world) const { return From(detail::SlotStoreOf(world)); }

  T Get() const { return CurrentCell()->Get(); }
  void Set(T value) const { CurrentCell()->Set(std::move(value)); }

 private:
  std::shared_ptr<Cell> From(detail::SlotStore& store) const {
    return std::static_pointer_cast<Cell>(store.Cell(
        index_, [] { return std::shared_ptr<detail::SlotCellBase>(std::make_shared<Cell>()); }));
  }

  int index_;
};

}  // namespace VentorEngine
