// End to end: calls encoded by each serialize adapter (plain and
// scrambled), framed, sent over UDP on 127.0.0.1, read back through the
// framing, decoded by an adapter made from its type name and dispatched to
// the registry by hash and by name.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/stream/BufferPool.h"
#include "network/adapter/AdapterHelper.h"
#include "network/adapter/SerializeAdapter.h"
#include "network/adapter/SerializeAdapter2.h"
#include "network/adapter/SerializeAdapter3.h"
#include "network/adapter/SerializeFastAdapter.h"
#include "network/rpc/RpcHelper.h"
#include "network/rpc/RpcRoutes.h"
#include "network/rpc/support/RpcFixture.h"
#include "network/share/NetCmd.h"
#include "network/wire/Framing.h"
#include "platform/engine/LogCapture.h"
#include "platform/os/IpEndPoint.h"
#include "platform/os/UdpSocket.h"
#include "serialization/NetConvertBinary.h"
#include "serialization/NetConvertFast.h"
#include "serialization/NetConvertFast2.h"

namespace {

using Net::Adapter::ISerializeAdapter;
using Net::Helper::RpcHelper;
using Net::Os::IpEndPoint;
using Net::Rt::Object;
using Net::Share::MethodHash;
using Net::Share::NetCmd;
using Net::Share::RPCModel;
using Net::Share::RpcRoutes;
using Net::System::BufferPool;
using Net::System::SegmentPtr;
using Net::Wire::Framing;
using Bytes = std::vector<std::uint8_t>;

struct Row {
  const char* typeName;
  std::shared_ptr<ISerializeAdapter> (*make)();
};

template <typename A>
std::shared_ptr<ISerializeAdapter> Make() {
  return std::make_shared<A>();
}

TEST(AdapterWireTest, CallsOfEveryAdapterCrossUdpAndDispatchByHashAndByName) {
  Net::Serialize::NetConvertBinary::Init();
  Net::Serialize::NetConvertFast::Init();
  Net::Serialize::NetConvertFast2::Init();
  VentorEngine::LogCapture quietEngine;
  const Row rows[] = {
      {"Net.Adapter.SerializeAdapter", &Make<Net::Adapter::SerializeAdapter>},
      {"Net.Adapter.SerializeFastAdapter", &Make<Net::Adapter::SerializeFastAdapter>},
      {"Net.Adapter.SerializeAdapter2", &Make<Net::Adapter::SerializeAdapter2>},
      {"Net.Adapter.SerializeAdapter3", &Make<Net::Adapter::SerializeAdapter3>},
  };
  for (const Row& row : rows) {
    for (bool encrypt : {false, true}) {
      SCOPED_TRACE(std::string(row.typeName) + (encrypt ? " encrypted" : " plain"));
      auto sender = row.make();
      sender->IsEncrypt = encrypt;
      // What the identity record carries: the name, the flag, the password.
      auto receiver = Net::Adapter::AdapterHelper::CreateSerializeAdapter(row.typeName);
      ASSERT_NE(receiver, nullptr);
      receiver->IsEncrypt = encrypt;
      receiver->Password = sender->Password;

      RpcTest::Owner owner;
      auto hero = std::make_shared<RpcTest::Hero>("h");
      RpcHelper::AddRpc(owner, Object(hero), false, nullptr);

      Net::Os::UdpSocket tx, rx;
      tx.Bind(IpEndPoint::Loopback(0));
      rx.Bind(IpEndPoint::Loopback(0));
      const IpEndPoint to = rx.LocalEndPoint();

      Framing::Hooks readHooks;
      readHooks.deserializeRpc = [&](const Net::System::SharedBytes& b, int i, int n) {
        return receiver->OnDeserializeRpc(b, i, n);
      };
      readHooks.handler = [&](RPCModel& model, Net::System::Segment&) {
        RpcHelper::Invoke(
            owner, Object(), model,
            [&](const RpcHelper::Records& r, const Object& p, const RPCModel& m) {
              RpcRoutes::ClientWork(owner, r, p, m);
            },
            &RpcRoutes::ClientLog);
      };
      Framing reader(Framing::Transport::Udp, readHooks);

      Framing::Hooks sendHooks;
      sendHooks.serializeRpc = [&](const RPCModel& m) { return sender->OnSerializeRpc(m); };
      sendHooks.decodeRelay = false;
      sendHooks.sendHeadOnly = false;
      int sent = 0;
      sendHooks.sendByteData = [&](const Bytes& bytes, bool) {
        ASSERT_EQ(tx.SendTo(bytes.data(), static_cast<int>(bytes.size()), to),
                  static_cast<int>(bytes.size()));
        ++sent;
      };
      Framing writer(Framing::Transport::Udp, sendHooks);

      Net::System::QueueSafe<RPCModel> queue;
      queue.Enqueue(RPCModel(NetCmd::CallRpc, MethodHash(7), {Object(std::string("by hash"))}));
      queue.Enqueue(RPCModel(NetCmd::CallRpc, "Hit", {Object(std::int32_t(31))}));
      queue.Enqueue(RPCModel(NetCmd::CallRpc, "Move", {Object(4.0f), Object(5.0f)}));
      SegmentPtr stream = BufferPool::Take();
      writer.WriteDataHead(*stream);
      writer.WriteDataBody(stream, queue, writer.PackageLength, false);
      const Bytes last = writer.PackData(*stream);
      if (last.size() > 1) writer.hooks().sendByteData(last, false);
      BufferPool::Push(stream);
      ASSERT_GE(sent, 1);

      for (int i = 0; i < sent; ++i) {
        ASSERT_TRUE(rx.Poll(false, 10'000'000));
        SegmentPtr in = BufferPool::Take(65'507);
        IpEndPoint from;
        const int n = rx.ReceiveFrom(in->Buffer->data(), 65'507, from);
        ASSERT_GT(n, 0);
        in->Count = n;
        reader.ResolveBuffer(*in, false);
        BufferPool::Push(in);
      }
      // Move is a ThreadRpc method: it ran on the reading thread already.
      EXPECT_EQ(hero->journal.Lines(), std::vector<std::string>{"h.Move(4,5)"});
      EXPECT_EQ(owner.Drain(), 2);
      EXPECT_EQ(hero->journal.Lines(),
                (std::vector<std::string>{"h.Move(4,5)", "h.Hashed(by hash)", "h.Hit(31)"}));
    }
  }
}

}  // namespace
