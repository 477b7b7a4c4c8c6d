#include "platform/runtime/DateTime.h"

namespace Net::Rt {
std::string DateTime::ToString(std::string_view) const { return std::to_string(Ticks); }
}  // namespace Net::Rt
