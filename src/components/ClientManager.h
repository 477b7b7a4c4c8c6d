// The scene's single client component: it creates one client by the name
// of its transport protocol, binds the framework's log to the engine's
// log, connects (logging the player in with a one-byte hello), runs the
// client's network tick every frame and closes the client at destruction.
// It forwards the client's send interface and offers static operations on
// the one instance's client.
//
// Main thread only, except CallVentor, which only enqueues.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "components/LogMode.h"
#include "components/TransportProtocol.h"
#include "core/math/SingleCase.h"
#include "network/client/ClientBase.h"
#include "network/share/Operation.h"
#include "platform/engine/SynchronizationContext.h"
#include "platform/runtime/TypeBuilder.h"

namespace Net::Component {

class ClientManager : public SingleCase<ClientManager> {
 public:
  using ClientBase = Client::ClientBase;
  using Cmd = Client::Cmd;
  using Bytes = ClientBase::Bytes;
  using Pars = ClientBase::Pars;
  using Callback = ClientBase::Callback;
  using Action = ClientBase::Action;
  using Context = std::shared_ptr<VentorEngine::SynchronizationContext>;

  // Reply wait of the Send forms that take a callback and no delay.
  static constexpr std::int32_t kReplyTimeoutMs = 8000;

  bool mainInstance = false;
  TransportProtocol protocol = TransportProtocol::Tcp;
  std::string ip = "127.0.0.1";
  std::int32_t port = 9543;
  LogMode logMode = LogMode::Default;
  bool debugRpc = true;
  bool authorize = false;  // editor setting; nothing reads it
  bool startConnect = true;
  bool md5CRC = false;
  std::int32_t reconnectCount = 10;
  std::int32_t reconnectInterval = 2000;
  std::uint8_t heartLimit = 5;
  std::int32_t heartInterval = 1000;
  bool dontDestroyOnLoad = true;

  // The client, created and configured on first use.
  std::shared_ptr<ClientBase> client();
  void client(std::shared_ptr<ClientBase> value) { _client = std::move(value); }

  // Resolves ip, registers this component's remote methods, connects.
  ClientBase::ConnectTask Connect();

  // ---- the client's send interface (needs a client) ----------------------
  virtual void Send(const Bytes& buffer);
  virtual void Send(Cmd cmd, const Bytes& buffer);
  virtual void Send(const std::string& func, Pars pars);
  virtual void Send(Cmd cmd, const std::string& func, Pars pars);
  virtual void CallRpc(const std::string& func, Pars pars);
  virtual void CallRpc(Cmd cmd, const std::string& func, Pars pars);
  virtual void Request(const std::string& func, Pars pars);
  virtual void Request(Cmd cmd, const std::string& func, Pars pars);
  virtual void SendRT(const std::string& func, Pars pars);
  virtual void SendRT(Cmd cmd, const std::string& func, Pars pars);
  virtual void SendRT(const Bytes& buffer);
  virtual void SendRT(Cmd cmd, const Bytes& buffer);
  virtual void SendRT(const std::string& func, const std::string& funcCB, Callback callback,
                      Pars pars);
  virtual void SendRT(const std::string& func, const std::string& funcCB, Callback callback,
                      std::int32_t millisecondsDelay, Pars pars);
  virtual void SendRT(const std::string& func, const std::string& funcCB, Callback callback,
                      std::int32_t millisecondsDelay, Action outTimeAct, Pars pars);
  virtual void SendRT(Cmd cmd, const std::string& func, const std::string& funcCB,
                      Callback callback, std::int32_t millisecondsDelay, Action outTimeAct,
                      Pars pars);

  // Requests with a reply: they wait for funcCB's call on the reliable
  // channel like SendRT (8000 ms unless given); a given context receives
  // the callback.
  void Send(const std::string& func, const std::string& funcCB, Callback callback, Pars pars);
  void Send(const std::string& func, const std::string& funcCB, Callback callback,
            std::int32_t millisecondsDelay, Pars pars);
  void Send(const std::string& func, const std::string& funcCB, Callback callback,
            std::int32_t millisecondsDelay, Action outTimeAct, Pars pars);
  void Send(const std::string& func, const std::string& funcCB, Callback callback,
            std::int32_t millisecondsDelay, Action outTimeAct, Context context, Pars pars);
  void Send(Cmd cmd, const std::string& func, const std::string& funcCB, Callback callback,
            std::int32_t millisecondsDelay, Action outTimeAct, Context context, Pars pars);
  void SendRT(const std::string& func, const std::string& funcCB, Callback callback,
              std::int32_t millisecondsDelay, Action outTimeAct, Context context, Pars pars);

  // ---- static operations on the instance's client ------------------------
  // All but IsLocal throw NullReferenceException without an instance.
  static std::string Identify();
  static std::int32_t UID();
  static void AddOperation(Share::Operation operation);
  static void AddRpc(const Rt::Object& target);
  static void RemoveRpc(const Rt::Object& target);
  static bool IsLocal(const std::string& name);
  static bool IsLocal(std::int32_t uid);
  // Runs the action in the client's next network tick.
  static void CallVentor(Action action);

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  ClientBase& Current() const;
  static ClientManager& Required();
  static Callback OnContext(Callback callback, Context context);

  std::shared_ptr<ClientBase> _client;
};

}  // namespace Net::Component

NET_TYPE(Net::Component::ClientManager, "Net.Component.ClientManager") {
  b.Class().Base<VentorEngine::ScriptComponent>().NoFactory();
}
