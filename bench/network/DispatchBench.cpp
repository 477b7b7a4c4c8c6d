// Dispatch by hash of a two-argument ThreadRpc call to one target, through
// RpcHelper::Invoke and the call-site adapter (its typed record), against a
// hand-rolled std::unordered_map<uint16_t, std::function> over the same
// boxed arguments. The engine log's "到达:" line is off, as in a release
// build. Both sides add the arguments into the target; the sums are checked.
// RegisterTenThousand reports registering 10,000 objects of one type.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

#include "../containers/RatioReporter.h"
#include "network/adapter/CallSiteRpcAdapter.h"
#include "network/rpc/RPCFun.h"
#include "network/rpc/RpcHelper.h"
#include "network/share/NetCmd.h"
#include "platform/engine/Debug.h"
#include "platform/runtime/TypeBuilder.h"
// The remote-call tests' registry owner, header only.
#include "../../tests/network/rpc/support/RpcFixture.h"

namespace BenchRpc {

class Unit {
 public:
  virtual ~Unit() = default;
  std::int64_t sum = 0;
  void Add(std::int32_t a, std::int32_t b) { sum += a + b; }
};

}  // namespace BenchRpc

NET_TYPE(BenchRpc::Unit, "BenchRpc.Unit") {
  b.Class();
  Net::Share::RPCFun::On(b.Method("Add", &BenchRpc::Unit::Add), Net::Share::NetCmd::ThreadRpc, 5);
}

namespace {

using Net::Rt::Object;

Net::Share::RPCModel Call() {
  return Net::Share::RPCModel(Net::Share::NetCmd::CallRpc, Net::Share::MethodHash(5),
                              {Object(std::int32_t(1)), Object(std::int32_t(2))});
}

void RpcHelperInvoke(benchmark::State& state) {
  VentorEngine::Debug::LogEnabled(false);
  RpcTest::Owner owner;
  Net::Adapter::CallSiteRpcAdapter adapter(owner);
  auto unit = std::make_shared<BenchRpc::Unit>();
  adapter.AddRpcHandle(Object(unit), false, nullptr);
  const Net::Share::RPCModel model = Call();
  for (auto _ : state) adapter.OnRpcExecute(model);
  if (unit->sum != 3 * static_cast<std::int64_t>(state.iterations()))
    state.SkipWithError("wrong sum");
  state.SetItemsProcessed(state.iterations());
  VentorEngine::Debug::LogEnabled(true);
}

void HandMap(benchmark::State& state) {
  auto unit = std::make_shared<BenchRpc::Unit>();
  std::unordered_map<std::uint16_t, std::function<void(std::span<const Object>)>> map;
  map.emplace(5, [unit](std::span<const Object> pars) {
    unit->Add(pars[0].As<std::int32_t>(), pars[1].As<std::int32_t>());
  });
  const Net::Share::RPCModel model = Call();
  for (auto _ : state) {
    auto it = map.find(model.methodHash);
    if (it != map.end()) it->second(model.pars);
  }
  if (unit->sum != 3 * static_cast<std::int64_t>(state.iterations()))
    state.SkipWithError("wrong sum");
  state.SetItemsProcessed(state.iterations());
}

void RegisterTenThousand(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    RpcTest::Owner owner;
    Net::Adapter::CallSiteRpcAdapter adapter(owner);
    std::vector<std::shared_ptr<BenchRpc::Unit>> units;
    for (int i = 0; i < 10000; ++i) units.push_back(std::make_shared<BenchRpc::Unit>());
    state.ResumeTiming();
    for (const auto& unit : units) adapter.AddRpcHandle(Object(unit), false, nullptr);
    if (owner.RpcHashDic().Item(5)->Count() != 10000) state.SkipWithError("not registered");
    state.PauseTiming();
    units.clear();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * 10000);
}

}  // namespace

BENCHMARK(RpcHelperInvoke)->Name("RpcHelperInvoke/ThreadRpcTwoInts");
BENCHMARK(HandMap)->Name("HandMap/ThreadRpcTwoInts");
BENCHMARK(RegisterTenThousand)->Name("RegisterTenThousand")->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  return bench::RunWithRatios(argc, argv, {{"RpcHelperInvoke", "HandMap", false}});
}
