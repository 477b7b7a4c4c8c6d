// The scene's single manager of networked objects. It waits (up to 10 s of
// wall-clock time) for the current client to connect, then starts the
// identity allocator, listens to the client's operation lists and applies
// each operation to the object and component it names: 26, 27, 109 and 115
// make the remote copy of an object it does not hold from the template the
// operation names; 1 runs the call locally; 110 and 114 destroy copies;
// every other code reaches OnOtherOperator. An operation that throws is
// logged to the engine's log and the rest of its list still applies. Each
// frame it runs the synchronised-variable and property checks while the
// send gate is open and releases the identities of objects destroyed a
// second ago. The operations are virtual so that a game can derive its own.
// Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "components/WaitDestroy.h"
#include "containers/MyDictionary.h"
#include "core/math/SingleCase.h"
#include "network/client/ClientBase.h"
#include "network/share/FuncData.h"
#include "network/share/Operation.h"
#include "network/share/OperationList.h"
#include "platform/runtime/Event.h"

namespace Net::VentorComponent {

class NetworkObject;

class NetworkSceneManager : public Component::SingleCase<NetworkSceneManager> {
 public:
  // A template: makes the object with its components in the current world
  // and returns its NetworkObject. Every peer lists the same templates in
  // the same order; Operation::index selects one.
  using ObjectTemplate = std::function<std::shared_ptr<NetworkObject>()>;
  std::vector<ObjectTemplate> registerObjects;
  // Every live networked object of the scene by identity.
  System::MyDictionary<std::int32_t, std::shared_ptr<NetworkObject>> identitys;
  bool onExitDelectAll = true;
  std::vector<WaitDestroy> waitDestroyList;
  // The client bound after the connection; null before.
  Client::ClientBase* client = nullptr;

  // Seconds of wall-clock time the manager waits for a connection.
  static constexpr std::uint32_t kConnectTimeoutMs = 10000;

  virtual void WaitConnecting();
  // Default: the allocator with 5000 identities per user.
  virtual void OnConnected();
  virtual std::shared_ptr<NetworkObject> OnCheckIdentity(const Share::Operation& opt);
  virtual void OnBuildOrTransformSync(const Share::Operation& opt);
  virtual void OnSyncVarHandler(const Share::Operation& opt);
  virtual void SyncVarGetHandler(const Share::Operation& opt);
  virtual void OnNetworkObjectDestroy(const Share::Operation& opt);
  virtual void OnPlayerExit(const Share::Operation& opt);
  virtual void OnNetworkObjectCreate(const Share::Operation& opt,
                                     const std::shared_ptr<NetworkObject>& identity) {
    (void)opt;
    (void)identity;
  }
  // Default: destroys the object.
  virtual void OnOtherDestroy(const std::shared_ptr<NetworkObject>& identity);
  virtual void OnOtherExit(const std::shared_ptr<NetworkObject>& identity) { (void)identity; }
  virtual void OnOtherOperator(const Share::Operation& opt) { (void)opt; }
  // Decodes the remote call of an operation 1 with the client's codec.
  virtual Share::FuncData DecodeCall(const Share::Operation& opt);

  void RemoveIdentity(std::int32_t identity) { identitys.Remove(identity); }
  // The handler of the client's operation lists.
  void OperationSync(const Share::OperationList& list);
  void OnNetworkOperSync(const Share::Operation& opt);
  void OnPlayerDestroy(const std::shared_ptr<NetworkObject>& identity, bool isPlayer);
  // At quit: every transform component to None and its object's identity
  // to -1, so that the teardown neither queues releases nor sends.
  void ExitSceneHandler();

 protected:
  void Start() override;
  void Update() override;
  void OnApplicationQuit() override { ExitSceneHandler(); }
  void OnDestroy() override;

 private:
  void Bind(Client::ClientBase& current);
  void ReleaseExpired();

  bool waiting_ = false;
  std::uint32_t deadline_ = 0;
  Rt::Event<const Share::OperationList&>::Token token_ = 0;
};

}  // namespace Net::VentorComponent
