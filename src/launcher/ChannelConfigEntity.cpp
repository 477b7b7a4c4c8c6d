#include "launcher/ChannelConfigEntity.h"

#include "platform/runtime/Format.h"

const std::string& ChannelConfigEntity::RealSourceUrl() {
  if (m_RealSourceUrl.empty())
    m_RealSourceUrl = Net::Rt::Format("{0}{1}/{2}/", SourceUrl, SourceVersion, kPlatformName);
  return m_RealSourceUrl;
}
