// One remote call with four arguments (int, float, text, framework Vector3)
// encoded and decoded by each call codec.
#include <benchmark/benchmark.h>

#include <vector>

#include "core/math/Vector3.h"
#include "network/share/RPCModel.h"
#include "serialization/NetConvert.h"
#include "serialization/NetConvertBinary.h"
#include "serialization/NetConvertFast.h"
#include "serialization/NetConvertFast2.h"

namespace {

using namespace Net::Serialize;

// Times a full round trip of one remote call through four codecs and reports the size of each
// encoded frame. This function builds the call, and Run encodes and decodes it in a loop with the
// two lambdas each benchmark supplies. The lambdas hide the differences between the codecs'
// signatures, so the loop around them is the same for all.
Net::Share::RPCModel Call() {
  Net::Share::RPCModel model;
  model.func = "UpdatePlayer";
  model.pars = {Net::Rt::Object(42), Net::Rt::Object(1.25f), Net::Rt::Object(std::string("hero")),
                Net::Rt::Object(Net::Vector3(1, 2, 3))};
  return model;
}

template <typename Encode, typename Decode>
void Run(benchmark::State& state, Encode encode, Decode decode) {
  // The model is built once, outside the timing.
  const auto model = Call();
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::vector<std::uint8_t> frame = encode(model);
    bytes = frame.size();
    // The decoders read from a shared buffer, so the frame is copied into one. This copy is timed
    // too, but equally for each codec.
    const auto shared = Net::System::MakeSharedBytes(frame);
    benchmark::DoNotOptimize(decode(shared));
  }
  state.SetItemsProcessed(state.iterations());
  // Size of the last frame; the same model is encoded each time.
  state.counters["bytes"] = static_cast<double>(bytes);
}

void BM_NetConvert(benchmark::State& state) {
  Run(
      state, [](const auto& m) { return NetConvert::Serialize(m); },
      [](const auto& b) { return NetConvert::Deserialize(b, 0, static_cast<int>(b->size())); });
}
BENCHMARK(BM_NetConvert);

void BM_NetConvertBinary(benchmark::State& state) {
  Run(
      state, [](const auto& m) { return NetConvertBinary::SerializeModel(m); },
      [](const auto& b) {
        return NetConvertBinary::DeserializeModel(b, 0, static_cast<int>(b->size()));
      });
}
BENCHMARK(BM_NetConvertBinary);

void BM_NetConvertFast(benchmark::State& state) {
  Run(
      state, [](const auto& m) { return NetConvertFast::Serialize(m); },
      [](const auto& b) { return NetConvertFast::Deserialize(b, 0, static_cast<int>(b->size())); });
}
BENCHMARK(BM_NetConvertFast);

void BM_NetConvertFast2(benchmark::State& state) {
  Run(
      state, [](const auto& m) { return NetConvertFast2::SerializeModel(m); },
      [](const auto& b) {
        // This decoder takes a segment instead of an offset and a length, so each call wraps the
        // buffer in a new one that starts at 0.
        Net::System::Segment segment(b, 0, static_cast<int>(b->size()), false);
        return NetConvertFast2::DeserializeModel(segment, false);
      });
}
BENCHMARK(BM_NetConvertFast2);

}  // namespace
