/*
 * Checks the launcher's data manager: its event hub, its server clock and the channel
 * configuration it creates, along with the reset of a parameter record. The manager reads state
 * shared by the whole process, namely the engine clock and the settings in the current MainEntry
 * context. The fixture therefore swaps the context and resets the clock around each of its tests,
 * so that nothing carries over.
 */
#include "launcher/SysDataMgr.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "launcher/BaseParams.h"
#include "launcher/ChannelConfigEntity.h"
#include "launcher/MainEntry.h"
#include "platform/engine/Time.h"

namespace {

using Main::SysDataMgr;
using Event = Main::SysDataMgr::EventName;

// Each test gets a fresh launcher and a clock at zero.
class SysDataMgrTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // SetContext hands back the context it replaces. It is held here and put back in TearDown, so
    // code that runs later finds the one it had.
    previous_ = Main::MainEntry::SetContext(nullptr);
    VentorEngine::Time::Reset();
  }
  void TearDown() override {
    VentorEngine::Time::Reset();
    Main::MainEntry::SetContext(previous_);
  }
  std::shared_ptr<Main::MainEntryContext> previous_;
};

TEST_F(SysDataMgrTest, EventNamesMeetUnderTheirText) {
  SysDataMgr data;
  float progress = -1;
  int begins = 0;
  data.AddEventListener(Event::PreloadUpdate,
                        [&](const Net::Rt::Object& d) { progress = d.As<float>(); });
  data.CommonEvent.AddEventListener("PreloadBegin", [&](const Net::Rt::Object&) { ++begins; });
  data.Dispatch(Event::PreloadUpdate, 0.456f);
  // The listener was added by enum value and the event is sent by text. Progress moves from 0.456
  // to 1, which shows that both ways lead to one listener list.
  data.CommonEvent.Dispatch("PreloadUpdate", 1.0f);
  EXPECT_FLOAT_EQ(progress, 1.0f);
  data.Dispatch(Event::PreloadBegin);
  EXPECT_EQ(begins, 1);
  EXPECT_EQ(SysDataMgr::KeyText(Event::LoadingSceneUpdate), "LoadingSceneUpdate");
  EXPECT_EQ(SysDataMgr::KeyText(Event::PreloadComplete), "PreloadComplete");
  // A value without a name turns into its number as text, so it still gives a usable key.
  EXPECT_EQ(SysDataMgr::KeyText(static_cast<Event>(7)), "7");
}

TEST_F(SysDataMgrTest, ServerTimeAddsWholeUnscaledSeconds) {
  SysDataMgr data;
  data.CurrChannelConfig()->ServerTime = 1000;
  VentorEngine::Time::timeScale(0.5f);  // game time runs slower; unscaled does not
  VentorEngine::Time::Step(1.5);
  VentorEngine::Time::Step(1.4);
  // 1.5 + 1.4 = 2.9 seconds, cut to 2 and added to 1000. Time scaled by 0.5 would be 1.45 seconds
  // and give 1001. Without a configuration only the 2 seconds remain.
  EXPECT_EQ(data.CurrServerTime(), 1002);
  data.CurrChannelConfig(nullptr);
  EXPECT_EQ(data.CurrServerTime(), 2);
}

TEST_F(SysDataMgrTest, ChannelConfigurationDefaultsAndCachedAddress) {
  SysDataMgr data;
  const auto config = data.CurrChannelConfig();
  EXPECT_EQ(config->ChannelId, 146);
  EXPECT_EQ(config->ServerTime, 0);
  // This first call builds and stores the address, so it has to come before the fields are changed
  // below.
  EXPECT_EQ(config->RealSourceUrl(),
            std::string(ChannelConfigEntity::kDefaultSourceUrl) + "1.0.0/Android/");
  // Built once: later changes do not show until the cache is rebuilt.
  config->SourceUrl = "http://other:81/";
  config->SourceVersion = "2.0.0";
  EXPECT_EQ(config->RealSourceUrl(), "http://127.0.0.1:81/1.0.0/Android/");
  ChannelConfigEntity fresh;
  fresh.SourceUrl = "http://other:81/";
  fresh.SourceVersion = "2.0.0";
  EXPECT_EQ(fresh.RealSourceUrl(), "http://other:81/2.0.0/Android/");
}

TEST_F(SysDataMgrTest, SettingsInTheHubPointTheChannelAtTheirServer) {
  auto settings = std::make_shared<ParamsSettings>(ParamsSettings::Default());
  settings->SourceUrl = "http://127.0.0.1:9000/";
  settings->SourceVersion = "3.1.4";
  Main::MainEntry::ParamsSettings(settings);
  // A new manager is made for each check because the settings are taken over when its
  // configuration is created.
  EXPECT_EQ(SysDataMgr().CurrChannelConfig()->RealSourceUrl(),
            "http://127.0.0.1:9000/3.1.4/Android/");
  settings->SourceUrl.clear();  // empty keeps the default
  EXPECT_EQ(SysDataMgr().CurrChannelConfig()->SourceUrl, ChannelConfigEntity::kDefaultSourceUrl);
}

TEST(BaseParamsTest, ResetClearsEveryField) {
  BaseParams p;
  // Fields of each kind get values other than their defaults first; otherwise a Reset that did
  // nothing would pass.
  p.IntParam1 = 1;
  p.IntParam5 = 5;
  p.ULongParam2 = 7;
  p.FloatParam3 = 2.5f;
  p.StringParam4 = "x";
  p.Vector3Param1 = VentorEngine::Vector3(1, 2, 3);
  p.Reset();
  EXPECT_EQ(p.IntParam1, 0);
  EXPECT_EQ(p.IntParam5, 0);
  EXPECT_EQ(p.ULongParam2, 0u);
  EXPECT_EQ(p.FloatParam3, 0.0f);
  EXPECT_EQ(p.StringParam4, "");
  EXPECT_EQ(p.Vector3Param1.x, 0.0f);
  EXPECT_EQ(p.Vector3Param1.z, 0.0f);
}

}  // namespace
