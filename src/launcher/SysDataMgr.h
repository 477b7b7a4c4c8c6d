// The launcher's data manager: its event bus keyed by EventName (the game's
// code dispatches the loading and preload events; the version-check form
// listens to the preload ones), the channel configuration, and the server
// clock derived from it.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "launcher/ChannelConfigEntity.h"
#include "launcher/DataMgrBase.h"

namespace Main {
namespace detail {

enum class SysDataMgrEventName : std::uint32_t {
  LoadingSceneUpdate = 0,
  PreloadBegin = 1,
  // Carries the progress as a float from 0 to 1.
  PreloadUpdate = 2,
  PreloadComplete = 3,
};

// The enumerator's name; empty for a value without one.
std::string_view EnumName(SysDataMgrEventName value);

}  // namespace detail

class SysDataMgr : public DataMgrBase<detail::SysDataMgrEventName> {
 public:
  using EventName = detail::SysDataMgrEventName;

  // Makes the channel configuration; when the hub holds settings, their
  // SourceUrl and SourceVersion (if not empty) replace its defaults.
  SysDataMgr();

  std::shared_ptr<ChannelConfigEntity> CurrChannelConfig() const { return currChannelConfig_; }
  void CurrChannelConfig(std::shared_ptr<ChannelConfigEntity> value) {
    currChannelConfig_ = std::move(value);
  }

  // ServerTime of the channel configuration plus the whole seconds of
  // unscaled engine time (truncated); without a configuration the whole
  // seconds alone.
  std::int64_t CurrServerTime() const;

 private:
  std::shared_ptr<ChannelConfigEntity> currChannelConfig_;
};

}  // namespace Main
