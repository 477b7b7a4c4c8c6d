// Base of every networked component: it finds the NetworkObject of its
// object (or of the nearest parent that has one), takes a component id
// (0 to 10: at most 11 networked components per object), registers its
// remote calls and synchronised variables, and gets the object's hooks.
// Destroying one gives the components behind it the next lower ids.
// Main thread only.
#pragma once

#include <cstdint>
#include <memory>

#include "network/share/Operation.h"
#include "platform/engine/ScriptComponent.h"
#include "platform/runtime/TypeBuilder.h"

namespace Net::VentorComponent {

class NetworkObject;

class NetworkBehaviour : public VentorEngine::ScriptComponent {
 public:
  bool isInit = false;
  bool isEnabled = false;
  // Registered with a client (components that initialise while there is
  // none register when the scene's manager binds to one).
  bool isRegistered = false;

  std::shared_ptr<NetworkObject> netObj() const { return netObj_.lock(); }
  // The id, or -1 when unassigned or above 10.
  std::int32_t NetComponentID() const;
  // Throws Exception "组件最多不能超过10个" above 10.
  void NetComponentID(std::int32_t value);
  bool IsLocal() const;

  // Finds the object, takes the id and registers (once). Without a
  // NetworkObject on the object or its parents it logs an engine error and
  // stays uninitialised.
  virtual void Init(const Share::Operation& opt);
  virtual void OnNetworkObjectInit(std::int32_t identity) { (void)identity; }
  virtual void OnNetworkObjectCreate(const Share::Operation& opt) { (void)opt; }
  virtual void OnNetworkOperationHandler(const Share::Operation& opt) { (void)opt; }
  virtual void OnPropertyAutoCheck() {}
  virtual bool CheckEnabled() { return isEnabled; }

 protected:
  void Start() override;
  void OnEnable() override { isEnabled = true; }
  void OnDisable() override { isEnabled = false; }
  void OnDestroy() override;

 private:
  friend class NetworkObject;
  std::shared_ptr<NetworkObject> FindNetworkObject() const;

  std::weak_ptr<NetworkObject> netObj_;
  std::int32_t netComponentID = -1;
};

}  // namespace Net::VentorComponent

NET_TYPE(Net::VentorComponent::NetworkBehaviour, "Net.VentorComponent.NetworkBehaviour") {
  b.Class().Base<VentorEngine::ScriptComponent>().NoFactory();
}
