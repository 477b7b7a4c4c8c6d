#include "LoadStats.h"

#include <algorithm>
#include <cstdio>

namespace Net::Load {

namespace {

std::string Format(const char* format, auto... values) {
  char line[256];
  std::snprintf(line, sizeof line, format, values...);
  return line;
}

std::string SpreadLine(const char* name, const Spread& s) {
  return Format("  %-14s total %12lld  per second: mean %12.1f  min %10lld  max %10lld\n", name,
                static_cast<long long>(s.total), s.mean, static_cast<long long>(s.min),
                static_cast<long long>(s.max));
}

}  // namespace

Spread LoadStats::Over(std::int64_t LoadSample::*field) const {
  Spread s;
  if (samples_.empty()) return s;
  s.min = samples_.front().*field;
  s.max = s.min;
  for (const auto& sample : samples_) {
    const std::int64_t v = sample.*field;
    s.total += v;
    s.min = std::min(s.min, v);
    s.max = std::max(s.max, v);
  }
  s.mean = static_cast<double>(s.total) / static_cast<double>(samples_.size());
  return s;
}

std::int32_t LoadStats::PeakConnected() const {
  std::int32_t peak = 0;
  for (const auto& sample : samples_) peak = std::max(peak, sample.connected);
  return peak;
}

std::string LoadStats::ProgressLine(const LoadSample& sample, std::int32_t clients) {
  return Format("%4ds  connected %d/%d  out %lld msg/s %lld B/s  back %lld msg/s %lld B/s",
                sample.second, sample.connected, clients,
                static_cast<long long>(sample.messagesOut), static_cast<long long>(sample.bytesOut),
                static_cast<long long>(sample.messagesBack),
                static_cast<long long>(sample.bytesBack));
}

std::string LoadStats::Summary(std::int32_t clients) const {
  std::string text = Format("summary: %zu s, %d clients, at most %d connected\n", samples_.size(),
                            clients, PeakConnected());
  text += SpreadLine("messages out", MessagesOut());
  text += SpreadLine("messages back", MessagesBack());
  text += SpreadLine("bytes out", BytesOut());
  text += SpreadLine("bytes back", BytesBack());
  return text;
}

}  // namespace Net::Load
