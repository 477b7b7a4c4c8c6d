#include "platform/engine/Screen.h"

#include <atomic>

namespace VentorEngine {
namespace {

std::atomic<int> g_sleepTimeout{Screen::SleepTimeout::SystemSetting};

}  // namespace

int Screen::sleepTimeout() { return g_sleepTimeout.load(); }
void Screen::sleepTimeout(int value) { g_sleepTimeout.store(value); }

}  // namespace VentorEngine
