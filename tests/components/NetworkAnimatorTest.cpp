/*
 * Checks the network wrappers around an engine Animator and Animation from both ends: what a call
 * sends, and what a received operation does to the component. A call whose arguments equal those
 * cached for its slot sends nothing unless always is set. A property write applies locally at once
 * and its own echo is ignored, while a method runs only when its operation comes back. Tests
 * collect outgoing operations with Built, hand them back with Echo, and advance repeat series with
 * Pass.
 */
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "SceneFixture.h"
#include "components/NetworkAnimation.h"
#include "components/NetworkAnimator.h"
#include "core/support/LogRecorder.h"
#include "core/timing/ThreadManager.h"
#include "platform/engine/Animation.h"
#include "platform/engine/AnimationClip.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Object.h"
#include "platform/runtime/Exceptions.h"
#include "serialization/NetConvertFast2.h"

namespace ComponentsTest {
namespace {

using Net::BuildComponent::CallOptions;
using Net::BuildComponent::NetworkAnimation;
using Net::BuildComponent::NetworkAnimator;
using Net::Share::Operation;
using Bytes = std::vector<std::uint8_t>;
namespace Engine = VentorEngine;

constexpr std::int32_t kLocalUid = 10000;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

class WrapperTest : public SceneFixture {
 protected:
  void SetUp() override {
    SceneFixture::SetUp();
    // The scheduler is driven by hand: its clock moves only in Pass.
    Net::System::ThreadManager::Stop();
    Connect(kLocalUid);
    Step();
  }
  // The engine component is added first, so it is already on the object when the wrapper arrives.
  // The last Sent discards whatever creation sent, so tests count only their own operations. Each
  // call also replaces engine with the newest component.
  template <typename W, typename E>
  std::shared_ptr<W> Make() {
    auto obj = MakeObject();
    engine = obj->gameObject()->AddComponent<E>();
    auto wrapper = obj->gameObject()->AddComponent<W>();
    Step();
    client->Sent();
    return wrapper;
  }
  std::vector<Operation> Built() {
    std::vector<Operation> ops;
    // Sent hands over and empties the client's list, so a second Built returns only what was sent
    // since. Operations with another command are dropped for good.
    for (const auto& opt : client->Sent())
      if (opt.cmd == 115) ops.push_back(opt);
    return ops;
  }
  static Bytes BodyOf(const Operation& opt) { return opt.buffer ? *opt.buffer : Bytes(); }
  // Runs the scheduler for `ms` milliseconds in passes of 100.
  static void Pass(int ms) {
    // Time advances in whole passes, so a length that is no multiple of 100 is rounded up:
    // Pass(250) advances 300 ms.
    for (int t = 0; t < ms; t += 100) Net::System::ThreadManager::Event().UpdateEvent(100);
  }
  // Hands operations back as the server's relay would.
  void Echo(const std::vector<Operation>& ops) { manager->OperationSync(List(ops)); }

  // The component from the latest Make, held as its base type. The derived fixtures cast it back
  // statically, which is valid only while the cast names the same type they gave to Make.
  std::shared_ptr<Engine::Behaviour> engine;
  // As a member it exists before SetUp runs, so its counts cover the whole test, scene building
  // included.
  Net::Test::LogRecorder logs;
};

class NetworkAnimatorTest : public WrapperTest {
 protected:
  void SetUp() override {
    WrapperTest::SetUp();
    wrapper = Make<NetworkAnimator, Engine::Animator>();
    animator = std::static_pointer_cast<Engine::Animator>(engine);
  }
  std::shared_ptr<NetworkAnimator> wrapper;
  std::shared_ptr<Engine::Animator> animator;
};

TEST_F(NetworkAnimatorTest, OperationsCarrySlotBodyAndSender) {
  wrapper->SetBool("a", true);
  wrapper->speed(2.5f);
  wrapper->Rebind({.always = true});
  const auto ops = Built();
  ASSERT_EQ(ops.size(), 3u);
  const auto obj = wrapper->netObj();
  for (const auto& opt : ops) {
    EXPECT_EQ(opt.identity, obj->Identity());
    EXPECT_EQ(opt.index, obj->registerObjectIndex);
    EXPECT_EQ(opt.index1, wrapper->NetComponentID());
  }
  EXPECT_EQ(ops[0].index2, 36);
  EXPECT_EQ(BodyOf(ops[0]), (Bytes{0x00, 0x01, 0x24, 0x02, 0x01, 0x00, 0x61, 0x01, 0x06, 0x01}));
  // The method goes out with uid 0 and the property below with the local uid. That is what lets a
  // receiver skip a property's own echo yet still run a method on the peer that called it.
  EXPECT_EQ(ops[0].uid, 0);
  EXPECT_EQ(ops[1].index2, 9);
  EXPECT_EQ(BodyOf(ops[1]), Net::Serialize::NetConvertFast2::SerializeObject(2.5f)->ToArray());
  EXPECT_EQ(ops[1].uid, kLocalUid);
  EXPECT_EQ(animator->speed(), 2.5f);  // a property applies at once
  EXPECT_EQ(ops[2].index2, 188);
  // A method without arguments still has a one-byte body, unlike the values in the next test that
  // can't be serialized.
  EXPECT_EQ(BodyOf(ops[2]), Bytes{0x00});
}

// A value the serializer has no binding for doesn't stop the call: the operation goes out for its
// slot with an empty body, a line is logged, and the property still changes locally. The two
// properties and the method log under different prefixes.
TEST_F(NetworkAnimatorTest, EnumerationsAndAssetsHaveNoBindingAndGoOutEmpty) {
  wrapper->updateMode(Engine::AnimatorUpdateMode::UnscaledTime);
  wrapper->avatar(std::make_shared<Engine::Avatar>());
  wrapper->SetIKPositionWeight(Engine::AvatarIKGoal::LeftHand, 0.5f);
  const auto ops = Built();
  ASSERT_EQ(ops.size(), 3u);
  EXPECT_EQ(ops[0].index2, 4);
  EXPECT_TRUE(BodyOf(ops[0]).empty());
  EXPECT_EQ(ops[1].index2, 15);
  EXPECT_TRUE(BodyOf(ops[1]).empty());
  EXPECT_EQ(ops[2].index2, 62);
  EXPECT_TRUE(BodyOf(ops[2]).empty());
  EXPECT_EQ(animator->updateMode(), Engine::AnimatorUpdateMode::UnscaledTime);
  EXPECT_EQ(logs.CountStartingWith("序列化:"), 2);
  EXPECT_EQ(logs.CountStartingWith("序列化func:"), 1);
}

TEST_F(NetworkAnimatorTest, MethodRunsOnlyAtItsEchoAndOnEveryPeer) {
  wrapper->SetBool("a", true);
  const auto ops = Built();
  ASSERT_EQ(ops.size(), 1u);
  EXPECT_FALSE(animator->GetBool("a"));  // no echo yet
  Echo(ops);
  EXPECT_TRUE(animator->GetBool("a"));  // the caller runs it too
}

TEST_F(NetworkAnimatorTest, PropertyEchoOfTheLocalUserIsIgnoredAndOthersApply) {
  wrapper->speed(2.0f);
  auto ops = Built();
  ASSERT_EQ(ops.size(), 1u);
  // The copy carries 7 where the animator holds 2, so applying the echo by mistake would show.
  Operation own = ops[0];
  own.buffer = Net::System::MakeSharedBytes(
      Net::Serialize::NetConvertFast2::SerializeObject(7.0f)->ToArray());
  Echo({own});
  EXPECT_EQ(animator->speed(), 2.0f);
  Operation other = own;
  // Only the uid differs from the ignored operation, so it alone decides that this one is applied.
  other.uid = 10001;
  Echo({other});
  EXPECT_EQ(animator->speed(), 7.0f);
  wrapper->speed(7.0f);  // cached from the receipt
  EXPECT_TRUE(Built().empty());
}

TEST_F(NetworkAnimatorTest, ReceivedMethodArgumentsAreCached) {
  // The operation is built by hand with no earlier local call, so the cached arguments that
  // suppress the SetBool below can only come from the receipt.
  Operation opt(115, wrapper->netObj()->Identity());
  opt.index1 = wrapper->NetComponentID();
  opt.index2 = 36;
  opt.uid = 0;
  opt.buffer = Net::System::MakeSharedBytes(
      Bytes{0x00, 0x01, 0x24, 0x02, 0x01, 0x00, 0x61, 0x01, 0x06, 0x01});
  Echo({opt});
  EXPECT_TRUE(animator->GetBool("a"));
  wrapper->SetBool("a", true);
  EXPECT_TRUE(Built().empty());
}

TEST_F(NetworkAnimatorTest, CacheDecidesWhatIsSent) {
  const auto asset = std::make_shared<Engine::RuntimeAnimatorController>();
  struct Case {
    const char* name;
    // A plain function pointer, so the lambdas in the table can't capture; the shared asset is
    // passed in as an argument instead.
    void (*calls)(NetworkAnimator&, const std::shared_ptr<Engine::RuntimeAnimatorController>&);
    std::size_t sends;
  } cases[] = {
      {"property at its creation value", [](auto& w, auto&) { w.speed(1.0f); }, 0},
      {"same arguments twice",
       [](auto& w, auto&) {
         w.SetFloat("f", 1.0f);
         w.SetFloat("f", 1.0f);
       },
       1},
      {"always sends again",
       [](auto& w, auto&) {
         w.SetFloat("f", 1.0f);
         w.SetFloat("f", 1.0f, {.always = true});
       },
       2},
      {"last argument list only",
       [](auto& w, auto&) {
         // The cache keeps one argument list per slot, not a history: "b" replaces "a", so the
         // second "a" counts as a change again.
         w.SetBool("a", true);
         w.SetBool("b", true);
         w.SetBool("a", true);
       },
       3},
      {"tiny float change",
       [](auto& w, auto&) {
         // The literal rounds to the next float above 1, and the comparison has no tolerance, so
         // this counts as a change.
         w.SetFloat(1, 1.0f);
         w.SetFloat(1, 1.0000001f);
       },
       2},
      {"NaN float equals NaN",
       [](auto& w, auto&) {
         w.SetFloat(1, kNaN);
         w.SetFloat(1, kNaN);
       },
       1},
      {"NaN in a vec3 never equals",
       [](auto& w, auto&) {
         // A lone NaN float matches itself, but a vec3 holding one does not, so repeating the same
         // call sends again.
         w.SetLookAtPosition({kNaN, 0, 0});
         w.SetLookAtPosition({kNaN, 0, 0});
       },
       2},
      {"NaN in a vec3 property",
       [](auto& w, auto&) {
         w.rootPosition({0, kNaN, 0});
         w.rootPosition({0, kNaN, 0});
       },
       2},
      {"NaN in a quat equals",
       [](auto& w, auto&) {
         // Quaternions differ from vec3 here: one with a NaN component matches itself and the
         // second write is suppressed.
         w.rootRotation({kNaN, 0, 0, 1});
         w.rootRotation({kNaN, 0, 0, 1});
       },
       1},
      {"argument-less methods need always",
       [](auto& w, auto&) {
         // With no arguments nothing can differ from the cache, so neither call sends without
         // always.
         w.InterruptMatchTarget();
         w.Rebind();
       },
       0},
      {"argument-less with always",
       [](auto& w, auto&) { w.InterruptMatchTarget({.always = true}); }, 1},
      {"empty string is an argument",
       [](auto& w, auto&) {
         w.SetTrigger("");
         w.SetTrigger("");
       },
       1},
      {"asset by identity",
       [](auto& w, auto& a) {
         w.runtimeAnimatorController(a);
         w.runtimeAnimatorController(a);
       },
       1},
      {"another asset",
       [](auto& w, auto& a) {
         // The second controller is built the same way but is another object, and identity is what
         // counts.
         w.runtimeAnimatorController(a);
         w.runtimeAnimatorController(std::make_shared<Engine::RuntimeAnimatorController>());
       },
       2},
      {"int and name overloads have their own slots",
       [](auto& w, auto&) {
         w.SetInteger("i", 3);
         w.SetInteger(3, 3);
       },
       2},
  };
  for (const auto& c : cases) {
    // A new wrapper for each case starts from creation values, so no case sees what an earlier one
    // cached.
    auto w = Make<NetworkAnimator, Engine::Animator>();
    c.calls(*w, asset);
    EXPECT_EQ(Built().size(), c.sends) << c.name;
  }
}

TEST_F(NetworkAnimatorTest, NullAssetIsRefusedBeforeAnything) {
  EXPECT_THROW(wrapper->avatar(nullptr), Net::Rt::NullReferenceException);
  EXPECT_TRUE(Built().empty());
}

TEST_F(NetworkAnimatorTest, CallsThatCannotSendLeaveTheCacheForALaterCall) {
  // Without a client, the property still changes locally before the exception, but neither call
  // updates the cache and no series starts. Had the cache kept 3.0, the retry after Connect would
  // match it and the change would never be sent.
  client.reset();
  EXPECT_THROW(wrapper->speed(3.0f), Net::Rt::NullReferenceException);
  EXPECT_EQ(animator->speed(), 3.0f);
  EXPECT_THROW(wrapper->SetBool("a", true, {.executeNumber = 2}), Net::Rt::NullReferenceException);
  EXPECT_EQ(wrapper->EventId(36), 0);
  Connect(kLocalUid);
  wrapper->speed(3.0f);
  wrapper->SetBool("a", true);
  EXPECT_EQ(Built().size(), 2u);
}

TEST_F(NetworkAnimatorTest, SlotsOutsideTheTableChangeNothing) {
  // 0, 19 and 21 are valid field indexes that run nothing on the animator; 189 and -1 lie outside
  // the fields, so Field is not read for them.
  for (int slot : {0, 19, 21, 189, -1}) {
    Operation opt(115, wrapper->netObj()->Identity());
    opt.index1 = wrapper->NetComponentID();
    opt.index2 = slot;
    opt.uid = 10001;
    opt.buffer = Net::System::MakeSharedBytes(
        Net::Serialize::NetConvertFast2::SerializeObject(true)->ToArray());
    // Clears calls recorded earlier, so anything found after Echo was caused by this operation.
    animator->ClearCalls();
    Echo({opt});
    EXPECT_TRUE(animator->calls().empty()) << slot;
    if (slot >= 0 && slot < 189) {
      EXPECT_TRUE(wrapper->Field(slot).IsEmpty()) << slot;
    }
  }
}

TEST_F(NetworkAnimatorTest, AutoCheckSendsOnlyTheChangedProperty) {
  wrapper->OnPropertyAutoCheck();
  // Written straight to the animator, past the wrapper, so only a comparison with the cached value
  // can discover it.
  animator->fireEvents(false);
  wrapper->OnPropertyAutoCheck();
  EXPECT_TRUE(Built().empty());  // off by default
  wrapper->autoCheck = true;
  wrapper->OnPropertyAutoCheck();  // no controller, no avatar: skipped
  const auto ops = Built();
  ASSERT_EQ(ops.size(), 1u);
  EXPECT_EQ(ops[0].index2, 18);
  // The check that sent the change also cached it, so the next one finds no difference.
  wrapper->OnPropertyAutoCheck();
  EXPECT_TRUE(Built().empty());
}

TEST_F(NetworkAnimatorTest, RepeatSeriesTimingReplacementAndEnd) {
  // executeNumber counts repeats on top of the immediate send: one operation now, then three at
  // 500 ms intervals, hence 1, 1, 1, 0 over the four steps.
  wrapper->SetBool("a", true, {.executeNumber = 3, .time = 0.5f});
  EXPECT_EQ(Built().size(), 1u);
  EXPECT_NE(wrapper->EventId(36), 0);
  wrapper->SetBool("b", false);  // sent, but the series keeps its own arguments
  Built();
  std::vector<std::size_t> perStep;
  for (int step = 0; step < 4; ++step) {
    Pass(500);
    const auto ops = Built();
    perStep.push_back(ops.size());
    for (const auto& opt : ops)
      EXPECT_EQ(BodyOf(opt), (Bytes{0x00, 0x01, 0x24, 0x02, 0x01, 0x00, 0x61, 0x01, 0x06, 0x01}));
  }
  EXPECT_EQ(perStep, (std::vector<std::size_t>{1, 1, 1, 0}));
  // Field 37 holds the name argument of slot 36. The call with "b" had replaced it, so reading "a"
  // shows that each repeat writes its own arguments back to the cache.
  EXPECT_TRUE(wrapper->Field(37).Equals(std::string("a")));

  // A later sent call with its own series replaces the running one.
  wrapper->SetInteger("i", 1, {.executeNumber = 5, .time = 0.5f});
  Pass(500);
  wrapper->SetInteger("i", 2, {.executeNumber = 1, .time = 0.5f});
  // These arguments equal the cached ones, so nothing is sent and the options are ignored along
  // with the call.
  wrapper->SetInteger("i", 2, {.executeNumber = 9});  // suppressed: the series stays
  Built();
  // 2000 ms is long enough for the four repeats left in the first series, so a count of one shows
  // that only the replacement ran.
  Pass(2000);
  EXPECT_EQ(Built().size(), 1u);

  // Destroying the wrapper ends its series.
  wrapper->Rebind({.always = true, .executeNumber = 2, .time = 0.5f});
  Built();
  Engine::Object::Destroy(wrapper);
  // Lets the scene carry out the destruction before the scheduler's clock moves again.
  Step();
  Pass(1500);
  EXPECT_TRUE(Built().empty());
}

TEST_F(NetworkAnimatorTest, RepeatWithoutItsClientEndsAndIsLoggedOnce) {
  wrapper->SetTrigger("t", {.executeNumber = 3, .time = 0.5f});
  Built();
  client.reset();
  // All three repeats would fall due in this time, so a single log line shows that the first
  // failure ends the series.
  Pass(2000);
  EXPECT_EQ(logs.CountStartingWith("repeat of slot 48 ended"), 1);
}

class NetworkAnimationTest : public WrapperTest {
 protected:
  void SetUp() override {
    WrapperTest::SetUp();
    wrapper = Make<NetworkAnimation, Engine::Animation>();
    animation = std::static_pointer_cast<Engine::Animation>(engine);
  }
  std::shared_ptr<NetworkAnimation> wrapper;
  std::shared_ptr<Engine::Animation> animation;
};

TEST_F(NetworkAnimationTest, LastSlotIsSentAndAppliedAtItsEcho) {
  // The clip has to exist beforehand, so the count going from 1 to 0 shows when the removal really
  // runs.
  animation->AddClip(std::make_shared<Engine::AnimationClip>(), "walk");
  wrapper->RemoveClip("walk");
  const auto ops = Built();
  ASSERT_EQ(ops.size(), 1u);
  EXPECT_EQ(ops[0].index2, 39);
  EXPECT_EQ(animation->GetClipCount(), 1);
  Echo(ops);
  EXPECT_EQ(animation->GetClipCount(), 0);
  EXPECT_TRUE(wrapper->Field(40).Equals(std::string("walk")));
}

TEST_F(NetworkAnimationTest, ArgumentlessPlayAndOutsideSlots) {
  wrapper->Play();
  EXPECT_TRUE(Built().empty());
  wrapper->playAutomatically(false);
  auto ops = Built();
  ASSERT_EQ(ops.size(), 1u);
  EXPECT_EQ(ops[0].index2, 2);
  Operation outside = ops[0];
  // Slot 39 keeps its argument in field 40, so 41 is past both. The foreign uid set next ensures
  // that the operation isn't skipped merely as the local user's echo.
  outside.index2 = 41;
  outside.uid = 10001;
  animation->ClearCalls();
  Echo({outside});
  EXPECT_TRUE(animation->calls().empty());
}

}  // namespace
}  // namespace ComponentsTest
