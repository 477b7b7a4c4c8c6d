/*
 * Holds a list of client groups and forwards calls to them by index, largely through static
 * helpers that first look up the single instance. Awake settles which instance that is, Start
 * connects the groups marked for it, Update ticks the ones holding a client, and OnDestroy closes
 * them. Helpers built on Required throw without a manager, while RemoveRpc and RemoveRpcTwo return
 * quietly.
 */
#include "components/NetworkManager.h"

#include <string>
#include <utility>

#include "components/LogModeBinding.h"
#include "platform/engine/Application.h"
#include "platform/runtime/Exceptions.h"

namespace Net::Component {

ClientGourp& NetworkManager::Group(std::int32_t index) {
  if (index < 0 || static_cast<std::size_t>(index) >= clients.size())
    throw Rt::ArgumentOutOfRangeException("index");
  return clients[static_cast<std::size_t>(index)];
}

std::shared_ptr<Client::ClientBase> NetworkManager::operator[](std::int32_t index) {
  return Group(index).Client();
}

void NetworkManager::Set(std::int32_t index, std::shared_ptr<Client::ClientBase> client) {
  Group(index).Client(std::move(client));
}

NetworkManager& NetworkManager::Required() {
  std::shared_ptr<NetworkManager> i = Instance();
  if (!i) throw Rt::NullReferenceException("There is no NetworkManager");
  // The local shared pointer ends here, so the reference is good only while something else owns
  // the manager; use it at once and do not store it.
  return *i;
}

void NetworkManager::BindNetworkAll(Share::INetworkHandle* handle) {
  for (ClientGourp& group : Required().clients) group.Client()->BindNetworkHandle(handle);
}

void NetworkManager::AddRpcOne(const Rt::Object& target) { AddRpc(0, target); }
void NetworkManager::AddRpcTwo(const Rt::Object& target) { AddRpc(1, target); }

void NetworkManager::AddRpc(std::int32_t clientIndex, const Rt::Object& target) {
  NetworkManager& m = Required();
  // A negative index such as -1 addresses every group; 0 and up addresses one and throws when out
  // of range.
  if (clientIndex >= 0) {
    m.Group(clientIndex).Client()->AddRpc(target, false, nullptr);
    return;
  }
  for (ClientGourp& group : m.clients) group.Client()->AddRpc(target, false, nullptr);
}

void NetworkManager::RemoveRpcOne(const Rt::Object& target) {
  Required().Group(0).Client()->RemoveRpc(target);
}

void NetworkManager::RemoveRpcTwo(const Rt::Object& target) {
  if (!Instance()) return;
  RemoveRpc(1, target);
}

void NetworkManager::RemoveRpc(std::int32_t clientIndex, const Rt::Object& target) {
  std::shared_ptr<NetworkManager> m = Instance();
  if (!m) return;
  if (clientIndex >= 0) {
    m->Group(clientIndex).Client()->RemoveRpc(target);
    return;
  }
  for (ClientGourp& group : m->clients) group.Client()->RemoveRpc(target);
}

void NetworkManager::Close(bool await, std::int32_t millisecondsTimeout) {
  for (ClientGourp& group : Required().clients) group.Client()->Close(await, millisecondsTimeout);
}

void NetworkManager::CallVentor(Client::ClientBase::Action action) {
  Required().Group(0).Client()->WorkerQueue.Enqueue(std::move(action));
}

void NetworkManager::DispatcherRpc(std::uint16_t hash, Client::ClientBase::Pars pars) {
  Required().Group(1).Client()->DispatchRpc(Share::MethodHash(hash), std::move(pars));
}

void NetworkManager::Awake() {
  SingleCase<NetworkManager>::Awake();
  // Another instance may already hold the place; a duplicate stops here and leaves the application
  // settings alone.
  if (Instance().get() != this) return;
  if (dontDestroyOnLoad) VentorEngine::Object::DontDestroyOnLoad(gameObject());
  VentorEngine::Application::runInBackground(true);
}

void NetworkManager::Start() {
  LogModeBinding::Bind(logMode);
  for (ClientGourp& group : clients)
    if (group.startConnect) group.Connect();
}

void NetworkManager::Update() {
  // HasClient is asked first, so Client() is called just for groups that already hold one.
  for (ClientGourp& group : clients)
    if (group.HasClient()) group.Client()->NetworkTick();
}

void NetworkManager::OnDestroy() {
  // Clients close one after another, each with a timeout of 1000 ms, so two of them can take about
  // two seconds.
  for (ClientGourp& group : clients)
    if (group.HasClient()) group.Client()->Close(true, 1000);
  LogModeBinding::Remove(logMode);
}

}  // namespace Net::Component
