#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "SceneFixture.h"
#include "components/NetworkAnimator.h"
#include "core/timing/ThreadManager.h"
#include "platform/engine/Animator.h"
#include "platform/runtime/NamedThread.h"

namespace ComponentsTest {
namespace {

using Net::BuildComponent::NetworkAnimator;

class NetworkAnimatorConcurrencyTest : public SceneFixture {};

// A series runs on a thread of its own while the main thread keeps calling
// the same slot and reading its cache: every repeat still carries the
// series' own arguments.
TEST_F(NetworkAnimatorConcurrencyTest, RepeatsShareTheCacheWithTheMainThread) {
  Net::System::ThreadManager::Stop();
  Connect(10000);
  Step();
  auto obj = MakeObject();
  obj->gameObject()->AddComponent<VentorEngine::Animator>();
  auto wrapper = obj->gameObject()->AddComponent<NetworkAnimator>();
  Step();
  client->Sent();

  constexpr int kRepeats = 200;
  wrapper->SetInteger("i", -1, {.executeNumber = kRepeats});
  const auto first = client->Sent();
  ASSERT_EQ(first.size(), 1u);
  const std::vector<std::uint8_t> seriesBody = *first[0].buffer;

  Net::Rt::NamedThread driver("scheduler", [](std::stop_token stop) {
    while (!stop.stop_requested()) Net::System::ThreadManager::Event().UpdateEvent(1);
  });
  int repeats = 0;
  int call = 0;
  // A generous deadline only guards against a hang.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (repeats < kRepeats && std::chrono::steady_clock::now() < deadline) {
    wrapper->SetInteger("i", call++);
    (void)wrapper->Field(43);
    for (const auto& opt : client->Sent())
      if (opt.buffer && *opt.buffer == seriesBody) ++repeats;
    std::this_thread::yield();
  }
  EXPECT_EQ(repeats, kRepeats);
  driver = Net::Rt::NamedThread();
}

}  // namespace
}  // namespace ComponentsTest
