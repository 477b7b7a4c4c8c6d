#include "launcher/FormCheckVersion.h"

#include "launcher/BaseParams.h"
#include "launcher/MainEntry.h"
#include "launcher/ResourceManager.h"
#include "launcher/SysDataMgr.h"
#include "platform/runtime/Format.h"

namespace {

using Main::CommonEvent;
using EventName = Main::SysDataMgr::EventName;

}  // namespace

FormCheckVersion::~FormCheckVersion() { OnDestroy(); }

void FormCheckVersion::Start() {
  if (subscribed_) return;
  subscribed_ = true;
  if (auto resources = Main::MainEntry::ResourceManager()) {
    beginToken_ =
        resources->CheckVersionBeginDownload.Add([this] { OnCheckVersionBeginDownload(); });
    updateToken_ = resources->CheckVersionDownloadUpdate.Add(
        [this](BaseParams* p) { OnCheckVersionDownloadUpdate(p); });
    completeToken_ =
        resources->CheckVersionDownloadComplete.Add([this] { OnCheckVersionDownloadComplete(); });
  }
  if (auto data = Main::MainEntry::Data()) {
    data->AddEventListener(EventName::PreloadBegin, CommonEvent::OnActionHandler::Bind(
                                                        this, &FormCheckVersion::OnPreloadBegin));
    data->AddEventListener(EventName::PreloadUpdate, CommonEvent::OnActionHandler::Bind(
                                                         this, &FormCheckVersion::OnPreloadUpdate));
    data->AddEventListener(
        EventName::PreloadComplete,
        CommonEvent::OnActionHandler::Bind(this, &FormCheckVersion::OnPreloadComplete));
  }
}

void FormCheckVersion::OnDestroy() {
  if (!subscribed_) return;
  subscribed_ = false;
  if (auto resources = Main::MainEntry::ResourceManager()) {
    resources->CheckVersionBeginDownload.Remove(beginToken_);
    resources->CheckVersionDownloadUpdate.Remove(updateToken_);
    resources->CheckVersionDownloadComplete.Remove(completeToken_);
  }
  if (auto data = Main::MainEntry::Data()) {
    data->RemoveEventListener(
        EventName::PreloadBegin,
        CommonEvent::OnActionHandler::Bind(this, &FormCheckVersion::OnPreloadBegin));
    data->RemoveEventListener(
        EventName::PreloadUpdate,
        CommonEvent::OnActionHandler::Bind(this, &FormCheckVersion::OnPreloadUpdate));
    data->RemoveEventListener(
        EventName::PreloadComplete,
        CommonEvent::OnActionHandler::Bind(this, &FormCheckVersion::OnPreloadComplete));
  }
}

void FormCheckVersion::OnCheckVersionDownloadUpdate(BaseParams* params) {
  if (!params) return;
  txtTip.text = Net::Rt::FormatNoThrow("正在下载{0}/{1}", params->IntParam1, params->IntParam2);
  // A batch never reports a total of 0; should one come, show no progress
  // rather than a NaN bar.
  scrollbar.size = params->IntParam2 == 0 ? 0.0f
                                          : static_cast<float>(params->IntParam1) /
                                                static_cast<float>(params->IntParam2);
}

void FormCheckVersion::OnPreloadUpdate(const Net::Rt::Object& userData) {
  const float progress = userData.As<float>();
  txtTip.text = Net::Rt::FormatNoThrow("正在加载资源{0:f0}%", progress * 100);
  scrollbar.size = progress;
}

void FormCheckVersion::OnPreloadComplete(const Net::Rt::Object&) {
  // The form's scene object goes away, and with it the form's handlers.
  destroyed_ = true;
  OnDestroy();
}
