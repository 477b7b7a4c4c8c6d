// The identity component of a networked object, with the per-user identity
// allocator. Each user id uid owns the range that starts at
// (uid - 9999) x Capacity + 10000 (32-bit, wrapping) and holds Capacity
// identities; identities below 10000 are the fixed ones of objects placed
// in a scene. A local object takes its fixed identity, else the oldest
// released one, else the next fresh one, and registers with the scene's
// manager; a remote copy is given its identity by the manager. Destroying
// an object queues the release of its identity for one second later and,
// for a local object with an identity of 10000 or above, tells the other
// peers (operation 110). Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "network/share/Operation.h"
#include "network/sync/SyncVarInfo.h"
#include "platform/engine/ScriptComponent.h"

namespace Net::VentorComponent {

class NetworkBehaviour;

class NetworkObject : public VentorEngine::ScriptComponent {
 public:
  // Fixed identity set for an object placed in a scene; 0 = none.
  std::int32_t identity = 0;
  // Index of the object's template in the manager's registerObjects.
  std::int32_t registerObjectIndex = 0;
  // Made on this peer; false on a remote copy.
  bool isLocal = true;
  // Indexed by component id; may hold empty entries.
  std::vector<std::shared_ptr<NetworkBehaviour>> networkBehaviours;
  Share::SyncVarMap syncVarInfos;
  std::int32_t syncVarID = 1;
  bool isInit = false;

  std::int32_t Identity() const { return m_identity; }
  void Identity(std::int32_t value) { m_identity = value; }
  bool IsDispose() const { return isDispose_; }

  // ---- the allocator -------------------------------------------------------
  // Starts the range of the current client's user with `capacity` identities.
  static void Init(std::int32_t capacity);
  static void UnInit();
  // The first identity of the user's range.
  static std::int32_t GetUserIdOffset(std::int32_t uid);
  // Gives a released identity back for reuse; ignored while the allocator
  // is not initialised and for identities outside this user's range (a
  // game-set identity such as a player's user id is never handed out).
  static void PushIdentity(std::int32_t identity);
  static bool IsInitIdentity();
  static std::int32_t IDENTITY();
  static std::int32_t IDENTITY_MAX();
  static std::int32_t Capacity();

  // ---- per object ----------------------------------------------------------
  // Chooses and registers the identity (once).
  void Init();
  void ReInit();
  // Init, then every networked component of the object and its children.
  void InitAll(const Share::Operation& opt);
  // Registers the component's remote calls and synchronised variables with
  // the current client; nothing while there is none.
  void InitSyncVar(NetworkBehaviour& target);
  void RemoveSyncVar(NetworkBehaviour& target);
  void CheckSyncVar();
  void SyncVarSend(std::vector<std::uint8_t> buffer);
  void SyncVarHandler(const Share::Operation& opt);
  void PropertyAutoCheckHandler();

 protected:
  void Start() override { Init(); }
  void OnDestroy() override;

 private:
  std::int32_t m_identity = -1;
  bool isDispose_ = false;
};

}  // namespace Net::VentorComponent
