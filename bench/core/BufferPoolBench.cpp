// BufferPool::Take/Push against the allocators' own new/delete of buffers of
// the same sizes, without zeroing (a pooled buffer is zeroed only when it is
// made, never when it is handed out again): glibc through its malloc entry
// points (jemalloc replaces malloc in this program) and jemalloc through
// mallocx/sdallocx. 256 B, 4 KiB, 64 KiB and 1 MiB on one and eight threads.
#include <benchmark/benchmark.h>
#include <jemalloc/jemalloc.h>

#include <cstddef>
#include <cstdint>

#include "../containers/RatioReporter.h"
#include "core/stream/BufferPool.h"
#include "core/stream/Segment.h"

extern "C" void* __libc_malloc(std::size_t size);
extern "C" void __libc_free(void* p);

namespace {

using Net::System::BufferPool;
using Net::System::SegmentPtr;

void PoolPair(benchmark::State& state) {
  const auto size = static_cast<std::int32_t>(state.range(0));
  BufferPool::Push(BufferPool::Take(size));  // warm the class
  for (auto _ : state) {
    SegmentPtr segment = BufferPool::Take(size);
    if (segment->Length() < size || segment->Position != 0) {
      state.SkipWithError("the pool handed out a wrong segment");
      break;
    }
    (*segment->Buffer)[0] = 1;
    benchmark::DoNotOptimize(segment.Get());
    BufferPool::Push(segment);
  }
  state.SetItemsProcessed(state.iterations());
}

void GlibcPair(benchmark::State& state) {
  const auto size = static_cast<std::size_t>(state.range(0));
  for (auto _ : state) {
    auto* buffer = static_cast<std::uint8_t*>(__libc_malloc(size));
    if (buffer == nullptr) {
      state.SkipWithError("malloc failed");
      break;
    }
    buffer[0] = 1;
    benchmark::DoNotOptimize(buffer);
    __libc_free(buffer);
  }
  state.SetItemsProcessed(state.iterations());
}

void JemallocPair(benchmark::State& state) {
  const auto size = static_cast<std::size_t>(state.range(0));
  for (auto _ : state) {
    auto* buffer = static_cast<std::uint8_t*>(mallocx(size, 0));
    if (buffer == nullptr) {
      state.SkipWithError("mallocx failed");
      break;
    }
    buffer[0] = 1;
    benchmark::DoNotOptimize(buffer);
    sdallocx(buffer, size, 0);
  }
  state.SetItemsProcessed(state.iterations());
}

void Shapes(benchmark::internal::Benchmark* b) {
  for (std::int64_t size : {256, 4096, 65536, 1 << 20}) b->Arg(size);
  b->Threads(1)->Threads(8)->UseRealTime();
}

BENCHMARK(PoolPair)->Name("Pool/TakePush")->Apply(Shapes);
BENCHMARK(GlibcPair)->Name("Glibc/TakePush")->Apply(Shapes);
BENCHMARK(JemallocPair)->Name("Jemalloc/TakePush")->Apply(Shapes);

}  // namespace

int main(int argc, char** argv) {
  return bench::RunWithRatios(argc, argv, {{"Pool", "Glibc", false}, {"Pool", "Jemalloc", false}});
}
