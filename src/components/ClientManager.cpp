#include "components/ClientManager.h"

#include <utility>

#include "components/ClientFactory.h"
#include "components/LogModeBinding.h"
#include "platform/engine/Application.h"
#include "platform/runtime/Exceptions.h"

namespace Net::Component {

std::shared_ptr<Client::ClientBase> ClientManager::client() {
  if (_client) return _client;
  _client =
      ClientFactory::Create(protocol, {ip, port, debugRpc, md5CRC, std::nullopt, reconnectCount,
                                       reconnectInterval, heartLimit, heartInterval});
  return _client;
}

ClientManager::ClientBase::ConnectTask ClientManager::Connect() {
  std::shared_ptr<ClientBase> c = client();
  ClientFactory::PointAt(*c, ip, port);
  c->AddRpcHandle(Rt::Object(std::dynamic_pointer_cast<ClientManager>(shared_from_this())));
  return ClientFactory::ConnectWithHello(*c);
}

// ---- send interface ------------------------------------------------------------

ClientManager::ClientBase& ClientManager::Current() const {
  if (!_client) throw Rt::NullReferenceException("ClientManager has no client");
  return *_client;
}

void ClientManager::Send(const Bytes& buffer) { Current().Send(buffer); }
void ClientManager::Send(Cmd cmd, const Bytes& buffer) { Current().Send(cmd, buffer); }
void ClientManager::Send(const std::string& func, Pars pars) {
  Current().Send(func, std::move(pars));
}
void ClientManager::Send(Cmd cmd, const std::string& func, Pars pars) {
  Current().Send(cmd, func, std::move(pars));
}
void ClientManager::CallRpc(const std::string& func, Pars pars) {
  Current().CallRpc(func, std::move(pars));
}
void ClientManager::CallRpc(Cmd cmd, const std::string& func, Pars pars) {
  Current().CallRpc(cmd, func, std::move(pars));
}
void ClientManager::Request(const std::string& func, Pars pars) {
  Current().Request(func, std::move(pars));
}
void ClientManager::Request(Cmd cmd, const std::string& func, Pars pars) {
  Current().Request(cmd, func, std::move(pars));
}
void ClientManager::SendRT(const std::string& func, Pars pars) {
  Current().SendRT(func, std::move(pars));
}
void ClientManager::SendRT(Cmd cmd, const std::string& func, Pars pars) {
  Current().SendRT(cmd, func, std::move(pars));
}
void ClientManager::SendRT(const Bytes& buffer) { Current().SendRT(buffer); }
void ClientManager::SendRT(Cmd cmd, const Bytes& buffer) { Current().SendRT(cmd, buffer); }
void ClientManager::SendRT(const std::string& func, const std::string& funcCB, Callback callback,
                           Pars pars) {
  Current().SendRT(func, funcCB, std::move(callback), std::move(pars));
}
void ClientManager::SendRT(const std::string& func, const std::string& funcCB, Callback callback,
                           std::int32_t millisecondsDelay, Pars pars) {
  Current().SendRT(func, funcCB, std::move(callback), millisecondsDelay, std::move(pars));
}
void ClientManager::SendRT(const std::string& func, const std::string& funcCB, Callback callback,
                           std::int32_t millisecondsDelay, Action outTimeAct, Pars pars) {
  Current().SendRT(func, funcCB, std::move(callback), millisecondsDelay, std::move(outTimeAct),
                   std::move(pars));
}
void ClientManager::SendRT(Cmd cmd, const std::string& func, const std::string& funcCB,
                           Callback callback, std::int32_t millisecondsDelay, Action outTimeAct,
                           Pars pars) {
  Current().SendRT(cmd, func, funcCB, std::move(callback), millisecondsDelay, std::move(outTimeAct),
                   std::move(pars));
}

// The reply forms wait on the reliable channel: an unreliable request
// could never be matched to its reply.
void ClientManager::Send(const std::string& func, const std::string& funcCB, Callback callback,
                         Pars pars) {
  SendRT(func, funcCB, std::move(callback), kReplyTimeoutMs, nullptr, nullptr, std::move(pars));
}
void ClientManager::Send(const std::string& func, const std::string& funcCB, Callback callback,
                         std::int32_t millisecondsDelay, Pars pars) {
  SendRT(func, funcCB, std::move(callback), millisecondsDelay, nullptr, nullptr, std::move(pars));
}
void ClientManager::Send(const std::string& func, const std::string& funcCB, Callback callback,
                         std::int32_t millisecondsDelay, Action outTimeAct, Pars pars) {
  SendRT(func, funcCB, std::move(callback), millisecondsDelay, std::move(outTimeAct), nullptr,
         std::move(pars));
}
void ClientManager::Send(const std::string& func, const std::string& funcCB, Callback callback,
                         std::int32_t millisecondsDelay, Action outTimeAct, Context context,
                         Pars pars) {
  SendRT(func, funcCB, std::move(callback), millisecondsDelay, std::move(outTimeAct),
         std::move(context), std::move(pars));
}
void ClientManager::Send(Cmd cmd, const std::string& func, const std::string& funcCB,
                         Callback callback, std::int32_t millisecondsDelay, Action outTimeAct,
                         Context context, Pars pars) {
  Current().SendRT(cmd, func, funcCB, OnContext(std::move(callback), std::move(context)),
                   millisecondsDelay, std::move(outTimeAct), std::move(pars));
}
void ClientManager::SendRT(const std::string& func, const std::string& funcCB, Callback callback,
                           std::int32_t millisecondsDelay, Action outTimeAct, Context context,
                           Pars pars) {
  Current().SendRT(func, funcCB, OnContext(std::move(callback), std::move(context)),
                   millisecondsDelay, std::move(outTimeAct), std::move(pars));
}

ClientManager::Callback ClientManager::OnContext(Callback callback, Context context) {
  if (!context || !callback) return callback;
  return [callback = std::move(callback), context = std::move(context)](const Pars& pars) {
    context->Post([callback, pars] { callback(pars); });
  };
}

// ---- static operations --------------------------------------------------------

ClientManager& ClientManager::Required() {
  std::shared_ptr<ClientManager> i = Instance();
  if (!i) throw Rt::NullReferenceException("There is no ClientManager");
  return *i;
}

std::string ClientManager::Identify() { return Required().client()->Identify(); }
std::int32_t ClientManager::UID() { return Required().client()->UID(); }
void ClientManager::AddOperation(Share::Operation operation) {
  Required().client()->AddOperation(std::move(operation));
}
void ClientManager::AddRpc(const Rt::Object& target) { Required().client()->AddRpcHandle(target); }
void ClientManager::RemoveRpc(const Rt::Object& target) { Required().client()->RemoveRpc(target); }

bool ClientManager::IsLocal(const std::string& name) {
  std::shared_ptr<ClientManager> i = Instance();
  return i && i->_client && i->_client->Identify() == name;
}

bool ClientManager::IsLocal(std::int32_t uid) {
  std::shared_ptr<ClientManager> i = Instance();
  return i && i->_client && i->_client->UID() == uid;
}

void ClientManager::CallVentor(Action action) {
  Required().client()->WorkerQueue.Enqueue(std::move(action));
}

// ---- steps --------------------------------------------------------------------------

void ClientManager::Awake() {
  SingleCase<ClientManager>::Awake();
  if (Instance().get() != this) return;
  mainInstance = true;
  if (dontDestroyOnLoad) VentorEngine::Object::DontDestroyOnLoad(gameObject());
  VentorEngine::Application::runInBackground(true);
}

void ClientManager::Start() {
  LogModeBinding::Bind(logMode);
  if (startConnect) Connect();
}

void ClientManager::Update() {
  if (_client) _client->NetworkTick();
}

void ClientManager::OnDestroy() {
  if (!mainInstance) return;
  if (_client) _client->Close(true, 1000);
  LogModeBinding::Remove(logMode);
}

}  // namespace Net::Component
