#include "network/support/LossyLink.h"

namespace Net::Test {

bool LossyLink::Later::operator()(const Packet& x, const Packet& y) const {
  const auto d = static_cast<std::int32_t>(x.due - y.due);
  return d != 0 ? d > 0 : x.order > y.order;
}

LossyLink::LossyLink(Rt::ManualClock& clock, Share::ILumo& a, Share::ILumo& b,
                     LinkConditions conditions, std::uint64_t seed)
    : clock_(clock), a_(a), b_(b), conditions_(conditions), random_(seed) {
  a_.OnSender([this](const System::SharedBytes& packet) { Carry(&b_, packet); });
  b_.OnSender([this](const System::SharedBytes& packet) { Carry(&a_, packet); });
}

LossyLink::~LossyLink() {
  a_.OnSender(nullptr);
  b_.OnSender(nullptr);
}

void LossyLink::Carry(Share::ILumo* to, const System::SharedBytes& packet) {
  ++sent_;
  if (random_.Chance(conditions_.loss)) {
    ++lost_;
    return;
  }
  Schedule(to, packet);
  if (random_.Chance(conditions_.duplicate)) Schedule(to, packet);
}

void LossyLink::Schedule(Share::ILumo* to, const System::SharedBytes& packet) {
  std::uint32_t delay = static_cast<std::uint32_t>(random_.Range(1, 4));
  if (random_.Chance(conditions_.reorder))
    delay += static_cast<std::uint32_t>(random_.Range(1, 21));
  inFlight_.push(Packet{clock_.TickCount() + delay, order_++, to, *packet});
}

int LossyLink::Deliver() {
  const std::uint32_t now = clock_.TickCount();
  // Take the due packets out first: their answers join the queue as they
  // are handed over.
  std::vector<Packet> due;
  while (!inFlight_.empty() && static_cast<std::int32_t>(now - inFlight_.top().due) >= 0) {
    due.push_back(inFlight_.top());
    inFlight_.pop();
  }
  for (Packet& packet : due) packet.to->Input(packet.bytes);
  return static_cast<int>(due.size());
}

}  // namespace Net::Test
