// Per-frame text building: the launcher's allocation-free helpers against
// the general composite formatter on the same values.
#include <benchmark/benchmark.h>

#include <string>

#include "launcher/MMO_MemoryStream.h"
#include "launcher/StringBuilderExtension.h"
#include "launcher/StringFastBuilder.h"
#include "launcher/StringHelper.h"
#include "platform/runtime/Format.h"

namespace {

// Times number formatting, URL building and record reading, each benchmark on its own with no
// shared state. The two number benchmarks build the same kind of text, an integer, " / " and a
// changing float, so their times can be compared directly. The stream benchmark prepares its bytes
// once before the loop, so only reading them is timed.
void BM_FastBuilderNumbers(benchmark::State& state) {
  StringFastBuilder b;
  float f = 0.1f;
  for (auto _ : state) {
    b.Clear();
    b.Append(std::int32_t{123456}).Append(u" / ").Append(f);
    benchmark::DoNotOptimize(b.Chars().data());
    f += 0.37f;
  }
}
BENCHMARK(BM_FastBuilderNumbers);

void BM_RuntimeFormatNumbers(benchmark::State& state) {
  float f = 0.1f;
  for (auto _ : state) {
    std::string s = Net::Rt::Format("{0} / {1}", 123456, f);
    benchmark::DoNotOptimize(s.data());
    f += 0.37f;
  }
}
BENCHMARK(BM_RuntimeFormatNumbers);

void BM_AppendFormatNoGCUrl(benchmark::State& state) {
  // Borrowed once and returned after the loop, so the pool's own cost stays out of the timing.
  auto sb = StringHelper::PoolNew();
  for (auto _ : state) {
    StringBuilderExtension::AppendFormatNoGC(sb.get(), u"{0}{1}",
                                             u"http://127.0.0.1:81/1.0.0/Android/",
                                             u"game/download/hotfix.assetbundle");
    benchmark::DoNotOptimize(sb->View().data());
  }
  StringHelper::PoolDel(sb);
}
BENCHMARK(BM_AppendFormatNoGCUrl);

void BM_MemoryStreamRecords(benchmark::State& state) {
  MMO_MemoryStream out;
  for (int i = 0; i < 1000; ++i) {
    out.WriteUTF8String("game/download/package.assetbundle");
    out.WriteUTF8String("0123456789ABCDEF0123456789ABCDEF");
    out.WriteULong(static_cast<std::uint64_t>(i) * 4096);
    out.WriteBool(true);
    out.WriteBool(false);
  }
  const auto bytes = out.ToArray();
  for (auto _ : state) {
    MMO_MemoryStream in(bytes);
    // The reads must follow the order of the writes above: two strings, the number, two flags.
    for (int i = 0; i < 1000; ++i) {
      benchmark::DoNotOptimize(in.ReadUTF8String());
      benchmark::DoNotOptimize(in.ReadUTF8String());
      benchmark::DoNotOptimize(in.ReadULong());
      benchmark::DoNotOptimize(in.ReadBool());
      benchmark::DoNotOptimize(in.ReadBool());
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_MemoryStreamRecords);

}  // namespace
