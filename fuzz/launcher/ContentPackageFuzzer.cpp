// Content packages come from the resource server: the package reader must
// reject anything malformed without reading out of bounds, and whatever it
// accepts must hand out assets that lie inside the package.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/engine/AssetBundle.h"
#include "platform/runtime/Exceptions.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  VentorEngine::AssetBundle::Limits limits;
  limits.maxPackageBytes = 1 << 20;
  limits.maxAssets = 1024;
  try {
    auto bundle =
        VentorEngine::AssetBundle::Parse(std::vector<std::uint8_t>(data, data + size), limits);
    std::size_t total = 0;
    for (const auto& name : bundle->GetAllAssetNames()) {
      auto asset = bundle->LoadAsset(name);
      if (!asset) __builtin_trap();
      total += asset->bytes().size();
    }
    if (total > size) __builtin_trap();
  } catch (const Net::Rt::SerializationException&) {
  }
  return 0;
}
