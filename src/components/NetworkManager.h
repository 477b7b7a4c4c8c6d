// The single component for several connections at once: each ClientGourp
// of `clients` gets its own client, connected at the start step when its
// startConnect is set, ticked every frame and closed at destruction. The
// static operations address groups by position: group 0 takes the queued
// actions, group 1 the local dispatch.
//
// Main thread only, except CallVentor, which only enqueues.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "components/ClientGourp.h"
#include "components/LogMode.h"
#include "core/math/SingleCase.h"
#include "network/client/ClientBase.h"
#include "network/share/INetworkHandle.h"

namespace Net::Component {

class NetworkManager : public SingleCase<NetworkManager> {
 public:
  LogMode logMode = LogMode::Default;
  bool dontDestroyOnLoad = true;
  std::vector<ClientGourp> clients;

  // The client of the group at index (made on first use); throws
  // ArgumentOutOfRangeException outside `clients`.
  std::shared_ptr<Client::ClientBase> operator[](std::int32_t index);
  void Set(std::int32_t index, std::shared_ptr<Client::ClientBase> client);

  // All but RemoveRpcTwo and RemoveRpc throw NullReferenceException
  // without an instance.
  static void BindNetworkAll(Share::INetworkHandle* handle);
  static void AddRpcOne(const Rt::Object& target);
  static void AddRpcTwo(const Rt::Object& target);
  // clientIndex below 0: every group.
  static void AddRpc(std::int32_t clientIndex, const Rt::Object& target);
  static void RemoveRpcOne(const Rt::Object& target);
  static void RemoveRpcTwo(const Rt::Object& target);
  static void RemoveRpc(std::int32_t clientIndex, const Rt::Object& target);
  static void Close(bool await, std::int32_t millisecondsTimeout);
  static void CallVentor(Client::ClientBase::Action action);
  static void DispatcherRpc(std::uint16_t hash, Client::ClientBase::Pars pars);

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  ClientGourp& Group(std::int32_t index);
  static NetworkManager& Required();
};

}  // namespace Net::Component
