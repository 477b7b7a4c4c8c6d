// The client manager components against the scripted peers on loopback:
// the client made by protocol name with the component's settings, the
// connect that logs the player in with a one-byte hello (TCP and, through
// a game-supplied client class, the datagram transport), the log-mode
// table through an engine log capture, the reply forms, the static
// operations, a scene load, NetworkManager with two groups, and the host
// lookup seam.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "components/ClientFactory.h"
#include "components/ClientGourp.h"
#include "components/ClientManager.h"
#include "components/LogModeBinding.h"
#include "components/NetworkManager.h"
#include "components/SerializeAdapter.h"
#include "core/log/NDebug.h"
#include "core/timing/ThreadManager.h"
#include "network/adapter/SerializeAdapter3.h"
#include "network/client/TcpClient.h"
#include "network/client/UdpClient.h"
#include "network/rpc/RPCFun.h"
#include "network/share/NetCmd.h"
#include "network/support/TcpTestPeer.h"
#include "network/support/TestPeer.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/LogCapture.h"
#include "platform/engine/RuntimeInitializeOnLoad.h"
#include "platform/engine/World.h"
#include "platform/os/HostLookup.h"
#include "platform/runtime/Exceptions.h"

namespace ClientManagerTest {

// A datagram client under the name the Lumo protocol looks up.
class LumoClient : public Net::Client::UdpClient {};

// Counts the remote calls that reach it.
class Target {
 public:
  std::vector<std::int32_t> seen;
  void Hit(std::int32_t v) { seen.push_back(v); }
};
constexpr std::uint16_t kHitHash = 0x4321;

// Keeps what is posted to it; the test runs it.
class RecordingContext : public VentorEngine::SynchronizationContext {
 public:
  std::vector<SendOrPostCallback> posted;
  void Post(SendOrPostCallback callback) override { posted.push_back(std::move(callback)); }
};

}  // namespace ClientManagerTest

NET_TYPE(ClientManagerTest::LumoClient, "Net.Client.LumoClient") {
  b.Class().Base<Net::Client::UdpClient>();
}
NET_TYPE(ClientManagerTest::Target, "ClientManagerTest.Target") {
  b.Class();
  Net::Share::RPCFun::On(b.Method("Hit", &ClientManagerTest::Target::Hit), 0,
                         ClientManagerTest::kHitHash);
}

namespace ClientManagerTest {

using Net::Component::ClientFactory;
using Net::Component::ClientGourp;
using Net::Component::ClientManager;
using Net::Component::LogMode;
using Net::Component::LogModeBinding;
using Net::Component::NetworkManager;
using Net::Component::SerializeAdapterType;
using Net::Component::TransportProtocol;
using Net::Os::HostLookup;
using Net::Test::TcpTestPeer;
using Net::Test::TestPeer;
using VentorEngine::LogType;
using Bytes = std::vector<std::uint8_t>;

// User id 10000, empty text, no adapter, flag 0, password 0, version 1.
const Bytes kReply{0x02, 0x10, 0x27, 0x00, 0x00, 0x00, 0x00, 0x01, 0x01};
constexpr std::uint8_t kOtherCmd = 12;

bool HasHello(const std::vector<TcpTestPeer::Connection>& connections) {
  for (const auto& c : connections)
    for (const auto& r : c.records)
      if (r.cmd == kOtherCmd && !r.call && r.body == Bytes{0}) return true;
  return false;
}

class ClientManagerTest : public ::testing::Test {
 protected:
  // The engine's start-up runs the event thread that flushes the sends.
  void SetUp() override {
    VentorEngine::RuntimeInitializeOnLoad::Run(
        VentorEngine::RuntimeInitializeLoadType::BeforeSceneLoad);
  }
  void TearDown() override {
    HostLookup::SetResolver(nullptr);
    Net::System::ThreadManager::Stop();
  }

  // A manager whose fields are set before its creation step runs.
  std::shared_ptr<ClientManager> MakeManager(const std::function<void(ClientManager&)>& setup) {
    auto object = VentorEngine::GameObject::Create("Client");
    object->SetActive(false);
    auto manager = object->AddComponent<ClientManager>();
    setup(*manager);
    object->SetActive(true);
    return manager;
  }

  // Steps frames until done holds; false after a generous deadline.
  bool StepUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      world.Step();
      std::this_thread::yield();
    }
    return true;
  }

  VentorEngine::World world;
};

TEST_F(ClientManagerTest, ClientOfTheProtocolCarriesTheSettingsInOrder) {
  auto manager = MakeManager([](ClientManager& m) {
    m.startConnect = false;
    m.protocol = TransportProtocol::Kcp;
    m.ip = "10.0.0.9";
    m.port = 7000;
    m.debugRpc = false;
    m.md5CRC = true;
    m.reconnectCount = 3;
    m.reconnectInterval = 500;
    m.heartLimit = 9;
    m.heartInterval = 250;
  });
  // No class answers to this protocol's name; the game gave one for Lumo.
  try {
    manager->client();
    FAIL() << "no error";
  } catch (const Net::Rt::Exception& e) {
    EXPECT_STREQ(e.what(), "请导入:Kcp协议!!!");
  }
  EXPECT_FALSE(ClientManager::IsLocal(0));

  manager->protocol = TransportProtocol::Lumo;
  auto client = manager->client();
  ASSERT_NE(dynamic_cast<LumoClient*>(client.get()), nullptr);
  EXPECT_EQ(manager->client(), client);
  EXPECT_TRUE(client->UseVentorThread);
  EXPECT_TRUE(client->IsMultiThread);
  EXPECT_EQ(client->host, "10.0.0.9");
  EXPECT_EQ(client->port, 7000);
  EXPECT_FALSE(client->LogRpc.load());
  EXPECT_TRUE(client->MD5CRC());
  EXPECT_EQ(client->ReconnectCount.load(), 3);
  EXPECT_EQ(client->ReconnectInterval.load(), 500);
  EXPECT_EQ(client->HeartLimit.load(), 9);
  EXPECT_EQ(client->HeartInterval.load(), 250);

  ClientGourp group;
  group.singleThread = true;
  auto tcp = group.Client();
  ASSERT_NE(dynamic_cast<Net::Client::TcpClient*>(tcp.get()), nullptr);
  EXPECT_FALSE(tcp->IsMultiThread);
  EXPECT_EQ(group.password, Net::Adapter::ISerializeAdapter::DefaultPassword);
  EXPECT_EQ(manager->mainInstance, true);
}

TEST_F(ClientManagerTest, ConnectOverTcpLogsThePlayerInAndAnswersTheStaticOperations) {
  TcpTestPeer peer;
  peer.ReplyToIdentity(kReply);
  EXPECT_FALSE(ClientManager::IsLocal(10000));
  auto manager = MakeManager([&](ClientManager& m) { m.port = peer.Port(); });
  EXPECT_FALSE(ClientManager::IsLocal(10000));  // no client before the start step

  ASSERT_TRUE(StepUntil([&] { return HasHello(peer.Connections()); }));
  ASSERT_TRUE(StepUntil([&] { return ClientManager::UID() == 10000; }));
  EXPECT_TRUE(ClientManager::IsLocal(10000));
  EXPECT_FALSE(ClientManager::IsLocal(10001));
  EXPECT_TRUE(VentorEngine::Application::runInBackground());

  int ran = 0;
  ClientManager::CallVentor([&] { ++ran; });
  world.Step();
  EXPECT_EQ(ran, 1);

  // A reply form waits on the reliable path and hands the reply to the
  // given context; another runs its time-out action once nothing came.
  auto context = std::make_shared<RecordingContext>();
  std::vector<std::int32_t> replies;
  manager->SendRT(
      "Ask", "Answer",
      [&](const ClientManager::Pars& p) { replies.push_back(p.at(0).As<std::int32_t>()); }, 8000,
      nullptr, context, {});
  bool expired = false;
  manager->Send(
      "Ask", "Never", [](const ClientManager::Pars&) {}, 1, [&] { expired = true; }, {});
  EXPECT_EQ(manager->client()->WaitingRequests(), 1);
  manager->client()->DispatchRpc("Answer", {Net::Rt::Object(std::int32_t{7})});
  ASSERT_TRUE(StepUntil([&] { return !context->posted.empty() && expired; }));
  EXPECT_TRUE(replies.empty());  // not before the context runs it
  context->posted.front()();
  EXPECT_EQ(replies, std::vector<std::int32_t>{7});

  VentorEngine::Object::Destroy(manager->gameObject());
  world.Step();
  EXPECT_EQ(manager->client()->NetworkState(), Net::Share::NetworkState::ConnectClosed);
  EXPECT_THROW(ClientManager::UID(), Net::Rt::NullReferenceException);
  EXPECT_FALSE(ClientManager::IsLocal(10000));
}

TEST_F(ClientManagerTest, DatagramClientOfTheGameConnectsAndSendsTheHello) {
  TestPeer peer;
  peer.ReplyToIdentity(kReply, false);
  peer.AnswerHeartbeats(true);
  auto manager = MakeManager([&](ClientManager& m) {
    m.protocol = TransportProtocol::Lumo;
    m.port = peer.Port();
  });
  ASSERT_TRUE(StepUntil([&] {
    for (const auto& r : peer.Records(kOtherCmd))
      if (!r.call && r.body == Bytes{0}) return true;
    return false;
  }));
  EXPECT_NE(dynamic_cast<LumoClient*>(manager->client().get()), nullptr);
}

TEST_F(ClientManagerTest, WithoutStartConnectNothingConnectsUntilTheGameCalls) {
  TcpTestPeer peer;
  peer.ReplyToIdentity(kReply);
  auto manager = MakeManager([&](ClientManager& m) {
    m.startConnect = false;
    m.port = peer.Port();
  });
  for (int i = 0; i < 5; ++i) world.Step();
  EXPECT_TRUE(peer.Connections().empty());
  EXPECT_FALSE(ClientManager::IsLocal(0));  // still no client

  auto task = manager->Connect();
  ASSERT_TRUE(StepUntil([&] { return task->IsCompleted(); }));
  EXPECT_EQ(task->Wait(std::chrono::seconds(1)), std::optional<bool>(true));
  ASSERT_TRUE(StepUntil([&] { return HasHello(peer.Connections()); }));
}

TEST_F(ClientManagerTest, ManagerSurvivesASceneLoadAndADuplicateRemovesItself) {
  auto manager = MakeManager([](ClientManager& m) { m.startConnect = false; });
  auto other = VentorEngine::GameObject::Create("Scenery");
  auto second = MakeManager([](ClientManager& m) { m.startConnect = false; });
  world.LoadScene("Next");
  world.Step();
  EXPECT_TRUE(VentorEngine::Object::IsAlive(manager.get()));
  EXPECT_FALSE(VentorEngine::Object::IsAlive(other.get()));
  EXPECT_FALSE(VentorEngine::Object::IsAlive(second.get()));
  EXPECT_FALSE(second->mainInstance);
  EXPECT_EQ(ClientManager::Instance(), manager);
}

TEST_F(ClientManagerTest, SerializeAdapterComponentPlugsItsAdapterBeforeTheConnect) {
  auto object = VentorEngine::GameObject::Create("Client");
  object->SetActive(false);
  auto manager = object->AddComponent<ClientManager>();
  manager->startConnect = false;
  auto plain = object->AddComponent<Net::Component::SerializeAdapter>();
  object->SetActive(true);
  EXPECT_EQ(manager->client()->SerializeAdapter(), nullptr);  // Default plugs in nothing

  auto object2 = VentorEngine::GameObject::Create("Client2");
  object2->SetActive(false);
  auto manager2 = object2->AddComponent<ClientManager>();
  manager2->startConnect = false;
  auto adapter = object2->AddComponent<Net::Component::SerializeAdapter>();
  adapter->type = SerializeAdapterType::Binary3;
  adapter->isEncrypt = true;
  adapter->password = 77;
  VentorEngine::Object::Destroy(object);
  world.Step();
  object2->SetActive(true);
  auto installed = std::dynamic_pointer_cast<Net::Adapter::SerializeAdapter3>(
      manager2->client()->SerializeAdapter());
  ASSERT_NE(installed, nullptr);
  EXPECT_TRUE(installed->IsEncrypt);
  EXPECT_EQ(installed->Password, 77);
}

TEST(LogModeBindingTest, EachModeRoutesTheThreeChannels) {
  // Expected engine level of log, warning and error; nullopt: not bound.
  using Level = std::optional<LogType>;
  struct Row {
    LogMode mode;
    Level log, warning, error;
  };
  const Level info = LogType::Log, warn = LogType::Warning, error = LogType::Error, none;
  const Row rows[] = {
      {LogMode::None, none, none, none},
      {LogMode::Default, info, warn, error},
      {LogMode::LogAll, info, info, info},
      {LogMode::LogAndWarning, info, info, error},
      {LogMode::WarnAndError, info, error, error},
      {LogMode::OnlyError, none, none, error},
      {LogMode::OnlyWarnAndError, none, error, error},
      {static_cast<LogMode>(9), none, none, none},  // outside the table
  };
  VentorEngine::LogCapture capture;
  for (const Row& row : rows) {
    SCOPED_TRACE(static_cast<int>(row.mode));
    capture.Clear();
    LogModeBinding::Bind(row.mode);
    Net::Event::NDebug::Log("line-log");
    Net::Event::NDebug::LogWarning("line-warning");
    Net::Event::NDebug::LogError("line-error");
    LogModeBinding::Remove(row.mode);
    Net::Event::NDebug::Log("line-after");
    Net::Event::NDebug::LogWarning("line-after");
    Net::Event::NDebug::LogError("line-after");
    std::vector<std::pair<LogType, std::string>> expected, actual;
    for (const auto& [level, text] :
         {std::pair{row.log, "line-log"}, std::pair{row.warning, "line-warning"},
          std::pair{row.error, "line-error"}})
      if (level) expected.emplace_back(*level, text);
    for (const auto& line : capture.Lines())
      for (const char* text : {"line-log", "line-warning", "line-error", "line-after"})
        if (line.text.find(text) != std::string::npos) actual.emplace_back(line.type, text);
    EXPECT_EQ(actual, expected);
  }
}

TEST_F(ClientManagerTest, NetworkManagerDrivesTwoGroups) {
  TcpTestPeer one, two;
  one.ReplyToIdentity(kReply);
  two.ReplyToIdentity(kReply);
  auto object = VentorEngine::GameObject::Create("Network");
  object->SetActive(false);
  auto manager = object->AddComponent<NetworkManager>();
  manager->clients.resize(2);
  manager->clients[0].port = one.Port();
  manager->clients[1].port = two.Port();
  manager->clients[1].startConnect = false;
  object->SetActive(true);

  auto target = std::make_shared<Target>();
  NetworkManager::AddRpc(-1, Net::Rt::Object(target));
  EXPECT_TRUE(manager->clients[1].HasClient());  // made by the registration

  ASSERT_TRUE(StepUntil([&] { return HasHello(one.Connections()); }));
  EXPECT_TRUE(two.Connections().empty());
  auto task = manager->clients[1].Connect("127.0.0.1", two.Port());
  ASSERT_TRUE(StepUntil([&] { return HasHello(two.Connections()); }));

  NetworkManager::DispatcherRpc(kHitHash, {Net::Rt::Object(std::int32_t{5})});
  int ran = 0;
  NetworkManager::CallVentor([&] { ++ran; });
  ASSERT_TRUE(StepUntil([&] { return ran == 1 && !target->seen.empty(); }));
  EXPECT_EQ(target->seen, std::vector<std::int32_t>{5});

  NetworkManager::RemoveRpc(-1, Net::Rt::Object(target));
  NetworkManager::DispatcherRpc(kHitHash, {Net::Rt::Object(std::int32_t{6})});
  world.Step();
  world.Step();
  EXPECT_EQ(target->seen, std::vector<std::int32_t>{5});

  NetworkManager::Close(true, 1000);
  EXPECT_EQ((*manager)[0]->NetworkState(), Net::Share::NetworkState::ConnectClosed);
  EXPECT_EQ((*manager)[1]->NetworkState(), Net::Share::NetworkState::ConnectClosed);
  EXPECT_THROW((*manager)[2], Net::Rt::ArgumentOutOfRangeException);
}

TEST(NetworkManagerStaticTest, WithoutAManagerOnlyTheRemovalsAreQuiet) {
  VentorEngine::World world;
  const Net::Rt::Object target(std::make_shared<Target>());
  EXPECT_NO_THROW(NetworkManager::RemoveRpcTwo(target));
  EXPECT_NO_THROW(NetworkManager::RemoveRpc(-1, target));
  EXPECT_THROW(NetworkManager::AddRpcOne(target), Net::Rt::NullReferenceException);
  EXPECT_THROW(NetworkManager::CallVentor([] {}), Net::Rt::NullReferenceException);
}

TEST_F(ClientManagerTest, HostLookupKeepsIpv4AndConnectPicksAmongThemAtRandom) {
  EXPECT_EQ(HostLookup::GetHostAddresses("127.0.0.1"), std::vector<std::string>{"127.0.0.1"});

  using Family = HostLookup::Family;
  HostLookup::SetResolver([](const std::string& host) -> std::vector<HostLookup::Address> {
    if (host == "v6only.test") return {{Family::InterNetworkV6, "::1"}};
    return {{Family::InterNetworkV6, "::1"},
            {Family::InterNetwork, "127.0.0.1"},
            {Family::InterNetwork, "127.0.0.2"}};
  });
  EXPECT_EQ(HostLookup::GetHostAddresses("game.test"),
            (std::vector<std::string>{"127.0.0.1", "127.0.0.2"}));

  Net::Client::TcpClient client;
  std::set<std::string> picked;
  for (int i = 0; i < 200 && picked.size() < 2; ++i) {
    ClientFactory::PointAt(client, "game.test", 9000);
    picked.insert(client.host);
  }
  EXPECT_EQ(picked, (std::set<std::string>{"127.0.0.1", "127.0.0.2"}));
  EXPECT_EQ(client.port, 9000);
  ClientFactory::PointAt(client, "v6only.test", 9001);
  EXPECT_EQ(client.host, "v6only.test");  // no IPv4 address: the name stays
}

}  // namespace ClientManagerTest
