#include "launcher/SysDataMgr.h"

#include <cmath>

#include "launcher/MainEntry.h"
#include "platform/engine/Time.h"

namespace Main {
namespace detail {

std::string_view EnumName(SysDataMgrEventName value) {
  switch (value) {
    case SysDataMgrEventName::LoadingSceneUpdate:
      return "LoadingSceneUpdate";
    case SysDataMgrEventName::PreloadBegin:
      return "PreloadBegin";
    case SysDataMgrEventName::PreloadUpdate:
      return "PreloadUpdate";
    case SysDataMgrEventName::PreloadComplete:
      return "PreloadComplete";
  }
  return {};
}

}  // namespace detail

SysDataMgr::SysDataMgr() : currChannelConfig_(std::make_shared<ChannelConfigEntity>()) {
  if (const auto settings = MainEntry::ParamsSettings()) {
    if (!settings->SourceUrl.empty()) currChannelConfig_->SourceUrl = settings->SourceUrl;
    if (!settings->SourceVersion.empty())
      currChannelConfig_->SourceVersion = settings->SourceVersion;
  }
}

std::int64_t SysDataMgr::CurrServerTime() const {
  const double seconds = std::trunc(VentorEngine::Time::unscaledTimeAsDouble());
  // Clamped: a conversion of an out-of-range double is undefined.
  const auto whole = seconds >= 9.2e18 ? INT64_MAX
                     : seconds > 0     ? static_cast<std::int64_t>(seconds)
                                       : std::int64_t{0};
  if (!currChannelConfig_) return whole;
  return static_cast<std::int64_t>(static_cast<std::uint64_t>(currChannelConfig_->ServerTime) +
                                   static_cast<std::uint64_t>(whole));
}

}  // namespace Main
