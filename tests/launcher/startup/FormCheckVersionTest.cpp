#include "launcher/FormCheckVersion.h"

#include <gtest/gtest.h>

#include "launcher/BaseParams.h"
#include "launcher/MainEntry.h"
#include "launcher/ResourceManager.h"
#include "launcher/SysDataMgr.h"

namespace {

using Main::MainEntry;
using EventName = Main::SysDataMgr::EventName;

class FormCheckVersionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MainEntry::SetContext(nullptr);
    MainEntry::ResourceManager(std::make_shared<Main::ResourceManager>());
    MainEntry::Data(std::make_shared<Main::SysDataMgr>());
  }
  void TearDown() override { MainEntry::SetContext(nullptr); }

  static void Progress(int finished, int total) {
    BaseParams p;
    p.IntParam1 = finished;
    p.IntParam2 = total;
    MainEntry::ResourceManager()->CheckVersionDownloadUpdate.Invoke(&p);
  }
};

TEST_F(FormCheckVersionTest, ShowsBatchAndPreloadProgress) {
  FormCheckVersion form;
  form.Start();
  Progress(1, 4);
  EXPECT_EQ(form.txtTip.text, "正在下载1/4");
  EXPECT_FLOAT_EQ(form.scrollbar.size, 0.25f);
  Progress(0, 0);  // never sent by a batch: no NaN on the bar
  EXPECT_EQ(form.txtTip.text, "正在下载0/0");
  EXPECT_EQ(form.scrollbar.size, 0.0f);

  struct Case {
    float progress;
    const char* text;
  };
  const Case cases[] = {{0.456f, "正在加载资源46%"},
                        {0.0f, "正在加载资源0%"},
                        {0.995f, "正在加载资源100%"},
                        {1.0f, "正在加载资源100%"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.progress);
    MainEntry::Data()->Dispatch(EventName::PreloadUpdate, Net::Rt::Object(c.progress));
    EXPECT_EQ(form.txtTip.text, c.text);
    EXPECT_EQ(form.scrollbar.size, c.progress);
  }
}

TEST_F(FormCheckVersionTest, PreloadCompleteEndsTheFormAndItsHandlers) {
  FormCheckVersion form;
  form.Start();
  EXPECT_EQ(MainEntry::ResourceManager()->CheckVersionDownloadUpdate.Count(), 1);
  MainEntry::Data()->Dispatch(EventName::PreloadComplete);
  EXPECT_TRUE(form.destroyed());
  EXPECT_EQ(MainEntry::ResourceManager()->CheckVersionDownloadUpdate.Count(), 0);
  Progress(2, 2);
  MainEntry::Data()->Dispatch(EventName::PreloadUpdate, Net::Rt::Object(0.5f));
  EXPECT_EQ(form.txtTip.text, "");
}

TEST_F(FormCheckVersionTest, DestroyedFormLeavesNoHandlerBehind) {
  {
    FormCheckVersion form;
    form.Start();
  }
  EXPECT_EQ(MainEntry::ResourceManager()->CheckVersionBeginDownload.Count(), 0);
  // A dispatch after the form went must not reach it.
  MainEntry::Data()->Dispatch(EventName::PreloadUpdate, Net::Rt::Object(0.5f));
  Progress(1, 2);
}

}  // namespace
