#include "platform/engine/SynchronizationContext.h"

#include "platform/engine/Debug.h"
#include "platform/runtime/ThreadPool.h"

namespace VentorEngine {
namespace {

thread_local std::shared_ptr<SynchronizationContext> currentContext;

}  // namespace

void SynchronizationContext::Send(SendOrPostCallback callback) {
  if (callback) callback();
}

void SynchronizationContext::Post(SendOrPostCallback callback) {
  if (!callback) return;
  Net::Rt::ThreadPool::Shared().Post([callback = std::move(callback)] {
    try {
      callback();
    } catch (const std::exception& e) {
      Debug::LogException(e);
    } catch (...) {
      Debug::LogError("Unknown exception in a posted callback.");
    }
  });
}

std::shared_ptr<SynchronizationContext> SynchronizationContext::Current() { return currentContext; }

void SynchronizationContext::SetSynchronizationContext(
    std::shared_ptr<SynchronizationContext> context) {
  currentContext = std::move(context);
}

}  // namespace VentorEngine
