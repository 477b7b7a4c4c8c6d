/*
 * Checks that the component numbers the loaded engine objects and translates both ways: from
 * object to record with TryGetValue, and from number to object with GetObject. The numbering
 * happens while the component is added, so each test fills Resources before it calls Create.
 * Resources is a global store and is emptied before and after each test.
 */
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "components/NetworkResources.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/LogCapture.h"
#include "platform/engine/Resources.h"
#include "platform/engine/World.h"
#include "platform/runtime/Exceptions.h"

namespace {

using Net::VentorComponent::NetworkResources;
using VentorEngine::Resources;

// Two unrelated resource types, so that a request under the wrong type can be told from one under
// the right type.
struct Clip : VentorEngine::Object {};
struct Mesh : VentorEngine::Object {};

class NetworkResourcesTest : public ::testing::Test {
 protected:
  void SetUp() override { Resources::Clear(); }
  void TearDown() override { Resources::Clear(); }

  std::shared_ptr<NetworkResources> Create() {
    return VentorEngine::GameObject::Create("resources")->AddComponent<NetworkResources>();
  }

  VentorEngine::World world;
};

TEST_F(NetworkResourcesTest, NumbersEveryResourceInLoadOrder) {
  const std::vector<std::shared_ptr<VentorEngine::Object>> all = {
      std::make_shared<Clip>(), std::make_shared<Mesh>(), std::make_shared<Clip>()};
  for (const auto& r : all) Resources::Add(r);
  auto resources = Create();

  ASSERT_EQ(resources->objectRecords.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    NetworkResources::RecordPtr record;
    ASSERT_TRUE(resources->TryGetValue(all[i], record));
    EXPECT_EQ(record, resources->objectRecords[i]);
    EXPECT_EQ(record->ID, i);
    EXPECT_EQ(record->obj, all[i]);
    EXPECT_TRUE(record->path.empty());
  }
  NetworkResources::RecordPtr none;
  EXPECT_FALSE(resources->TryGetValue(std::make_shared<Clip>(), none));
  EXPECT_EQ(NetworkResources::Instance(), resources);

  EXPECT_EQ(resources->GetObject<Mesh>(1, "ignored"), all[1]);
  EXPECT_EQ(resources->GetObject<VentorEngine::Object>(2), all[2]);
  EXPECT_THROW(resources->GetObject<Mesh>(0), Net::Rt::InvalidCastException);
  EXPECT_THROW(resources->GetObject<Clip>(3), Net::Rt::IndexOutOfRangeException);
  EXPECT_THROW(resources->GetObject<Clip>(-1), Net::Rt::IndexOutOfRangeException);
  // A record whose object is gone yields null, while the Mesh request for the same number above,
  // with a Clip still in place, is a failed cast.
  resources->objectRecords[0]->obj = nullptr;
  EXPECT_EQ(resources->GetObject<Clip>(0), nullptr);
}

TEST_F(NetworkResourcesTest, AResourceListedTwiceStopsTheNumberingAtItsSecondListing) {
  auto clip = std::make_shared<Clip>();
  Resources::Add(clip);
  Resources::Add(std::make_shared<Mesh>());
  Resources::Add(clip);
  Resources::Add(std::make_shared<Mesh>());
  VentorEngine::LogCapture log;
  auto resources = Create();

  EXPECT_TRUE(log.Contains(VentorEngine::LogType::Exception, "添加失败"));
  // The list has its full length before the numbering ends, and record 2 is stored before the
  // repeated object is refused. The exception therefore leaves slot 2 filled and slot 3 null.
  ASSERT_EQ(resources->objectRecords.size(), 4u);
  EXPECT_EQ(resources->objectRecords[2]->ID, 2);
  EXPECT_EQ(resources->objectRecords[3], nullptr);
  EXPECT_EQ(resources->GetObject<Mesh>(3), nullptr);
  NetworkResources::RecordPtr first;
  // The lookup keeps the first listing: clip leads to 0 and not to 2.
  ASSERT_TRUE(resources->TryGetValue(clip, first));
  EXPECT_EQ(first->ID, 0);
}

}  // namespace
