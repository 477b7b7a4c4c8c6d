#include "launcher/StringHelper.h"

#include <deque>

#include "launcher/StringFastBuilder.h"

namespace {

struct State {
  std::deque<std::unique_ptr<StringBuilder>> pool;
  std::int32_t sbnum = 0;
  StringFastBuilder sfb{32};
};

State& Mine() {
  thread_local State state;
  return state;
}

template <typename Number>
std::string NumberText(Number value) {
  StringFastBuilder& sfb = Mine().sfb;
  sfb.Clear();
  sfb.Append(value);
  return sfb.ToString();
}

}  // namespace

std::unique_ptr<StringBuilder> StringHelper::PoolNew() {
  State& s = Mine();
  std::unique_ptr<StringBuilder> sb;
  if (s.pool.empty()) {
    sb = std::make_unique<StringBuilder>(kNewCapacity);
  } else {
    sb = std::move(s.pool.front());
    s.pool.pop_front();
    sb->Clear();
  }
  ++s.sbnum;
  return sb;
}

std::unique_ptr<StringBuilder> StringHelper::PoolNew(const Utf16Text& text) {
  auto sb = PoolNew();
  sb->Append(text.View());
  return sb;
}

void StringHelper::PoolDel(std::unique_ptr<StringBuilder>& sb) {
  if (!sb) return;
  State& s = Mine();
  if (s.pool.size() < kMaxPooled) s.pool.push_back(std::move(sb));
  sb.reset();
  --s.sbnum;
}

std::string StringHelper::PoolRet(std::unique_ptr<StringBuilder>& sb) {
  std::string text = sb ? sb->ToString() : std::string();
  PoolDel(sb);
  return text;
}

std::string StringHelper::IntToStr(std::int32_t value) { return NumberText(value); }
std::string StringHelper::UlongToStr(std::uint64_t value) { return NumberText(value); }
std::string StringHelper::FloatToStr(float value) { return NumberText(value); }

std::int32_t StringHelper::sbnum() { return Mine().sbnum; }
