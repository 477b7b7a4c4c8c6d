/*
 * Builds the adapter from the component's settings in its creation step and hands it to the client
 * of the neighbouring ClientManager.
 */
#include "components/SerializeAdapter.h"

#include "components/ClientFactory.h"
#include "components/ClientManager.h"
#include "platform/engine/GameObject.h"
#include "platform/runtime/Exceptions.h"

namespace Net::Component {

void SerializeAdapter::Awake() {
  SingleCase<SerializeAdapter>::Awake();
  auto adapter = ClientFactory::CreateAdapter(type, isEncrypt, password);
  // Without an adapter the client stays as it is, and no ClientManager is required.
  if (!adapter) return;
  auto owner = gameObject();
  auto manager = owner ? owner->GetComponent<ClientManager>() : nullptr;
  if (!manager) throw Rt::NullReferenceException("There is no ClientManager on this object");
  manager->client()->AddAdapter(adapter);
}

}  // namespace Net::Component
