#include "platform/runtime/TimeSpan.h"

namespace Net::Rt {
std::string TimeSpan::ToString(std::string_view) const { return std::to_string(Ticks); }
}  // namespace Net::Rt
