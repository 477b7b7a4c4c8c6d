// The load tool's figures: one sample per second of the run (clients
// connected, messages and bytes each way), their totals and per-second
// mean/min/max, and the text of the progress line and the summary.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Net::Load {

struct LoadSample {
  std::int32_t second = 0;  // 1 for the first second of the run
  std::int32_t connected = 0;
  std::int64_t messagesOut = 0;
  std::int64_t messagesBack = 0;
  std::int64_t bytesOut = 0;
  std::int64_t bytesBack = 0;
};

struct Spread {
  std::int64_t total = 0;
  double mean = 0;
  std::int64_t min = 0;
  std::int64_t max = 0;
};

class LoadStats {
 public:
  void Add(const LoadSample& sample) { samples_.push_back(sample); }
  const std::vector<LoadSample>& Samples() const { return samples_; }

  Spread MessagesOut() const { return Over(&LoadSample::messagesOut); }
  Spread MessagesBack() const { return Over(&LoadSample::messagesBack); }
  Spread BytesOut() const { return Over(&LoadSample::bytesOut); }
  Spread BytesBack() const { return Over(&LoadSample::bytesBack); }
  // Most clients connected in any second (0 without samples).
  std::int32_t PeakConnected() const;

  static std::string ProgressLine(const LoadSample& sample, std::int32_t clients);
  std::string Summary(std::int32_t clients) const;

 private:
  Spread Over(std::int64_t LoadSample::*field) const;
  std::vector<LoadSample> samples_;
};

}  // namespace Net::Load
