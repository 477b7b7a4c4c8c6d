// The channel configuration: channel number, the server clock at start and
// where the resource server's files live. RealSourceUrl() is the base
// address every file of the resource server is fetched under.
//
// Used on the main thread; takes no lock.
#pragma once

#include <cstdint>
#include <string>

class ChannelConfigEntity {
 public:
  // The default resource server: plain HTTP on port 81. Settings may point
  // elsewhere (see ParamsSettings::SourceUrl).
  static constexpr const char* kDefaultSourceUrl = "http://127.0.0.1:81/";
  static constexpr const char* kDefaultSourceVersion = "1.0.0";
  // The platform level of the resource server's layout.
  static constexpr const char* kPlatformName = "Android";

  std::int16_t ChannelId = 146;
  // Server time in seconds at the start of the run; the game's code sets it.
  std::int64_t ServerTime = 0;
  std::string SourceVersion = kDefaultSourceVersion;
  std::string SourceUrl = kDefaultSourceUrl;

  // "{SourceUrl}{SourceVersion}/Android/", built on the first read and then
  // cached: later changes of SourceUrl or SourceVersion do not show until
  // the cache is emptied.
  const std::string& RealSourceUrl();

 private:
  std::string m_RealSourceUrl;
};
