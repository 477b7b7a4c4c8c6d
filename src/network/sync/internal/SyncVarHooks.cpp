/*
 * Collects posted hooks in a per-thread chain of batches linked through previous_, so nested
 * batches must close in the reverse order of their opening.
 */
#include "network/sync/internal/SyncVarHooks.h"

#include <utility>

namespace Net::Share::detail {

namespace {
thread_local SyncVarHookBatch* current = nullptr;
}

SyncVarHookBatch::SyncVarHookBatch() : previous_(current) { current = this; }

SyncVarHookBatch::~SyncVarHookBatch() { Close(); }

void SyncVarHookBatch::Close() {
  if (!open_) return;
  open_ = false;
  current = previous_;
}

std::exception_ptr SyncVarHookBatch::Run() {
  // Closed first, so a hook posted by a running hook goes to the outer batch, or runs at once.
  Close();
  std::exception_ptr first;
  std::vector<std::function<void()>> hooks = std::move(hooks_);
  for (auto& hook : hooks) {
    try {
      hook();
    } catch (...) {
      if (!first) first = std::current_exception();
    }
  }
  return first;
}

void SyncVarHookBatch::Post(std::function<void()> hook) {
  if (current != nullptr) {
    current->hooks_.push_back(std::move(hook));
    return;
  }
  hook();
}

}  // namespace Net::Share::detail
