#include "core/timing/ThreadManager.h"

#include <atomic>
#include <cstdlib>
#include <mutex>

#include "core/helpers/Config.h"
#include "core/log/NDebug.h"
#include "core/log/internal/FailureText.h"
#include "core/timing/PlayerLoopRunner.h"
#include "platform/engine/PlayerLoop.h"
#include "platform/engine/RuntimeInitializeOnLoad.h"
#include "platform/runtime/NamedThread.h"
#include "platform/runtime/ThreadPool.h"

namespace Net::System {

namespace {

constexpr const char* kStopNotice = "Thread was being aborted.";

struct State {
  Net::Event::TimerEvent event;
  std::atomic<std::uint32_t> interval{1};
  std::atomic<bool> isRuning{false};
  std::mutex threadLock;
  Rt::NamedThread thread;
  std::atomic<std::thread::id> threadId{};
  std::once_flag exitHook;
};

// Never destroyed: pool runs and the event thread may outlive main().
State& Shared() {
  static State* state = new State;
  return *state;
}

// Ends the event thread before the process tears down what it uses.
void StopAtExit() { ThreadManager::Stop(); }

}  // namespace

VentorEngine::RuntimeInitializeOnLoad::Method ThreadManager::beforeSceneLoad_{
    VentorEngine::RuntimeInitializeLoadType::BeforeSceneLoad, "Net.System.ThreadManager.Initialize",
    [] { Initialize(); }};

Net::Event::TimerEvent& ThreadManager::Event() { return Shared().event; }

std::uint32_t ThreadManager::Interval() { return Shared().interval; }
void ThreadManager::Interval(std::uint32_t value) { Shared().interval = value; }
bool ThreadManager::IsRuning() { return Shared().isRuning; }
void ThreadManager::IsRuning(bool value) { Shared().isRuning = value; }
std::thread::id ThreadManager::MainThread() { return Shared().threadId.load(); }

void ThreadManager::Initialize() {
  if (!Config::Config::MainThreadTick()) {
    Init();
    Start();
    return;
  }
  auto loop = VentorEngine::PlayerLoop::GetCurrentPlayerLoop();
  VentorEngine::PlayerLoopSystem runner;
  runner.type = typeid(Net::Event::PlayerLoopRunner);
  runner.updateDelegate = [runnerObject = Net::Event::PlayerLoopRunner()] { runnerObject.Run(); };
  loop.subSystemList.push_back(std::move(runner));
  VentorEngine::PlayerLoop::SetPlayerLoop(loop);
}

void ThreadManager::Init() { Shared().isRuning = true; }

void ThreadManager::Start() {
  if (Config::Config::MainThreadTick()) return;
  Stop();
  State& state = Shared();
  // The pool the thread hands work to must outlive the exit hook below.
  Rt::ThreadPool::Shared();
  {
    std::lock_guard guard(state.threadLock);
    state.thread =
        Rt::NamedThread("事件线程", [](std::stop_token stop) { Execute(std::move(stop)); });
    state.threadId = state.thread.Id();
  }
  // Registered after everything the thread uses exists, so at exit the
  // thread ends before any of it is torn down: it never keeps the process
  // alive, and never outlives what it touches.
  std::call_once(state.exitHook, [] { std::atexit(StopAtExit); });
}

void ThreadManager::Stop() {
  State& state = Shared();
  Rt::NamedThread ending;
  {
    std::lock_guard guard(state.threadLock);
    if (!state.thread.Joinable()) return;
    ending = std::move(state.thread);
    state.threadId = std::thread::id();
  }
  ending.RequestStop();
  // Waiting keeps two threads from running passes at once. The event thread
  // may stop itself (an event calling Run or Start): it cannot wait for
  // itself, and leaves at its next turn.
  if (ending.Id() != std::this_thread::get_id()) ending.Join();
  state.event.ResetEvents();
}

void ThreadManager::Execute(std::stop_token stop) {
  State& state = Shared();
  while (state.isRuning) {
    if (stop.stop_requested()) {
      try {
        Net::Event::NDebug::LogWarning(std::string("事件线程:") + kStopNotice);
      } catch (...) {
      }
      return;
    }
    try {
      state.event.UpdateEventFixed(state.interval, true);
    } catch (...) {
      try {
        Net::Event::NDebug::LogError("事件线程异常:" +
                                     Core::detail::FailureText(std::current_exception()));
      } catch (...) {
        // A failing log handler must not end the event thread.
      }
    }
  }
}

void ThreadManager::Run() {
  Stop();
  Execute();
}

void ThreadManager::Run(std::uint32_t interval) {
  Stop();
  Shared().event.UpdateEventFixed(interval, false);
}

}  // namespace Net::System
