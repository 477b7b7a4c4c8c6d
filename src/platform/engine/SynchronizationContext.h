// A place to run work: Send runs a callback and waits for it, Post queues it
// and returns. This plain form runs Send on the caller's thread and Post on a
// pool thread; the engine's main thread has a MainThreadDispatcher instead.
// Each thread has a current context (none until one is set). Thread safe.
#pragma once

#include <functional>
#include <memory>

namespace VentorEngine {

class SynchronizationContext {
 public:
  using SendOrPostCallback = std::function<void()>;

  SynchronizationContext() = default;
  virtual ~SynchronizationContext() = default;
  SynchronizationContext(const SynchronizationContext&) = delete;
  SynchronizationContext& operator=(const SynchronizationContext&) = delete;

  // Runs the callback and returns when it has run; its failure reaches the
  // caller.
  virtual void Send(SendOrPostCallback callback);
  // Queues the callback and returns at once; a failure is logged.
  virtual void Post(SendOrPostCallback callback);

  // The calling thread's context, or null.
  static std::shared_ptr<SynchronizationContext> Current();
  static void SetSynchronizationContext(std::shared_ptr<SynchronizationContext> context);
};

}  // namespace VentorEngine
