#include "launcher/MainEntry.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "launcher/ClassObjectPool.h"
#include "platform/engine/LogCapture.h"

namespace {

using Main::MainEntry;

// Game threads log and use the pool while the hub is pointed at a new
// launcher: every thread sees a whole context, and every line arrives.
TEST(MainEntryConcurrencyTest, LoggingAndPoolUseWhileTheContextIsSwapped) {
  VentorEngine::LogCapture capture;
  auto first = std::make_shared<Main::MainEntryContext>();
  first->ClassObjectPool = std::make_shared<Main::ClassObjectPool>();
  auto previous = MainEntry::SetContext(first);
  std::atomic<bool> stop{false};
  std::atomic<int> missing{0};
  std::vector<std::jthread> threads;
  for (int t = 0; t < 3; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < 300; ++i) {
        MainEntry::Log(MainEntry::LogCategory::NetWork, "t{0} i{1}", t, i);
        if (auto pool = MainEntry::ClassObjectPool())
          pool->Enqueue(pool->Dequeue<int>());
        else
          missing.fetch_add(1);
      }
    });
  }
  for (int i = 0; i < 200; ++i) {
    auto next = std::make_shared<Main::MainEntryContext>();
    next->ClassObjectPool = std::make_shared<Main::ClassObjectPool>();
    MainEntry::SetContext(next);
  }
  threads.clear();
  EXPECT_EQ(missing.load(), 0);
  EXPECT_EQ(capture.Texts(VentorEngine::LogType::Log).size(), 900u);
  MainEntry::SetContext(previous);
}

}  // namespace
