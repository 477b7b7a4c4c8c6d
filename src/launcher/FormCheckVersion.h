// The version-check progress form: a tip text and a progress bar fed by the
// resource manager's download events and by the game's preload events. It
// subscribes when the engine starts it and unsubscribes when the engine
// destroys it; the game's PreloadComplete ends it.
//
// Main thread only (the events it listens to are raised there).
#pragma once

#include <cstdint>

#include "launcher/CommonEvent.h"
#include "platform/runtime/Object.h"

class BaseParams;

class FormCheckVersion {
 public:
  // The engine's text label and scroll bar, as far as the form uses them.
  struct Text {
    std::string text;
  };
  struct Scrollbar {
    // Size of the handle, 0 to 1: the progress shown.
    float size = 0;
  };

  FormCheckVersion() = default;
  ~FormCheckVersion();
  FormCheckVersion(const FormCheckVersion&) = delete;
  FormCheckVersion& operator=(const FormCheckVersion&) = delete;

  Text txtTip;
  Scrollbar scrollbar;

  // Engine callbacks: before the first frame, and at destruction (also run
  // by the destructor when the engine did not).
  void Start();
  void OnDestroy();
  // Whether PreloadComplete destroyed the form's object.
  bool destroyed() const { return destroyed_; }

  void OnCheckVersionBeginDownload() {}
  // "正在下载{0}/{1}" with packages finished and in the batch; the bar at
  // finished / total.
  void OnCheckVersionDownloadUpdate(BaseParams* params);
  void OnCheckVersionDownloadComplete() {}
  void OnPreloadBegin(const Net::Rt::Object&) {}
  // "正在加载资源{0:f0}%" with the boxed float progress times 100.
  void OnPreloadUpdate(const Net::Rt::Object& userData);
  void OnPreloadComplete(const Net::Rt::Object& userData);

 private:
  bool subscribed_ = false;
  bool destroyed_ = false;
  std::uint64_t beginToken_ = 0, updateToken_ = 0, completeToken_ = 0;
};
