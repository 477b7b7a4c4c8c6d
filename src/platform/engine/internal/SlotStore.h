// The cells of the world slots (WorldSlot) of one world, by slot number.
// A cell is made on its first use; Release, at the end of the world, clears
// every cell's value and closes the cell, so that nothing set later through
// a kept reference outlives the world. Thread safe.
#pragma once

#include <memory>
#include <mutex>
#include <vector>

namespace VentorEngine::detail {

class SlotCellBase {
 public:
  virtual ~SlotCellBase() = default;
  // Destroys the value and refuses values set from then on.
  virtual void Close() = 0;
};

class SlotStore {
 public:
  using Factory = std::shared_ptr<SlotCellBase> (*)();

  std::shared_ptr<SlotCellBase> Cell(int index, Factory make);
  void Release();

  // A number for each slot object of the process (never reused).
  static int NextIndex();

 private:
  std::mutex lock_;
  std::vector<std::shared_ptr<SlotCellBase>> cells_;
  bool released_ = false;
};

}  // namespace VentorEngine::detail
