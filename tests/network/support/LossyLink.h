// LossyLink: a deterministic simulated datagram path between two reliable
// channels (ILumo) on a ManualClock. It takes over both ends' OnSender;
// each packet is lost, duplicated or held back by a seeded generator and
// otherwise arrives one to a few milliseconds later, when Deliver is called
// at or after its time. The same seed gives the same run.
//
// Threads: the test's thread only; the two ends must not be driven from
// elsewhere while the link lives.
#pragma once

#include <cstdint>
#include <queue>
#include <vector>

#include "network/share/ILumo.h"
#include "network/support/SeededRandom.h"
#include "platform/runtime/ManualClock.h"

namespace Net::Test {

struct LinkConditions {
  // Probability that a packet is lost, sent twice, or delayed by an extra
  // 1 to 20 ms (so later packets overtake it).
  double loss = 0;
  double duplicate = 0;
  double reorder = 0;
};

class LossyLink {
 public:
  LossyLink(Rt::ManualClock& clock, Share::ILumo& a, Share::ILumo& b, LinkConditions conditions,
            std::uint64_t seed);
  ~LossyLink();
  LossyLink(const LossyLink&) = delete;
  LossyLink& operator=(const LossyLink&) = delete;

  // Hands every packet whose time has come to its receiving end's Input, in
  // the order of their times; returns how many.
  int Deliver();
  // Nothing in flight.
  bool Idle() const { return inFlight_.empty(); }

  std::int64_t Sent() const { return sent_; }
  std::int64_t Lost() const { return lost_; }

 private:
  struct Packet {
    std::uint32_t due;
    std::uint64_t order;
    Share::ILumo* to;
    std::vector<std::uint8_t> bytes;
  };
  struct Later {
    bool operator()(const Packet& x, const Packet& y) const;
  };

  void Carry(Share::ILumo* to, const System::SharedBytes& packet);
  void Schedule(Share::ILumo* to, const System::SharedBytes& packet);

  Rt::ManualClock& clock_;
  Share::ILumo& a_;
  Share::ILumo& b_;
  LinkConditions conditions_;
  SeededRandom random_;
  std::priority_queue<Packet, std::vector<Packet>, Later> inFlight_;
  std::uint64_t order_ = 0;
  std::int64_t sent_ = 0;
  std::int64_t lost_ = 0;
};

}  // namespace Net::Test
