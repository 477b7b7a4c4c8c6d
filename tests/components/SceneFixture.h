// A world with a scene manager (recording what reaches OnOtherOperator),
// the engine log captured, and a recording client once Connect is called.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

#include "RecordingClient.h"
#include "components/NetworkObject.h"
#include "components/NetworkSceneManager.h"
#include "components/NetworkTransform.h"
#include "components/SceneState.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/LogCapture.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"

namespace ComponentsTest {

// Keeps the operations that the base manager passes on, in order of arrival. A code equal to
// throwOn throws before it is stored. 0 turns the throwing off, so code 0 itself cannot be made to
// throw.
class RecordingManager : public Net::VentorComponent::NetworkSceneManager {
 public:
  std::vector<Net::Share::Operation> others;
  std::uint8_t throwOn = 0;
  void OnOtherOperator(const Net::Share::Operation& opt) override {
    if (throwOn != 0 && opt.cmd == throwOn) throw std::runtime_error("operation failed");
    others.push_back(opt);
  }
};

// Base for tests that need a running scene. Members are destroyed in reverse order of declaration,
// so the world goes last, and TearDown drops the client earlier still, while manager and world
// exist. A test calls Connect and then Step to have the manager bind the client; without Connect
// the client stays null.
class SceneFixture : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  void SetUp() override {
    // Engine time, the identity allocator and the scene state are global and outlive a test, so
    // they are reset before the manager is created.
    VentorEngine::Time::Reset();
    Net::VentorComponent::NetworkObject::UnInit();
    Net::VentorComponent::CurrentSceneState().canSent = false;
    manager = VentorEngine::GameObject::Create("manager")->AddComponent<RecordingManager>();
    // Template 0: an object with a transform component.
    manager->registerObjects.push_back([] {
      auto go = VentorEngine::GameObject::Create("copy");
      auto obj = go->AddComponent<Net::VentorComponent::NetworkObject>();
      go->AddComponent<Net::VentorComponent::NetworkTransform>();
      return obj;
    });
  }
  void TearDown() override { client.reset(); }

  void Connect(std::int32_t uid) {
    client = std::make_unique<RecordingClient>(uid);
    // Host and port play no part, because the recording client answers the connection itself
    // within this call. The manager notices it only in a later Step.
    client->Connect("127.0.0.1", 1);
  }
  void Step(float dt = kFrame) { world.Step(dt); }
  // Frames of kFrame until `seconds` more engine time has passed.
  void Run(float seconds) {
    // Only whole frames are run, so the time can overshoot by up to about one frame. Checks near a
    // time limit need a margin for that.
    const float until = VentorEngine::Time::time() + seconds;
    while (VentorEngine::Time::time() < until) Step();
  }
  std::shared_ptr<Net::VentorComponent::NetworkObject> MakeObject(std::int32_t fixed = 0) {
    auto obj = VentorEngine::GameObject::Create("object")
                   ->AddComponent<Net::VentorComponent::NetworkObject>();
    // Written to the field before the first Step, so the object initialises with it. 0 asks for an
    // identity from the allocator, and any other value is used as it is.
    obj->identity = fixed;
    return obj;
  }
  static Net::Share::OperationList List(std::vector<Net::Share::Operation> ops) {
    Net::Share::OperationList list;
    list.operations = std::make_shared<std::vector<Net::Share::Operation>>(std::move(ops));
    return list;
  }
  // Needs Connect to have been called. Reading empties the client's record, so a second call
  // returns only what was sent in between, and the ids come in sending order.
  std::vector<std::int32_t> SentDestroys() {
    std::vector<std::int32_t> ids;
    for (const auto& opt : client->Sent())
      if (opt.cmd == 110) ids.push_back(opt.identity);
    return ids;
  }

  VentorEngine::World world;
  VentorEngine::LogCapture log;
  std::shared_ptr<RecordingManager> manager;
  std::unique_ptr<RecordingClient> client;
};

}  // namespace ComponentsTest
