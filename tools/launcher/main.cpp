// launcher: the launcher's main job on this host. It starts the headless
// engine, creates the launcher's main component with the settings file
// (whose SourceUrl names the resource server), and runs frames until the
// hot-update step has made the game's entry object or has stopped.
//
//   launcher [--settings FILE] [--persistent DIR] [--streaming DIR]
//            [--grade low|middle|high] [--timeout SECONDS]
//
// Defaults: the settings file "ParamsSettings.json" under the packaged data
// path (built-in settings when it is not there; a file named by --settings
// must exist), the paths of the engine host (NET_PERSISTENT_DATA_PATH,
// NET_STREAMING_ASSETS_PATH), grade low, a 120-second limit. The launcher's
// log goes to standard error; a summary goes to standard output, ending
// with what is installed and whether the game started or why not. Exit
// status 0 when the game started, 1 when the flow stopped, timed out or the
// settings could not be read, 2 on bad usage.
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>

#include "launcher/FormCheckVersion.h"
#include "launcher/HotfixManager.h"
#include "launcher/MainEntry.h"
#include "launcher/MainEntryComponent.h"
#include "launcher/ParamsSettings.h"
#include "launcher/QuenzaConstDefine.h"
#include "launcher/ResourceManager.h"
#include "platform/engine/Application.h"
#include "platform/engine/EngineHost.h"
#include "platform/engine/PlayerLoop.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Time.h"
#include "platform/engine/WebRequestPump.h"
#include "platform/runtime/Exceptions.h"

namespace {

constexpr const char* kUsage =
    "usage: launcher [--settings FILE] [--persistent DIR] [--streaming DIR]\n"
    "                [--grade low|middle|high] [--timeout SECONDS]\n";

int Usage() {
  std::cerr << kUsage;
  return 2;
}

bool ParseGrade(const std::string& text, ParamsSettings::DeviceGrade& grade) {
  if (text == "low")
    grade = ParamsSettings::DeviceGrade::Low;
  else if (text == "middle")
    grade = ParamsSettings::DeviceGrade::Middle;
  else if (text == "high")
    grade = ParamsSettings::DeviceGrade::High;
  else
    return false;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::string settingsPath;
  auto grade = ParamsSettings::DeviceGrade::Low;
  double timeoutSeconds = 120;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::cout << kUsage
                << "Brings the game up to date from the resource server named by the settings\n"
                   "file's SourceUrl, then starts it. Exit status 0 when the game started.\n";
      return 0;
    }
    if (i + 1 >= argc) return Usage();
    const std::string value = argv[++i];
    if (arg == "--settings") {
      settingsPath = value;
    } else if (arg == "--persistent") {
      VentorEngine::Application::SetPersistentDataPath(value);
    } else if (arg == "--streaming") {
      VentorEngine::Application::SetStreamingAssetsPath(value);
    } else if (arg == "--grade") {
      if (!ParseGrade(value, grade)) return Usage();
    } else if (arg == "--timeout") {
      timeoutSeconds = std::atof(value.c_str());
      if (timeoutSeconds <= 0) return Usage();
    } else {
      return Usage();
    }
  }

  std::shared_ptr<ParamsSettings> settings;
  try {
    // A file asked for by name must be there: falling back to the built-in
    // settings would only fail later, against a server nobody named.
    settings = settingsPath.empty() ? ParamsSettings::Load(ParamsSettings::DefaultFilePath())
                                    : ParamsSettings::Load(settingsPath, /*required=*/true);
  } catch (const std::exception& e) {
    std::cerr << "launcher: " << e.what() << std::endl;
    return 1;
  }
  std::cout << "launcher: resource server " << settings->SourceUrl << " version "
            << settings->SourceVersion << "\n"
            << "launcher: writable data in " << VentorEngine::Application::persistentDataPath()
            << std::endl;

  VentorEngine::EngineHost::Start();
  auto entry = std::make_unique<Main::MainEntryComponent>(settings, grade);
  entry->Awake();
  FormCheckVersion form;
  form.Start();

  using Clock = std::chrono::steady_clock;
  const auto begin = Clock::now();
  auto last = begin;
  std::string shown;
  auto hotfix = Main::MainEntry::Hotfix();
  const auto finished = [&] {
    const auto state = hotfix->CurrentState();
    return state == Main::HotfixManager::State::Started ||
           state == Main::HotfixManager::State::Failed;
  };
  bool timedOut = false;
  while (!finished()) {
    // Sleep until the network has something, at most one 60 Hz frame.
    VentorEngine::WebRequestPump::Poll(16);
    const auto now = Clock::now();
    VentorEngine::Time::Step(std::chrono::duration<double>(now - last).count());
    last = now;
    VentorEngine::PlayerLoop::RunFrame();
    entry->Update();
    if (form.txtTip.text != shown) {
      shown = form.txtTip.text;
      std::cout << "launcher: " << shown << std::endl;
    }
    if (std::chrono::duration<double>(now - begin).count() > timeoutSeconds) {
      timedOut = true;
      break;
    }
  }
  entry->OnApplicationQuit();

  const bool started = hotfix->CurrentState() == Main::HotfixManager::State::Started;
  const auto resources = Main::MainEntry::ResourceManager();
  // What is installed is what the stored version says, whether or not this
  // run got as far as reading it.
  const std::string installed =
      VentorEngine::PlayerPrefs::GetString(Main::QuenzaConstDefine::ResourceVersion);
  const std::string server = resources->CDNVersion();
  std::cout << "launcher: "
            << (installed.empty() ? std::string("no resource version installed")
                                  : "installed resource version " + installed)
            << (server.empty() ? std::string(" (the server's version is not known)")
                               : " (server " + server + ")")
            << "\n";
  if (started) {
    std::cout << "launcher: game started, entry object " << hotfix->GameEntry()->name()
              << std::endl;
  } else if (timedOut) {
    std::cout << "launcher: start-up stopped: no result within " << timeoutSeconds << " seconds"
              << std::endl;
  } else {
    std::cout << "launcher: start-up stopped: " << hotfix->FailureReason() << std::endl;
  }
  form.OnDestroy();
  entry.reset();
  return started ? 0 : 1;
}
