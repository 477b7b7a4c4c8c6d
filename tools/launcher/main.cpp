// launcher: the launcher's main job on this host. It starts the headless
// engine, creates the launcher's main component with the settings file
// (whose SourceUrl names the resource server), and runs frames until the
// hot-update step has made the game's entry object or has stopped.
//
//   launcher [--settings FILE] [--persistent DIR] [--streaming DIR]
//            [--grade low|middle|high] [--timeout SECONDS]
//
// Defaults: the settings file "ParamsSettings.json" under the packaged data
// path, the paths of the engine host (NET_PERSISTENT_DATA_PATH,
// NET_STREAMING_ASSETS_PATH), grade low, a 120-second limit. The launcher's
// log goes to standard error; a summary goes to standard output. Exit
// status 0 when the game started, 1 when the flow stopped or timed out, 2
// on bad usage.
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
#include "launcher/ResourceManager.h"
#include "platform/engine/Application.h"
#include "platform/engine/EngineHost.h"
#include "platform/engine/PlayerLoop.h"
#include "platform/engine/Time.h"
#include "platform/engine/WebRequestPump.h"
#include "platform/runtime/Exceptions.h"

namespace {

int Usage() {
  std::cerr << "usage: launcher [--settings FILE] [--persistent DIR] [--streaming DIR]\n"
               "                [--grade low|middle|high] [--timeout SECONDS]\n";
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
    settings = ParamsSettings::Load(settingsPath.empty() ? ParamsSettings::DefaultFilePath()
                                                         : settingsPath);
  } catch (const std::exception& e) {
    std::cerr << "launcher: " << Net::Rt::Describe(e) << std::endl;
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
  std::cout << "launcher: resource version " << resources->LocalAssetsVersion() << " (server "
            << resources->CDNVersion() << ")\n";
  if (started) {
    std::cout << "launcher: game started, entry object " << hotfix->GameEntry()->name()
              << std::endl;
  } else {
    std::cout << "launcher: " << (timedOut ? "timed out" : "start-up stopped") << std::endl;
  }
  form.OnDestroy();
  entry.reset();
  return started ? 0 : 1;
}
