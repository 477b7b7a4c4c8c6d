#include "platform/engine/internal/SlotStore.h"

#include <atomic>
#include <cstddef>
#include <utility>

namespace VentorEngine::detail {

int SlotStore::NextIndex() {
  static std::atomic<int> next{0};
  return next.fetch_add(1, std::memory_order_relaxed);
}

std::shared_ptr<SlotCellBase> SlotStore::Cell(int index, Factory make) {
  std::shared_ptr<SlotCellBase> cell;
  {
    std::lock_guard guard(lock_);
    const auto at = static_cast<std::size_t>(index);
    if (cells_.size() <= at) cells_.resize(at + 1);
    if (!cells_[at]) cells_[at] = make();
    cell = cells_[at];
    if (!released_) return cell;
  }
  // A released world hands out closed cells only.
  cell->Close();
  return cell;
}

void SlotStore::Release() {
  std::vector<std::shared_ptr<SlotCellBase>> cells;
  {
    std::lock_guard guard(lock_);
    released_ = true;
    cells = std::move(cells_);
    cells_.clear();
  }
  // Outside the lock: a value's destructor may reach other slots.
  for (const auto& cell : cells)
    if (cell) cell->Close();
}

}  // namespace VentorEngine::detail
