/*
 * Builds the session bodies by writing fields in a fixed order into a buffer sized for the worst
 * case, then cutting it to what was written. The LAN answer takes another path: plain UTF-16
 * bytes, computed once and shared by later callers. The limit functions switch a LumoKernel
 * between two sets of receive caps and keep no record of the earlier values.
 */
#include "network/server/internal/SessionRecords.h"

#include <typeinfo>

#include "core/stream/Segment.h"
#include "network/plugins/LumoKernel.h"
#include "platform/os/SecureRandom.h"
#include "platform/os/SocketTable.h"
#include "platform/runtime/TypeRegistry.h"
#include "platform/runtime/Utf.h"

namespace Net::Server::detail {

namespace {

// Count byte and at most 8 value bytes; a string record's count byte and
// two length bytes.
constexpr std::size_t kCompactMost = 9;
constexpr std::size_t kStringHead = 3;

// The capacity must cover the largest output of the callback, since the buffer is allocated before
// anything is written. QueueUp, for example, reserves 2 * 9 = 18 bytes and the resize drops the
// unused tail.
System::SharedBytes Written(std::size_t capacity, const auto& write) {
  auto bytes = System::MakeSharedBytes(std::vector<std::uint8_t>(capacity));
  System::Segment segment(bytes, false);
  segment.Position = 0;
  write(segment);
  bytes->resize(static_cast<std::size_t>(segment.Position));
  return bytes;
}

// The null test has to come before typeid, which throws on a dereferenced null pointer. A type
// missing from the registry gives the same empty name as no adapter.
std::string AdapterName(const Adapter::ISerializeAdapter* adapter) {
  if (adapter == nullptr) return {};
  const Rt::Type* type = Rt::TypeRegistry::Find(typeid(*adapter));
  return type == nullptr ? std::string() : type->FullName();
}

}  // namespace

System::SharedBytes SessionRecords::Identity(std::int32_t userId, const std::string& playerId,
                                             const Adapter::ISerializeAdapter* adapter,
                                             std::int32_t version, const Token& token) {
  const std::string adapterName = AdapterName(adapter);
  // The fixed parts add up to 59 bytes, so a 3-byte player id without an adapter reserves 62. A
  // new field in the body needs its share here too.
  const std::size_t capacity = kCompactMost + kStringHead + playerId.size() + kStringHead +
                               adapterName.size() + 1 + kCompactMost + kCompactMost + kCompactMost +
                               kTokenSize;
  return Written(capacity, [&](System::Segment& out) {
    out.Write(userId);
    out.Write(std::string_view(playerId));
    out.Write(std::string_view(adapterName));
    // Without an adapter the flag and the number are still written as zeros, so the version and
    // token keep their place in the field order.
    out.WriteByte(adapter != nullptr && adapter->IsEncrypt ? 1 : 0);
    out.Write(adapter != nullptr ? adapter->Password : std::int32_t{0});
    out.Write(version);
    out.Write(static_cast<std::int32_t>(kTokenSize));
    out.Write(token.data(), static_cast<std::int32_t>(kTokenSize));
  });
}

System::SharedBytes SessionRecords::QueueUp(std::int32_t total, std::int32_t place) {
  return Written(2 * kCompactMost, [&](System::Segment& out) {
    out.Write(total);
    out.Write(place);
  });
}

System::SharedBytes SessionRecords::Address(const Os::IpEndPoint& endpoint) {
  return Written(2 * kCompactMost, [&](System::Segment& out) {
    // Stays unsigned: with the first octet lowest, a last octet of 128 or more sets bit 31, which
    // a signed 32-bit value would show as negative.
    out.Write(static_cast<std::uint64_t>(endpoint.AddressValue()));
    out.Write(static_cast<std::int32_t>(endpoint.Port));
  });
}

std::vector<std::uint8_t> SessionRecords::BroadcastAnswer(const std::string& address) {
  std::vector<std::uint8_t> out;
  for (const char16_t unit : Rt::Utf8ToUtf16(address)) {
    out.push_back(static_cast<std::uint8_t>(unit & 0xFF));
    out.push_back(static_cast<std::uint8_t>(unit >> 8));
  }
  return out;
}

std::string SessionRecords::HostAddress() {
  const auto addresses = Os::SocketTable::HostAddresses();
  return addresses.empty() ? std::string("0.0.0.0") : addresses.back();
}

const std::vector<std::uint8_t>& SessionRecords::LanAnswer() {
  // Concurrent first callers wait for the one initialization; an address that changes later is not
  // picked up by this process.
  static const std::vector<std::uint8_t> answer = BroadcastAnswer(HostAddress());
  return answer;
}

SessionRecords::Token SessionRecords::NewToken() {
  Token token{};
  Os::SecureRandom::Fill(token);
  return token;
}

void SessionRecords::LowerLimits(Share::ILumo* lumo) {
  auto* kernel = dynamic_cast<Plugins::LumoKernel*>(lumo);
  // A null channel also ends here, because dynamic_cast of null gives null.
  if (kernel == nullptr) return;
  kernel->MaxPackageLength(kPreLoginPackageLength);
  kernel->PackageWindow(kPreLoginPackageWindow);
  kernel->MaxPendingBytes(kPreLoginPendingBytes);
}

// Sets the kernel's default caps, not those in force before LowerLimits, so custom caps must be
// applied after this call.
void SessionRecords::RaiseLimits(Share::ILumo* lumo) {
  auto* kernel = dynamic_cast<Plugins::LumoKernel*>(lumo);
  if (kernel == nullptr) return;
  kernel->MaxPackageLength(Plugins::LumoKernel::kDefaultMaxPackageLength);
  kernel->PackageWindow(Plugins::LumoKernel::kDefaultPackageWindow);
  kernel->MaxPendingBytes(Plugins::LumoKernel::kDefaultMaxPendingBytes);
}

}  // namespace Net::Server::detail
