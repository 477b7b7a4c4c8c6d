// MyDictionary against std::unordered_map on the same keys: insertion, hit
// and miss lookups, and erasure, for int32 and text keys, 1k and 1M entries.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "RatioReporter.h"
#include "containers/MyDictionary.h"

namespace {

template <typename K>
struct Keys {
  std::vector<K> present;
  std::vector<K> absent;
};

template <typename K>
K MakeKey(std::uint32_t v);
template <>
std::int32_t MakeKey<std::int32_t>(std::uint32_t v) {
  return static_cast<std::int32_t>(v);
}
template <>
std::string MakeKey<std::string>(std::uint32_t v) {
  return "player:" + std::to_string(v);
}

template <typename K>
const Keys<K>& KeysOf(std::size_t n) {
  static std::unordered_map<std::size_t, Keys<K>> cache;
  auto it = cache.find(n);
  if (it != cache.end()) return it->second;
  Keys<K> keys;
  std::mt19937 rng(42);
  std::vector<std::uint32_t> values(2 * n);
  for (std::size_t i = 0; i < values.size(); ++i)
    values[i] = static_cast<std::uint32_t>(i * 2654435761u);
  std::shuffle(values.begin(), values.end(), rng);
  for (std::size_t i = 0; i < n; ++i) keys.present.push_back(MakeKey<K>(values[i]));
  for (std::size_t i = n; i < 2 * n; ++i) keys.absent.push_back(MakeKey<K>(values[i]));
  return cache.emplace(n, std::move(keys)).first->second;
}

struct Ours {
  template <typename K>
  using Map = Net::System::MyDictionary<K, std::int32_t>;
  template <typename K>
  static void Put(Map<K>& m, const K& k, std::int32_t v) {
    m.Add(k, v);
  }
  template <typename K>
  static bool Get(const Map<K>& m, const K& k, std::int32_t& v) {
    return m.TryGetValue(k, v);
  }
  template <typename K>
  static bool Erase(Map<K>& m, const K& k) {
    return m.Remove(k);
  }
};

struct Std {
  template <typename K>
  using Map = std::unordered_map<K, std::int32_t>;
  template <typename K>
  static void Put(Map<K>& m, const K& k, std::int32_t v) {
    m.emplace(k, v);
  }
  template <typename K>
  static bool Get(const Map<K>& m, const K& k, std::int32_t& v) {
    auto it = m.find(k);
    if (it == m.end()) return false;
    v = it->second;
    return true;
  }
  template <typename K>
  static bool Erase(Map<K>& m, const K& k) {
    return m.erase(k) != 0;
  }
};

template <typename Impl, typename K>
typename Impl::template Map<K> Filled(const Keys<K>& keys) {
  typename Impl::template Map<K> map;
  for (std::size_t i = 0; i < keys.present.size(); ++i)
    Impl::Put(map, keys.present[i], static_cast<std::int32_t>(i));
  return map;
}

template <typename Impl, typename K>
void Insert(benchmark::State& state) {
  const auto& keys = KeysOf<K>(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    auto map = Filled<Impl>(keys);
    benchmark::DoNotOptimize(map);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

template <typename Impl, typename K, bool Hit>
void Lookup(benchmark::State& state) {
  const auto& keys = KeysOf<K>(static_cast<std::size_t>(state.range(0)));
  const auto map = Filled<Impl>(keys);
  const auto& probe = Hit ? keys.present : keys.absent;
  std::size_t i = 0;
  std::int32_t sum = 0;
  for (auto _ : state) {
    std::int32_t v = 0;
    if (Impl::Get(map, probe[i], v)) sum += v;
    if (++i == probe.size()) i = 0;
  }
  benchmark::DoNotOptimize(sum);
  state.SetItemsProcessed(state.iterations());
}

template <typename Impl, typename K>
void Erase(benchmark::State& state) {
  const auto& keys = KeysOf<K>(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    auto map = Filled<Impl>(keys);
    state.ResumeTiming();
    for (const K& k : keys.present) benchmark::DoNotOptimize(Impl::Erase(map, k));
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

#define NET_DICT_BENCH(Impl, Key, KeyName)                                                    \
  BENCHMARK(Insert<Impl, Key>)                                                                \
      ->Name(#Impl "/Insert/" KeyName)                                                        \
      ->Arg(1000)                                                                             \
      ->Arg(1000000)                                                                          \
      ->Unit(benchmark::kMicrosecond);                                                        \
  BENCHMARK(Lookup<Impl, Key, true>)->Name(#Impl "/Hit/" KeyName)->Arg(1000)->Arg(1000000);   \
  BENCHMARK(Lookup<Impl, Key, false>)->Name(#Impl "/Miss/" KeyName)->Arg(1000)->Arg(1000000); \
  BENCHMARK(Erase<Impl, Key>)                                                                 \
      ->Name(#Impl "/Erase/" KeyName)                                                         \
      ->Arg(1000)                                                                             \
      ->Arg(1000000)                                                                          \
      ->Unit(benchmark::kMicrosecond)

NET_DICT_BENCH(Ours, std::int32_t, "int32");
NET_DICT_BENCH(Std, std::int32_t, "int32");
NET_DICT_BENCH(Ours, std::string, "string");
NET_DICT_BENCH(Std, std::string, "string");

}  // namespace

int main(int argc, char** argv) {
  return bench::RunWithRatios(argc, argv, {{"Ours", "Std", false}});
}
