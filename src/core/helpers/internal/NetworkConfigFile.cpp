#include "core/helpers/internal/NetworkConfigFile.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <limits>
#include <optional>

#include "platform/runtime/Format.h"

namespace Net::Config::detail {
namespace {

std::string_view Trim(std::string_view text) {
  auto isSpace = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
  return text;
}

std::string Lower(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower;
}

// True or False in any letter case; anything else is true unless it is "0".
bool ParseFlag(std::string_view value) {
  std::string lower = Lower(Trim(value));
  if (lower == "true") return true;
  if (lower == "false") return false;
  return value != "0";
}

// A signed 32-bit decimal with an optional sign; none when it is not one.
std::optional<std::int32_t> ParseInt32(std::string_view value) {
  value = Trim(value);
  bool negative = false;
  if (!value.empty() && (value.front() == '+' || value.front() == '-')) {
    negative = value.front() == '-';
    value.remove_prefix(1);
  }
  if (value.empty()) return std::nullopt;
  std::uint64_t magnitude = 0;
  auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), magnitude);
  if (error != std::errc() || end != value.data() + value.size()) return std::nullopt;
  constexpr std::uint64_t kMaxPositive = std::numeric_limits<std::int32_t>::max();
  if (magnitude > kMaxPositive + (negative ? 1 : 0)) return std::nullopt;
  const auto signedValue =
      negative ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude);
  return static_cast<std::int32_t>(signedValue);
}

// The file's lines as the platform reads them: split at "\r\n", "\n" or "\r".
std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    lines.push_back(text.substr(start, i - start));
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

}  // namespace

NetworkConfigRead ParseNetworkConfig(std::string_view text, NetworkConfigValues& values) {
  NetworkConfigRead read;
  for (std::string_view line : SplitLines(text)) {
    if (line.find('{') != std::string_view::npos) {
      read.rewrite = true;
      return read;
    }
    const size_t first = line.find('=');
    if (first == std::string_view::npos) continue;
    const std::string key = Lower(Trim(line.substr(0, first)));
    std::string_view value = line.substr(first + 1);
    value = value.substr(0, value.find('='));
    value = Trim(value.substr(0, value.find('#')));
    if (key == "usememorystream") {
      values.useMemoryStream = ParseFlag(value);
    } else if (key == "basecapacity") {
      if (auto capacity = ParseInt32(value))
        values.baseCapacity = *capacity;
      else
        read.badCapacities.emplace_back(value);
    } else if (key == "mainthreadtick") {
      values.mainThreadTick = ParseFlag(value);
    }
  }
  return read;
}

std::string RenderNetworkConfig(const NetworkConfigValues& values) {
  std::string text;
  text +=
      Rt::FormatNoThrow("useMemoryStream={0}#使用运行内存作为缓冲区? 否则使用文件流作为缓冲区\n",
                        values.useMemoryStream);
  text += Rt::FormatNoThrow("baseCapacity={0}#当客户端连接时分配的初始缓冲区大小\n",
                            values.baseCapacity);
  text += Rt::FormatNoThrow("mainThreadTick={0}#在主线程处理所有网络功能? 否则会在多线程进行\n",
                            values.mainThreadTick);
  return text;
}

}  // namespace Net::Config::detail
