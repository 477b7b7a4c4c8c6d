#include "components/ClientGourp.h"

#include <utility>

#include "components/ClientFactory.h"

namespace Net::Component {

std::shared_ptr<Client::ClientBase> ClientGourp::Client() {
  if (_client) return _client;
  _client =
      ClientFactory::Create(protocol, {ip, port, debugRpc, md5CRC, !singleThread, reconnectCount,
                                       reconnectInterval, heartLimit, heartInterval});
  return _client;
}

Client::ClientBase::ConnectTask ClientGourp::Connect() {
  std::shared_ptr<Client::ClientBase> c = Client();
  ClientFactory::PointAt(*c, ip, port);
  if (auto adapter = ClientFactory::CreateAdapter(type, isEncrypt, password))
    c->AddAdapter(adapter);
  return ClientFactory::ConnectWithHello(*c);
}

Client::ClientBase::ConnectTask ClientGourp::Connect(std::string host, std::int32_t port_) {
  ip = std::move(host);
  port = port_;
  return Connect();
}

}  // namespace Net::Component
