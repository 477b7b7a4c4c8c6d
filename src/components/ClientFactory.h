// What the client manager components share: creating a client by its
// transport protocol's class name, configuring it from the component's
// settings, pointing it at one of the server host's addresses, the
// serialize adapter of a SerializeAdapterType, and the connect whose
// success logs the player in with a one-byte hello. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "components/SerializeAdapterType.h"
#include "components/TransportProtocol.h"
#include "network/adapter/ISerializeAdapter.h"
#include "network/client/ClientBase.h"

namespace Net::Component {

class ClientFactory {
 public:
  // The settings applied once to a new client, in this order.
  struct Settings {
    std::string ip;
    std::int32_t port = 0;
    bool debugRpc = false;
    bool md5CRC = false;
    std::optional<bool> isMultiThread;  // set by groups only
    std::int32_t reconnectCount = 0;
    std::int32_t reconnectInterval = 0;
    std::uint8_t heartLimit = 0;
    std::int32_t heartInterval = 0;
  };

  // A new client of "Net.Client.{protocol}Client" driven by the engine's
  // frames; throws "请导入:{0}协议!!!" when no such class is described.
  static std::shared_ptr<Client::ClientBase> Create(TransportProtocol protocol,
                                                    const Settings& settings);
  // Resolves ip and sets the client's host to one of its addresses picked
  // at random (ip itself when the lookup returns none), and its port.
  static void PointAt(Client::ClientBase& client, const std::string& ip, std::int32_t port);
  // Starts the connect; on success the client sends the one-byte hello.
  static Client::ClientBase::ConnectTask ConnectWithHello(Client::ClientBase& client);
  // The adapter of the type with IsEncrypt and Password set; null for
  // Default or a value outside the enumeration.
  static std::shared_ptr<Adapter::ISerializeAdapter> CreateAdapter(SerializeAdapterType type,
                                                                   bool isEncrypt,
                                                                   std::int32_t password);
};

}  // namespace Net::Component
