/*
 * Checks the path-keyed asset store behind Resources. The store is static and outlives a test, so
 * the fixture empties it before filling it and again afterwards. Paths are matched by whole
 * segments, and results come in the order of adding, not sorted by path.
 */
#include "platform/engine/Resources.h"

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/AnimationClip.h"
#include "platform/engine/Avatar.h"
#include "platform/runtime/Exceptions.h"

namespace {

using namespace VentorEngine;

class ResourcesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Resources::Clear();
    Resources::Add("Hero/Walk", walk);
    // Hero is both an asset and the folder of others, so loading that path has to give the asset
    // and its contents.
    Resources::Add("Hero", hero);
    Resources::Add("Heroine/Run", run);  // not under "Hero": another folder
    Resources::Add("Hero/Moves/Jump", jump);
  }
  void TearDown() override { Resources::Clear(); }
  std::shared_ptr<AnimationClip> walk = std::make_shared<AnimationClip>("Walk");
  std::shared_ptr<Avatar> hero = std::make_shared<Avatar>("Hero");
  std::shared_ptr<AnimationClip> run = std::make_shared<AnimationClip>("Run");
  std::shared_ptr<AnimationClip> jump = std::make_shared<AnimationClip>("Jump");
};

TEST_F(ResourcesTest, LoadAllGivesWhatLiesUnderAPathInTheOrderAdded) {
  using Objects = std::vector<std::shared_ptr<Object>>;
  EXPECT_EQ(Resources::LoadAll(""), (Objects{walk, hero, run, jump}));
  EXPECT_EQ(Resources::LoadAll("Hero"), (Objects{walk, hero, jump}));
  EXPECT_EQ(Resources::LoadAll("Hero/Moves"), (Objects{jump}));
  // Her is a leading part of the stored paths but not a whole segment, so it matches nothing.
  EXPECT_TRUE(Resources::LoadAll("Her").empty());
  // The typed form drops the Avatar and keeps the order of the rest.
  EXPECT_EQ(Resources::LoadAll<AnimationClip>("Hero"),
            (std::vector<std::shared_ptr<AnimationClip>>{walk, jump}));
}

TEST_F(ResourcesTest, LoadTakesOneAssetByItsPath) {
  EXPECT_EQ(Resources::Load("Hero"), hero);
  EXPECT_EQ(Resources::Load<AnimationClip>("Hero/Walk"), walk);
  EXPECT_EQ(Resources::Load<AnimationClip>("Hero"), nullptr);  // of another type
  EXPECT_EQ(Resources::Load("Nobody"), nullptr);
  EXPECT_THROW(Resources::Add("Empty", nullptr), Net::Rt::ArgumentNullException);
}

}  // namespace
