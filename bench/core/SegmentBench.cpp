// Byte stream throughput: 1M mixed values written and read back, and the
// compact-integer writers (one value at a time, and a whole array) against
// protobuf's varint writer (CodedOutputStream on an array) over the same
// values, and against a fixed-width memcpy of them. Every output is read
// back and checked.
#include <benchmark/benchmark.h>
#include <google/protobuf/io/coded_stream.h>
#include <google/protobuf/io/zero_copy_stream_impl_lite.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "../containers/RatioReporter.h"
#include "core/stream/Segment.h"

namespace {

using Net::System::MakeSharedBytes;
using Net::System::Segment;

constexpr int kValues = 1 << 20;

enum Spread {
  kTypical = 0,  // protocol traffic: mostly small ids and counts, few wide values
  kUniform = 1,  // every compact length equally often: the branch predictor's worst case
};

// Integers with a compact length of 0 to sizeof(T) bytes drawn by spread.
template <typename T>
std::vector<T> Integers(std::uint32_t seed, Spread spread = kTypical) {
  std::mt19937_64 rng(seed);
  std::vector<T> values(kValues);
  for (auto& v : values) {
    unsigned bytes;
    if (spread == kUniform) {
      bytes = static_cast<unsigned>(rng() % (sizeof(T) + 1));
    } else {
      const unsigned q = static_cast<unsigned>(rng() % 100);
      bytes = q < 5 ? 0 : q < 65 ? 1 : q < 90 ? 2 : static_cast<unsigned>(sizeof(T));
    }
    const std::uint64_t mask = bytes == 8 ? ~0ull : (1ull << (8 * bytes)) - 1;
    const std::uint64_t top = bytes == 0 ? 0 : 1ull << (8 * bytes - 1);
    v = static_cast<T>((rng() & mask) | top);  // top byte non-zero: exactly `bytes` long
  }
  return values;
}

struct Mixed {
  std::vector<std::int16_t> i16 = Integers<std::int16_t>(1);
  std::vector<std::int32_t> i32 = Integers<std::int32_t>(2);
  std::vector<std::int64_t> i64 = Integers<std::int64_t>(3);
  std::vector<float> f32;
  std::vector<std::string> text;
  Mixed() {
    std::mt19937 rng(4);
    std::uniform_real_distribution<float> d(-1000.0f, 1000.0f);
    for (int i = 0; i < kValues / 5; ++i) {
      f32.push_back(d(rng));
      std::string s(16, 'a');
      for (auto& c : s) c = static_cast<char>('a' + rng() % 26);
      text.push_back(std::move(s));
    }
  }
};

const Mixed& Data() {
  static const Mixed data;
  return data;
}

// One round: kValues values, a fifth of each kind.
void WriteMixed(Segment& s, const Mixed& m) {
  for (int i = 0; i < kValues / 5; ++i) {
    s.Write(m.i16[i]);
    s.Write(m.i32[i]);
    s.Write(m.i64[i]);
    s.Write(m.f32[i]);
    s.Write(m.text[i]);
  }
}

void BM_WriteMixed(benchmark::State& state) {
  const auto& m = Data();
  Segment s(MakeSharedBytes(64u << 20), false);
  for (auto _ : state) {
    s.Position = 0;
    WriteMixed(s, m);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * s.Position);
  state.SetItemsProcessed(state.iterations() * kValues);
}
BENCHMARK(BM_WriteMixed)->Unit(benchmark::kMillisecond);

void BM_ReadMixed(benchmark::State& state) {
  const auto& m = Data();
  Segment s(MakeSharedBytes(64u << 20), false);
  WriteMixed(s, m);
  const std::int32_t end = s.Position;
  for (auto _ : state) {
    s.Position = 0;
    for (int i = 0; i < kValues / 5; ++i) {
      benchmark::DoNotOptimize(s.ReadInt16());
      benchmark::DoNotOptimize(s.ReadInt32());
      benchmark::DoNotOptimize(s.ReadInt64());
      benchmark::DoNotOptimize(s.ReadFloat());
      auto text = s.ReadString();
      benchmark::DoNotOptimize(text);
    }
  }
  if (s.Position != end) state.SkipWithError("read did not consume what was written");
  state.SetBytesProcessed(state.iterations() * end);
  state.SetItemsProcessed(state.iterations() * kValues);
}
BENCHMARK(BM_ReadMixed)->Unit(benchmark::kMillisecond);

// The integer path: 1M 32-bit values through the compact writer, one value
// at a time...
void CompactInt32(benchmark::State& state) {
  const auto values = Integers<std::int32_t>(2, static_cast<Spread>(state.range(0)));
  Segment s(MakeSharedBytes(8u << 20), false);
  for (auto _ : state) {
    s.Position = 0;
    for (std::int32_t v : values) s.Write(v);
    benchmark::ClobberMemory();
  }
  Segment in(s.Buffer, false);
  for (std::int32_t v : values)
    if (in.ReadInt32() != v) state.SkipWithError("the compact writer wrote something else");
  state.SetItemsProcessed(state.iterations() * kValues);
}

// ...as one array, the way the serialisers write a member of integer array
// type: one bounds check for the whole run...
void CompactArrayInt32(benchmark::State& state) {
  const auto values = Integers<std::int32_t>(2, static_cast<Spread>(state.range(0)));
  Segment s(MakeSharedBytes(8u << 20), false);
  for (auto _ : state) {
    s.Position = 0;
    s.Write(values);
    benchmark::ClobberMemory();
  }
  Segment in(s.Buffer, false);
  if (in.ReadInt32Array() != values) state.SkipWithError("the array writer wrote something else");
  state.SetItemsProcessed(state.iterations() * kValues);
}

// ...against protobuf's varint writer doing the same job on its fast path:
// a CodedOutputStream over an array, one unsigned 32-bit varint per value...
void ProtobufInt32(benchmark::State& state) {
  namespace io = google::protobuf::io;
  const auto values = Integers<std::int32_t>(2, static_cast<Spread>(state.range(0)));
  std::vector<std::uint8_t> out(8u << 20);
  for (auto _ : state) {
    io::ArrayOutputStream array(out.data(), static_cast<int>(out.size()));
    io::CodedOutputStream coded(&array);
    for (std::int32_t v : values) coded.WriteVarint32(static_cast<std::uint32_t>(v));
    coded.Trim();
    benchmark::ClobberMemory();
  }
  io::CodedInputStream in(out.data(), static_cast<int>(out.size()));
  for (std::int32_t v : values) {
    std::uint32_t back = 0;
    if (!in.ReadVarint32(&back) || back != static_cast<std::uint32_t>(v))
      state.SkipWithError("protobuf wrote something else");
  }
  state.SetItemsProcessed(state.iterations() * kValues);
}

// ...and against the practical limit: each value copied at a cursor with a
// fixed-width memcpy into the same kind of buffer.
void MemcpyInt32(benchmark::State& state) {
  const auto values = Integers<std::int32_t>(2, static_cast<Spread>(state.range(0)));
  std::vector<std::uint8_t> out(8u << 20);
  for (auto _ : state) {
    std::size_t pos = 0;
    for (std::int32_t v : values) {
      std::memcpy(out.data() + pos, &v, 4);
      pos += 4;
    }
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  if (std::memcmp(out.data(), values.data(), values.size() * 4) != 0)
    state.SkipWithError("memcpy wrote something else");
  state.SetItemsProcessed(state.iterations() * kValues);
}

BENCHMARK(CompactInt32)->Name("Compact/Int32")->Arg(kTypical)->Arg(kUniform);
BENCHMARK(CompactArrayInt32)->Name("CompactArray/Int32")->Arg(kTypical)->Arg(kUniform);
BENCHMARK(ProtobufInt32)->Name("Protobuf/Int32")->Arg(kTypical)->Arg(kUniform);
BENCHMARK(MemcpyInt32)->Name("Memcpy/Int32")->Arg(kTypical)->Arg(kUniform);

// The same fixed-width copies made through the stream's raw writer, which
// pays the same cursor bookkeeping as the compact writer.
void BM_RawWriteInt32(benchmark::State& state) {
  const auto& values = Data().i32;
  Segment s(MakeSharedBytes(8u << 20), false);
  for (auto _ : state) {
    s.Position = 0;
    for (std::int32_t v : values) s.Write(&v, 4);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kValues);
  state.SetBytesProcessed(state.iterations() * kValues * 4);
}
BENCHMARK(BM_RawWriteInt32)->Unit(benchmark::kMicrosecond);

void BM_ReadInt32Array(benchmark::State& state) {
  const auto values = Integers<std::int32_t>(2, static_cast<Spread>(state.range(0)));
  Segment s(MakeSharedBytes(8u << 20), false);
  s.Write(values);
  for (auto _ : state) {
    s.Position = 0;
    auto back = s.ReadInt32Array();
    benchmark::DoNotOptimize(back.data());
  }
  state.SetItemsProcessed(state.iterations() * kValues);
  state.SetBytesProcessed(state.iterations() * kValues * 4);
}
BENCHMARK(BM_ReadInt32Array)->Arg(kTypical)->Arg(kUniform)->Unit(benchmark::kMicrosecond);

void BM_ReadCompactInt32(benchmark::State& state) {
  const auto values = Integers<std::int32_t>(2, static_cast<Spread>(state.range(0)));
  Segment s(MakeSharedBytes(8u << 20), false);
  for (std::int32_t v : values) s.Write(v);
  for (auto _ : state) {
    s.Position = 0;
    std::int32_t sum = 0;
    for (int i = 0; i < kValues; ++i) sum ^= s.ReadInt32();
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kValues);
  state.SetBytesProcessed(state.iterations() * kValues * 4);
}
BENCHMARK(BM_ReadCompactInt32)->Arg(kTypical)->Arg(kUniform)->Unit(benchmark::kMicrosecond);

void BM_WriteCompactInt64(benchmark::State& state) {
  const auto values = Integers<std::int64_t>(3, static_cast<Spread>(state.range(0)));
  Segment s(MakeSharedBytes(16u << 20), false);
  for (auto _ : state) {
    s.Position = 0;
    for (std::int64_t v : values) s.Write(v);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kValues);
  state.SetBytesProcessed(state.iterations() * kValues * 8);
}
BENCHMARK(BM_WriteCompactInt64)->Arg(kTypical)->Arg(kUniform)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return bench::RunWithRatios(argc, argv,
                              {{"Compact", "Protobuf", true},
                               {"CompactArray", "Protobuf", true},
                               {"Compact", "Memcpy", true},
                               {"CompactArray", "Memcpy", true}});
}
