#include "components/LogModeBinding.h"

#include <string>

#include "core/log/NDebug.h"
#include "platform/engine/Debug.h"

namespace Net::Component {

namespace {

using Event::NDebug;

// Plain functions, so that removal finds the same sinks again.
void ToInformation(const std::string& text) { VentorEngine::Debug::Log(text); }
void ToWarning(const std::string& text) { VentorEngine::Debug::LogWarning(text); }
void ToError(const std::string& text) { VentorEngine::Debug::LogError(text); }

struct Sinks {
  NDebug::LogAction log, warning, error;
};

// Row of the mode table; `all` marks the one-sink form.
bool SinksOf(LogMode mode, Sinks& sinks, bool& all) {
  const NDebug::LogAction info(&ToInformation), warn(&ToWarning), error(&ToError);
  all = false;
  switch (mode) {
    case LogMode::Default:
      sinks = {info, warn, error};
      return true;
    case LogMode::LogAll:
      sinks = {info, nullptr, nullptr};
      all = true;
      return true;
    case LogMode::LogAndWarning:
      sinks = {info, info, error};
      return true;
    case LogMode::WarnAndError:
      sinks = {info, error, error};
      return true;
    case LogMode::OnlyError:
      sinks = {nullptr, nullptr, error};
      return true;
    case LogMode::OnlyWarnAndError:
      sinks = {nullptr, error, error};
      return true;
    default:
      return false;
  }
}

}  // namespace

void LogModeBinding::Bind(LogMode mode) {
  Sinks s;
  bool all = false;
  if (!SinksOf(mode, s, all)) return;
  if (all)
    NDebug::BindLogAll(s.log);
  else
    NDebug::BindLogAll(s.log, s.warning, s.error);
}

void LogModeBinding::Remove(LogMode mode) {
  Sinks s;
  bool all = false;
  if (!SinksOf(mode, s, all)) return;
  if (all)
    NDebug::RemoveLogAll(s.log);
  else
    NDebug::RemoveLogAll(s.log, s.warning, s.error);
}

}  // namespace Net::Component
