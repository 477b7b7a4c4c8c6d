#include "launcher/StreamingAssetsManager.h"

#include <filesystem>

#include "launcher/MainEntryComponent.h"
#include "launcher/internal/UrlPath.h"
#include "platform/engine/Application.h"
#include "platform/engine/AssetBundle.h"
#include "platform/engine/VentorWebRequest.h"
#include "platform/engine/WaitUntil.h"
#include "platform/runtime/Exceptions.h"

namespace Main {
namespace {

using VentorEngine::VentorWebRequest;

// "file://" and the absolute path, percent-encoded so that any file name
// (blanks, '#', '%', non-ASCII) stays one path for the URL parser.
std::string FileUri(const std::filesystem::path& path) {
  return "file://" +
         detail::EscapeUrlPath(std::filesystem::absolute(path).lexically_normal().string());
}

VentorEngine::Routine ReadRoutine(std::string uri,
                                  StreamingAssetsManager::ReadComplete onComplete) {
  // The request is released on every way out of the routine, an error
  // raised by the completion included.
  std::unique_ptr<VentorWebRequest> request = VentorWebRequest::Get(std::move(uri));
  request->SendWebRequest();
  VentorWebRequest* pending = request.get();
  co_yield VentorEngine::WaitUntil([pending] { return pending->isDone(); });
  if (request->result() == VentorWebRequest::Result::Success) {
    std::vector<std::uint8_t> bytes = request->data();
    request.reset();
    if (onComplete) onComplete(&bytes);
  } else {
    request.reset();
    if (onComplete) onComplete(nullptr);
  }
}

}  // namespace

void StreamingAssetsManager::ReadAssetBundleAsync(const std::string& fileName,
                                                  ReadComplete onComplete) const {
  MainEntryComponent* component = MainEntryComponent::Current();
  if (!component) throw Net::Rt::InvalidOperationException("the launcher component is not running");
  const std::filesystem::path path =
      std::filesystem::path(VentorEngine::Application::streamingAssetsPath()) /
      (fileName + "AssetBundle");
  component->StartCoroutine(ReadRoutine(FileUri(path), std::move(onComplete)));
}

std::shared_ptr<VentorEngine::AssetBundle> StreamingAssetsManager::ReadAssetBundle(
    const std::string& path) const {
  return VentorEngine::AssetBundle::LoadFromFile(path);
}

}  // namespace Main
