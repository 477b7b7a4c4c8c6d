/*
 * Fills the hub at start-up and then passes the engine's callbacks on to the download manager it
 * put there. Awake has to run before the other callbacks have any effect, since the constructor
 * only stores the editor values and registers nothing. The managers are owned through the hub's
 * context, while the routines belong to this component and stop with it.
 */
#include "launcher/MainEntryComponent.h"

#include "launcher/ClassObjectPool.h"
#include "launcher/DownloadManager.h"
#include "launcher/HotfixManager.h"
#include "launcher/QuenzaConstDefine.h"
#include "launcher/ResourceManager.h"
#include "launcher/SysDataMgr.h"
#include "platform/engine/Application.h"
#include "platform/engine/Screen.h"

namespace Main {

MainEntryComponent::MainEntryComponent(std::shared_ptr<::ParamsSettings> settings,
                                       ::ParamsSettings::DeviceGrade grade)
    : m_ParamsSettings(std::move(settings)), m_CurrDeviceGrade(grade) {}

MainEntryComponent::~MainEntryComponent() {
  routines_.StopAllCoroutines();
  // Cleared only if it still points here, so destroying an old component does not unregister a
  // newer one whose Awake has already run.
  if (MainEntry::Instance() == this) MainEntry::Instance(nullptr);
}

MainEntryComponent* MainEntryComponent::Current() {
  // The cast also gives null when the instance is unset or is a MainEntry of another type.
  return dynamic_cast<MainEntryComponent*>(MainEntry::Instance());
}

void MainEntryComponent::Awake() {
  MainEntry::Instance(this);
  VentorEngine::Screen::sleepTimeout(VentorEngine::Screen::SleepTimeout::NeverSleep);
  MainEntry::CurrDeviceGrade(m_CurrDeviceGrade);
  // The hub gets default settings when none were set in the editor, so the pointer read back below
  // is not null; m_ParamsSettings itself stays null.
  MainEntry::ParamsSettings(m_ParamsSettings
                                ? m_ParamsSettings
                                : std::make_shared<::ParamsSettings>(::ParamsSettings::Default()));
  const auto settings = MainEntry::ParamsSettings();
  MainEntry::HttpRetry(
      settings->GetGradeParamData(QuenzaConstDefine::Http_Retry, m_CurrDeviceGrade));
  MainEntry::HttpRetryInterval(
      settings->GetGradeParamData(QuenzaConstDefine::Http_RetryInterval, m_CurrDeviceGrade));

  // All five are in the hub before the first Init runs, so start-up code that looks up another
  // manager finds it.
  MainEntry::Download(std::make_shared<DownloadManager>());
  MainEntry::ResourceManager(std::make_shared<Main::ResourceManager>());
  MainEntry::ClassObjectPool(std::make_shared<Main::ClassObjectPool>());
  MainEntry::Data(std::make_shared<SysDataMgr>());
  MainEntry::Hotfix(std::make_shared<HotfixManager>());

  MainEntry::Download()->Init();
  // Set before the hotfix manager's Init, so the resource manager already has its folder by then.
  MainEntry::ResourceManager()->LocalFilePath(VentorEngine::Application::persistentDataPath());
  MainEntry::Hotfix()->Init();
}

void MainEntryComponent::Update() {
  // Null until Awake has run. The local copy keeps the manager alive for the whole call, even if
  // the hub's pointer is replaced during it.
  if (auto download = MainEntry::Download()) download->OnUpdate();
}

void MainEntryComponent::OnApplicationQuit() {
  // The hub keeps its pointer, so Download() still returns the disposed manager afterwards.
  if (auto download = MainEntry::Download()) download->Dispose();
}

VentorEngine::RoutineRunner::Handle MainEntryComponent::StartCoroutine(
    VentorEngine::Routine routine) {
  return routines_.StartCoroutine(std::move(routine));
}

void MainEntryComponent::StopCoroutine(VentorEngine::RoutineRunner::Handle handle) {
  routines_.StopCoroutine(handle);
}

}  // namespace Main
