// BufferPool::Take/Push against new/delete of buffers of the same sizes, on
// one thread and on eight. The pool has to beat the allocator for the common
// 64 KiB class; BM_NewDelete zeroes its buffer as a new pooled one is zeroed.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "core/stream/BufferPool.h"
#include "core/stream/Segment.h"

namespace {

using Net::System::BufferPool;
using Net::System::SegmentPtr;

void BM_PoolTakePush(benchmark::State& state) {
  const auto size = static_cast<std::int32_t>(state.range(0));
  BufferPool::Push(BufferPool::Take(size));  // warm the class
  for (auto _ : state) {
    SegmentPtr segment = BufferPool::Take(size);
    (*segment->Buffer)[0] = 1;
    benchmark::DoNotOptimize(segment.Get());
    BufferPool::Push(segment);
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_NewDelete(benchmark::State& state) {
  const auto size = static_cast<std::size_t>(state.range(0));
  for (auto _ : state) {
    auto buffer = std::make_unique<std::uint8_t[]>(size);  // zeroed, like a new segment
    buffer[0] = 1;
    benchmark::DoNotOptimize(buffer.get());
  }
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_PoolTakePush)->Arg(256)->Arg(4096)->Arg(65536)->Arg(1 << 20);
BENCHMARK(BM_NewDelete)->Arg(256)->Arg(4096)->Arg(65536)->Arg(1 << 20);
BENCHMARK(BM_PoolTakePush)->Arg(65536)->Threads(8)->UseRealTime();
BENCHMARK(BM_NewDelete)->Arg(65536)->Threads(8)->UseRealTime();

}  // namespace
