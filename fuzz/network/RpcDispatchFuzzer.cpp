// Arbitrary bytes decoded as a call by the binding codec's serialize
// adapter (in clear and scrambled) and dispatched to the remote-call tests'
// fixture methods of mixed signatures, registered once as reflection
// records and once as the call-site adapter's typed records. Decoding may
// flag an error; dispatch may fail only with the invocation failures
// (invalid cast, index, null, argument count) or the failure a fixture
// method throws itself. Anything else escapes and is a finding.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <vector>

#include "network/adapter/CallSiteRpcAdapter.h"
#include "network/adapter/SerializeAdapter3.h"
#include "network/rpc/RpcHelper.h"
#include "network/rpc/RpcRoutes.h"
#include "platform/engine/Debug.h"
#include "platform/runtime/Exceptions.h"
#include "serialization/NetConvertFast2.h"
// The tests' fixture, header only.
#include "../../tests/network/rpc/support/RpcFixture.h"

namespace {

using Net::Helper::RpcHelper;
using Net::Rt::Object;

struct Rig {
  RpcTest::Owner reflection;
  RpcTest::Owner typed;
  Net::Adapter::CallSiteRpcAdapter adapter{typed};
  std::shared_ptr<RpcTest::Hero> a = std::make_shared<RpcTest::Hero>("a");
  std::shared_ptr<RpcTest::Hero> b = std::make_shared<RpcTest::Hero>("b");
  std::shared_ptr<RpcTest::Boss> boss = std::make_shared<RpcTest::Boss>();
  std::shared_ptr<RpcTest::Enemy> enemy = std::make_shared<RpcTest::Enemy>();
  Net::Adapter::SerializeAdapter3 plain;
  Net::Adapter::SerializeAdapter3 scrambled;

  Rig() {
    Net::Serialize::NetConvertFast2::Init();
    VentorEngine::Debug::LogEnabled(false);
    scrambled.IsEncrypt = true;
    for (const Object& target : {Object(a), Object(b), Object(boss), Object(enemy)}) {
      RpcHelper::AddRpc(reflection, target, false, nullptr);
      adapter.AddRpcHandle(target, false, nullptr);
    }
  }
};

template <typename F>
void Expected(F&& run) {
  try {
    run();
  } catch (const Net::Rt::InvalidCastException&) {
  } catch (const Net::Rt::IndexOutOfRangeException&) {
  } catch (const Net::Rt::NullReferenceException&) {
  } catch (const Net::Rt::ArgumentException&) {
  } catch (const std::runtime_error& e) {
    // Only the fixture's own throwing methods.
    const std::string what = e.what();
    if (what != "boom" && what != "pool boom") throw;
  }
}

void Run(RpcTest::Owner& owner, const Net::Share::RPCModel& model, bool player) {
  Expected([&] {
    RpcHelper::Invoke(
        owner, Object(), model,
        [&](const RpcHelper::Records& r, const Object& p, const Net::Share::RPCModel& m) {
          if (player)
            Net::Share::RpcRoutes::PlayerWork(owner, r, p, m);
          else
            Net::Share::RpcRoutes::ClientWork(owner, r, p, m);
        },
        nullptr);
  });
  std::shared_ptr<Net::Share::IRPCData> data;
  while (owner.RpcWorkQueue().TryDequeue(data)) Expected([&] { data->Invoke(); });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Rig rig;
  for (Net::Adapter::SerializeAdapter3* codec : {&rig.plain, &rig.scrambled}) {
    auto buffer = Net::System::MakeSharedBytes(std::vector<std::uint8_t>(data, data + size));
    const Net::Share::FuncData call =
        codec->OnDeserializeRpc(buffer, 0, static_cast<std::int32_t>(size));
    if (call.error) continue;
    Net::Share::RPCModel model(Net::Share::NetCmd::CallRpc, call.name, call.pars);
    model.methodHash = call.hash;
    Run(rig.reflection, model, false);
    Run(rig.typed, model, false);
    Run(rig.typed, model, true);
  }
  for (const auto& hero : {rig.a, rig.b, std::static_pointer_cast<RpcTest::Hero>(rig.boss)})
    hero->journal.Clear();
  rig.enemy->journal.Clear();
  return 0;
}
