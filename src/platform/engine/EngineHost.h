// Start-up of the headless engine. Start makes the calling thread the main
// thread: it gives it a MainThreadDispatcher as its synchronisation context,
// installs the default player loop, then runs the start-up methods before and
// after the (empty) first scene load. Afterwards the host calls
// PlayerLoop::RunFrame once per frame on that thread. MainDispatcher,
// IsMainThread and AssertMainThread are thread safe.
#pragma once

#include <memory>

#include "platform/engine/MainThreadDispatcher.h"
#include "platform/runtime/DebugCheck.h"

namespace VentorEngine {

class EngineHost {
 public:
  // May be called again (tests): the calling thread becomes the main thread
  // with a fresh dispatcher and loop, and the start-up methods run again.
  static void Start();
  // The main thread's dispatcher; null before Start.
  static std::shared_ptr<MainThreadDispatcher> MainDispatcher();
  static bool IsMainThread();
  // The debug check (NET_DCHECK) of a main-thread-only entry: once a host
  // has started, the caller must be its main thread. Before Start (tests of
  // one part) there is no main thread to check against.
  static void AssertMainThread(Net::Rt::CheckSite where = Net::Rt::CheckSite());
};

}  // namespace VentorEngine
