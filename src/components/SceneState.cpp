/*
 * Holds one process-wide scene state, built on first use, and looks up the client.
 */
#include "components/SceneState.h"

namespace Net::VentorComponent {

SceneState& CurrentSceneState() {
  static SceneState state;
  return state;
}

Client::ClientBase* CurrentClient() { return Client::ClientBase::Instance(); }

}  // namespace Net::VentorComponent
