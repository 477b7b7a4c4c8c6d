// The server's scene API as the game's code sees it: create and register
// scenes, move players between them, take a player out of its scene and
// remove scenes. A name that is empty, taken or not registered gives none
// (or false) and changes nothing.
// Threads: any; one player's moves run one after another.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace Net::Server {

template <typename Player, typename Scene>
class INetworkSceneHandle {
 public:
  using PlayerPtr = std::shared_ptr<Player>;
  using ScenePtr = std::shared_ptr<Scene>;
  // Receives the scene being left or removed.
  using SceneCall = std::function<void(const ScenePtr&)>;

  virtual ~INetworkSceneHandle() = default;

  virtual ScenePtr CreateScene(const PlayerPtr& player, const std::string& name) = 0;
  virtual ScenePtr CreateScene(const PlayerPtr& player, const ScenePtr& scene) = 0;
  virtual ScenePtr CreateScene(const PlayerPtr& player, const std::string& name,
                               const ScenePtr& scene) = 0;
  virtual ScenePtr CreateScene(const PlayerPtr& player, const ScenePtr& scene,
                               ScenePtr& oldScene) = 0;
  virtual ScenePtr CreateScene(const std::string& name) = 0;
  virtual ScenePtr CreateScene(const std::string& name, const ScenePtr& scene) = 0;
  virtual ScenePtr CreateScene(const ScenePtr& scene) = 0;
  virtual ScenePtr JoinScene(const PlayerPtr& player, const std::string& name) = 0;
  virtual ScenePtr JoinScene(const PlayerPtr& player, const ScenePtr& scene) = 0;
  virtual ScenePtr EnterScene(const PlayerPtr& player, const std::string& name) = 0;
  virtual ScenePtr EnterScene(const PlayerPtr& player, const ScenePtr& scene) = 0;
  virtual ScenePtr SwitchScene(const PlayerPtr& player, const std::string& name) = 0;
  virtual ScenePtr SwitchScene(const PlayerPtr& player, const std::string& name,
                               ScenePtr& oldScene) = 0;
  virtual ScenePtr SwitchScene(const PlayerPtr& player, const ScenePtr& enterScene) = 0;
  virtual ScenePtr SwitchScene(const PlayerPtr& player, const ScenePtr& enterScene,
                               ScenePtr& oldScene) = 0;
  virtual void ExitScene(const PlayerPtr& player, bool isEntMain = true,
                         const SceneCall& exitCurrentSceneCall = nullptr) = 0;
  virtual bool RemoveScenePlayer(const PlayerPtr& player, bool isEntMain = true,
                                 const SceneCall& exitCurrentSceneCall = nullptr) = 0;
  virtual bool RemoveScene(const std::string& name, bool addToMainScene = true,
                           const SceneCall& exitCurrentSceneCall = nullptr) = 0;
  virtual bool IsHasScene(const std::string& sceneID) const = 0;
  // Takes the player off the server (heartbeat loss, sign-out, the game).
  virtual void RemoveClient(const PlayerPtr& player) = 0;
  void DeletePlayer(const PlayerPtr& player) { RemoveClient(player); }
  void RemovePlayer(const PlayerPtr& player) { RemoveClient(player); }
};

}  // namespace Net::Server
