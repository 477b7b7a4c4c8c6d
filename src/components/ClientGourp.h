// The settings of one connection of NetworkManager and its client, made
// and configured on first use; its connect plugs in the chosen serialize
// adapter first. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "components/SerializeAdapterType.h"
#include "components/TransportProtocol.h"
#include "network/adapter/ISerializeAdapter.h"
#include "network/client/ClientBase.h"

namespace Net::Component {

class ClientGourp {
 public:
  std::string name;  // label for the editor
  TransportProtocol protocol = TransportProtocol::Tcp;
  std::string ip = "127.0.0.1";
  std::int32_t port = 9543;
  bool debugRpc = true;
  bool authorize = false;  // editor setting; nothing reads it
  bool startConnect = true;
  bool md5CRC = false;
  bool singleThread = false;
  std::int32_t reconnectCount = 10;
  std::int32_t reconnectInterval = 2000;
  std::uint8_t heartLimit = 5;
  std::int32_t heartInterval = 1000;
  SerializeAdapterType type = SerializeAdapterType::Default;
  bool isEncrypt = false;
  // The adapter's scrambler seed; never logged.
  std::int32_t password = Adapter::ISerializeAdapter::DefaultPassword;

  std::shared_ptr<Client::ClientBase> Client();
  void Client(std::shared_ptr<Client::ClientBase> value) { _client = std::move(value); }
  // Whether the client has been made (or given) yet.
  bool HasClient() const { return _client != nullptr; }

  Client::ClientBase::ConnectTask Connect();
  Client::ClientBase::ConnectTask Connect(std::string host, std::int32_t port);

 private:
  std::shared_ptr<Client::ClientBase> _client;
};

}  // namespace Net::Component
