// Read-only access to the packaged data area for the version check: a
// packaged file is fetched by an engine web request on its file URI from a
// routine on the launcher component. Holds no state. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace VentorEngine {
class AssetBundle;
}

namespace Main {

class StreamingAssetsManager {
 public:
  // Receives the file's bytes, or null when the request did not succeed.
  using ReadComplete = std::function<void(const std::vector<std::uint8_t>* bytes)>;

  // Reads "{packaged}/{fileName}AssetBundle" (the name with "AssetBundle"
  // appended, no separator) over frames on MainEntry::Instance and calls
  // `onComplete` once with the result; the request is released in every
  // case.
  void ReadAssetBundleAsync(const std::string& fileName, ReadComplete onComplete) const;
  // Loads a content package from a file path (null when it does not load).
  std::shared_ptr<VentorEngine::AssetBundle> ReadAssetBundle(const std::string& path) const;
};

}  // namespace Main
