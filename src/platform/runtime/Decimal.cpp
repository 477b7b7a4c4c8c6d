#include "platform/runtime/Decimal.h"

namespace Net::Rt {
bool Decimal::operator==(const Decimal& o) const {
  return flags == o.flags && hi == o.hi && lo == o.lo && mid == o.mid;
}
std::int32_t Decimal::GetHashCode() const { return hi ^ lo ^ mid ^ flags; }
std::string Decimal::ToString(std::string_view) const { return std::to_string(lo); }
}  // namespace Net::Rt
