#include "components/ClientFactory.h"

#include "core/helpers/AssemblyHelper.h"
#include "core/helpers/RandomHelper.h"
#include "network/adapter/SerializeAdapter.h"
#include "network/adapter/SerializeAdapter2.h"
#include "network/adapter/SerializeAdapter3.h"
#include "network/adapter/SerializeFastAdapter.h"
#include "platform/os/HostLookup.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Format.h"

namespace Net::Component {

const char* ToString(TransportProtocol protocol) {
  switch (protocol) {
    case TransportProtocol::Tcp:
      return "Tcp";
    case TransportProtocol::Lumo:
      return "Lumo";
    case TransportProtocol::Udx:
      return "Udx";
    case TransportProtocol::Kcp:
      return "Kcp";
    case TransportProtocol::Web:
      return "Web";
  }
  return nullptr;
}

namespace {

std::string NameOf(TransportProtocol protocol) {
  const char* name = ToString(protocol);
  return name != nullptr ? std::string(name) : std::to_string(static_cast<std::int32_t>(protocol));
}

}  // namespace

std::shared_ptr<Client::ClientBase> ClientFactory::Create(TransportProtocol protocol,
                                                          const Settings& settings) {
  const std::string name = NameOf(protocol);
  const Rt::Type* type = Helper::AssemblyHelper::GetType(Rt::Format("Net.Client.{0}Client", name));
  if (type == nullptr || !type->HasFactory() ||
      !Rt::TypeOf<Client::ClientBase>()->IsAssignableFrom(type))
    throw Rt::Exception(Rt::Format("请导入:{0}协议!!!", name));
  auto client = type->CreateInstance().As<std::shared_ptr<Client::ClientBase>>();
  // The component's per-frame step drives the client's tick.
  client->UseVentorThread = true;
  client->host = settings.ip;
  client->port = settings.port;
  client->LogRpc.store(settings.debugRpc);
  client->MD5CRC(settings.md5CRC);
  if (settings.isMultiThread) client->IsMultiThread = *settings.isMultiThread;
  client->ReconnectCount.store(settings.reconnectCount);
  client->ReconnectInterval.store(settings.reconnectInterval);
  client->SetHeartTime(settings.heartLimit, settings.heartInterval);
  return client;
}

void ClientFactory::PointAt(Client::ClientBase& client, const std::string& ip, std::int32_t port) {
  const std::vector<std::string> addresses = Os::HostLookup::GetHostAddresses(ip);
  if (!addresses.empty())
    client.host =
        addresses[Share::RandomHelper::Range(0, static_cast<std::int32_t>(addresses.size()))];
  else
    client.host = ip;
  client.port = port;
}

Client::ClientBase::ConnectTask ClientFactory::ConnectWithHello(Client::ClientBase& client) {
  Client::ClientBase* self = &client;
  return client.Connect([self](bool connected) {
    if (connected) self->Send(Client::ClientBase::Bytes{0});
  });
}

std::shared_ptr<Adapter::ISerializeAdapter> ClientFactory::CreateAdapter(SerializeAdapterType type,
                                                                         bool isEncrypt,
                                                                         std::int32_t password) {
  std::shared_ptr<Adapter::ISerializeAdapter> adapter;
  switch (type) {
    case SerializeAdapterType::PB_JSON_FAST:
      adapter = std::make_shared<Adapter::SerializeFastAdapter>();
      break;
    case SerializeAdapterType::Binary:
      adapter = std::make_shared<Adapter::SerializeAdapter>();
      break;
    case SerializeAdapterType::Binary2:
      adapter = std::make_shared<Adapter::SerializeAdapter2>();
      break;
    case SerializeAdapterType::Binary3:
      adapter = std::make_shared<Adapter::SerializeAdapter3>();
      break;
    default:
      return nullptr;
  }
  adapter->IsEncrypt = isEncrypt;
  adapter->Password = password;
  return adapter;
}

}  // namespace Net::Component
