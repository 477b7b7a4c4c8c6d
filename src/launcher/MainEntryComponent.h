// The launcher's main component: the MainEntry that the engine creates in
// the first scene, with the two values set on it in the editor (the
// settings and the device grade). Awake is the start-up step: it keeps the
// screen on, reads the grade settings, creates the launcher's managers in
// their fixed order and starts the version check, whose end starts the
// hot-update step. Update is the per-frame step, OnApplicationQuit the quit
// step. The launcher's routines that resume over frames run on it.
//
// The host calls the engine callbacks on the main thread: Awake once, then
// per frame the player loop (which advances web requests and routines) and
// Update.
#pragma once

#include <memory>

#include "launcher/MainEntry.h"
#include "launcher/ParamsSettings.h"
#include "platform/engine/Routine.h"
#include "platform/engine/RoutineRunner.h"

namespace Main {

class MainEntryComponent final : public MainEntry {
 public:
  MainEntryComponent(std::shared_ptr<::ParamsSettings> settings,
                     ::ParamsSettings::DeviceGrade grade);
  // Stops the component's routines; MainEntry::Instance() no longer points
  // at it.
  ~MainEntryComponent() override;

  // Editor values.
  std::shared_ptr<::ParamsSettings> m_ParamsSettings;
  ::ParamsSettings::DeviceGrade m_CurrDeviceGrade;

  void Awake();
  // DownloadManager::OnUpdate. (The player loop steps the component's
  // routines.)
  void Update();
  void OnApplicationQuit();

  VentorEngine::RoutineRunner::Handle StartCoroutine(VentorEngine::Routine routine);
  void StopCoroutine(VentorEngine::RoutineRunner::Handle handle);
  int RunningCoroutines() const { return routines_.Count(); }

  // The component MainEntry::Instance() points at, or null.
  static MainEntryComponent* Current();

 private:
  VentorEngine::RoutineRunner routines_;
};

}  // namespace Main
