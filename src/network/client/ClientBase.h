// The abstract client core, datagram form: one object is one connection to
// one server. It owns the socket, the connection state, the user identity
// the server assigns, the two send queues, the pending scene operations,
// the two main-thread queues, the remote-call registry, the receive thread
// and its timer events. Transports derive from it (the datagram transport
// installs the reliable kernel in Lumo).
//
// Threads: Connect, Close, the send API and NetworkTick may be called from
// any thread (the game's main thread, usually). The identity loop runs on a
// pool worker, the receive loop on the thread "ReceiveHandle" (or the
// scheduler without IsMultiThread), the timer events on the scheduler's
// thread. State, counters and the send queues are atomics; everything that
// reaches the game is posted to WorkerQueue or RpcWorkQueue and runs in
// NetworkTick. Threads stop cooperatively and never join themselves.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include "containers/ListSafe.h"
#include "containers/QueueSafe.h"
#include "core/log/NDebug.h"
#include "network/adapter/AdapterType.h"
#include "network/adapter/IAdapter.h"
#include "network/adapter/ISerializeAdapter.h"
#include "network/client/RequestTable.h"
#include "network/rpc/RpcHelper.h"
#include "network/rpc/RpcRegistry.h"
#include "network/server/Dataflow.h"
#include "network/share/FileData.h"
#include "network/share/FlowControlMode.h"
#include "network/share/FuncData.h"
#include "network/share/ILumo.h"
#include "network/share/INetworkHandle.h"
#include "network/share/NetworkState.h"
#include "network/share/Operation.h"
#include "network/share/OperationList.h"
#include "network/share/RPCModel.h"
#include "network/share/RPCModelTask.h"
#include "network/share/RTProgress.h"
#include "network/transfer/FileTransfers.h"
#include "network/wire/Framing.h"
#include "platform/os/IpEndPoint.h"
#include "platform/os/UdpSocket.h"
#include "platform/runtime/AsyncResult.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/NamedThread.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/TypeBuilder.h"

namespace Net::Client {

// A command byte where an overload must tell it apart from a method hash.
struct Cmd {
  std::uint8_t value = 0;
  constexpr explicit Cmd(std::uint8_t cmd) : value(cmd) {}
};

class ClientBase : public Share::RpcRegistry {
 public:
  using Action = std::function<void()>;
  using ResultAction = std::function<void(bool)>;
  using ConnectTask = std::shared_ptr<Rt::AsyncResult<bool>>;
  using Queue = System::QueueSafe<Share::RPCModel>;
  using Pars = std::vector<Rt::Object>;
  using Bytes = std::vector<std::uint8_t>;
  // A request's awaitable outcome: the task, completed or not (expired).
  using CallTask = RequestTable::CallResult;
  // Runs with the reply's arguments.
  using Callback = std::function<void(const Pars&)>;
  using ProgressHandler = std::function<void(const Share::RTProgress&)>;

  ClientBase();
  explicit ClientBase(bool useVentorThread);
  // Closes the client (with Close's pause) unless it is already closed.
  ~ClientBase() override;
  ClientBase(const ClientBase&) = delete;
  ClientBase& operator=(const ClientBase&) = delete;

  // ---- settings (set before Connect unless said otherwise) ---------------
  std::string host = "127.0.0.1";
  std::int32_t port = 9543;
  virtual std::int32_t frame() const { return framing_.frame; }
  virtual void frame(std::int32_t value) { framing_.frame = value; }
  std::atomic<std::int32_t> HeartInterval{1000};
  std::atomic<std::uint8_t> HeartLimit{5};
  virtual bool MD5CRC() const { return framing_.MD5CRC(); }
  virtual void MD5CRC(bool value) { framing_.MD5CRC(value); }
  // The packet scrambler's seed; must equal the server's. Never logged.
  std::int32_t Password() const { return framing_.Password; }
  void Password(std::int32_t value) { framing_.Password = value; }
  std::int32_t PackageLength() const { return framing_.PackageLength; }
  void PackageLength(std::int32_t value) { framing_.PackageLength = value; }
  std::int32_t PackageSize = Wire::Framing::DefaultPackageSize;
  virtual std::int32_t MTU() const { return framing_.MTU; }
  virtual void MTU(std::int32_t value) { framing_.MTU = value; }
  // The reliable kernel's settings; the datagram transport forwards them to
  // its kernel.
  virtual std::int32_t RTO() const { return rto_.load(); }
  virtual void RTO(std::int32_t value) { rto_.store(value); }
  virtual std::int32_t MTPS() const { return mtps_.load(); }
  virtual void MTPS(std::int32_t value) { mtps_.store(value); }
  virtual Share::FlowControlMode FlowControl() const { return flowControl_.load(); }
  virtual void FlowControl(Share::FlowControlMode value) { flowControl_.store(value); }
  // LAN discovery's target address: the limited broadcast address unless
  // set (tests and tools use 127.0.0.1).
  std::string BroadcastHost = "255.255.255.255";
  std::atomic<std::int32_t> LimitQueueCount{65535};
  std::atomic<bool> SendOperationReliable{false};
  std::int32_t SendInterval() const { return sendInterval_.load(); }
  // While the send event exists its period changes; its next due time stays.
  void SendInterval(std::int32_t value);
  std::atomic<std::int32_t> ReconnectCount{10};
  std::atomic<std::int32_t> ReconnectInterval{2000};
  bool IsMultiThread = true;
  bool UseVentorThread = false;
  std::atomic<bool> LogRpc{false};
  std::int32_t Version = 1;
  std::shared_ptr<Adapter::ISerializeAdapter> SerializeAdapter() const;
  std::shared_ptr<Share::ILumo> Lumo() const;
  void Lumo(std::shared_ptr<Share::ILumo> value);
  // The datagram socket (none before connecting and after closing). One
  // given here is what Connect then checks instead of opening its own.
  std::shared_ptr<Os::UdpSocket> Client() const { return Socket(); }
  void Client(std::shared_ptr<Os::UdpSocket> socket);

  // ---- connection state ---------------------------------------------------
  Share::NetworkState NetworkState() const { return networkState_.load(); }
  bool Connected() const { return connected_.load(); }
  bool IsOpenClient() const { return openClient_.load(); }
  std::int32_t UID() const { return uid_.load(); }
  std::int32_t PreUserId() const { return preUserId_.load(); }
  std::string Identify() const;
  // The reconnect token of the last identity reply (empty when it had none),
  // kept for the stream transport's hello.
  Bytes ReconnectToken() const;
  std::int32_t CurrReconnect() const { return currReconnect_.load(); }
  std::int32_t Heart() const { return heart_.load(); }
  // The process-wide current client.
  static ClientBase* Instance();

  // ---- events (posted ones run in NetworkTick) ----------------------------
  Rt::Event<> OnConnectedHandle, OnConnectFailedHandle, OnTryToConnectHandle,
      TryToConnectFailedHandle, OnConnectLostHandle, OnDisconnectHandle, OnReconnectHandle,
      OnCloseConnectHandle, OnQueueCancellation, OnServerFull;
  Rt::Event<const Share::RPCModel&> OnReceiveDataHandle, OnSyncPropertyHandle;
  // Called each second on the scheduler's thread.
  Rt::Event<const Server::Dataflow&> OnNetworkDataTraffic;
  Rt::Event<const Share::OperationList&> OnOperationSync;
  Rt::Event<std::uint32_t> OnPingCallback;
  Rt::Event<const Os::IpEndPoint&> OnP2PCallback;
  Rt::Event<const std::string&, std::uint16_t> OnSwitchPortHandle;
  Rt::Event<std::int32_t, std::int32_t> OnWhenQueuing;
  Rt::Event<std::int32_t> OnUpdateVersion;
  // Kept for the game's code; the core never raises it.
  Rt::Event<std::int32_t, std::int32_t> OnRegisterNetworkIdentity;
  // Raised by the stream transport when a frame could not be sent.
  Rt::Event<const Bytes&, bool> OnSendErrorHandle;
  // Progress of large reliable transfers (posted; the datagram transport
  // hands them to its kernel).
  virtual ProgressHandler OnRevdRTProgress() const;
  virtual void OnRevdRTProgress(ProgressHandler handler);
  virtual ProgressHandler OnSendRTProgress() const;
  virtual void OnSendRTProgress(ProgressHandler handler);
  // Text handlers bound to all three outputs of NDebug.
  struct LogEvent {
    void Add(const Event::NDebug::LogAction& handler) { Event::NDebug::BindLogAll(handler); }
    void Remove(const Event::NDebug::LogAction& handler) { Event::NDebug::RemoveLogAll(handler); }
  } Log;

  // Single-slot hooks; Connect fills those still unset.
  using AddRpcHook =
      std::function<void(const Rt::Object&, bool, const Helper::RpcHelper::Collector&)>;
  using TargetHook = std::function<void(const Rt::Object&)>;
  using ModelHook = std::function<void(const Share::RPCModel&)>;
  using SerializeRpcHook = std::function<Bytes(const Share::RPCModel&)>;
  using DeserializeRpcHook = std::function<Share::FuncData(const System::SharedBytes&, int, int)>;
  using SerializeOptHook = std::function<Bytes(const Share::OperationList&)>;
  using DeserializeOptHook =
      std::function<Share::OperationList(const System::SharedBytes&, int, int)>;
  void OnAddRpcHandle(AddRpcHook hook);
  void OnRemoveRpc(TargetHook hook);
  void OnRPCExecute(ModelHook hook);
  void OnSerializeRPC(SerializeRpcHook hook);
  void OnDeserializeRPC(DeserializeRpcHook hook);
  void OnSerializeOPT(SerializeOptHook hook);
  void OnDeserializeOPT(DeserializeOptHook hook);
  // Where a request waits; null from it leaves the request nothing to wait on.
  using RpcTaskHook =
      std::function<std::shared_ptr<Share::RPCMethodBody>(std::uint16_t, const std::string&)>;
  void OnRpcTaskRegister(RpcTaskHook hook);

  // Adds the action to the event of a state (nothing for None,
  // TryToConnectFailed, Connection and OnWhenQueuing).
  void AddStateHandler(Share::NetworkState listen, Action action);
  // The listener must outlive its binding.
  void BindNetworkHandle(Share::INetworkHandle* network);
  void RemoveNetworkHandle(Share::INetworkHandle* network);

  // ---- life cycle ------------------------------------------------------------
  ConnectTask Connect();
  ConnectTask Connect(ResultAction result);
  virtual ConnectTask Connect(std::string host, std::int32_t port);
  virtual ConnectTask Connect(std::string host, std::int32_t port, ResultAction result);
  virtual ConnectTask Connect(std::string host, std::int32_t port, std::int32_t localPort,
                              ResultAction result);
  virtual void Close(bool await = true, std::int32_t millisecondsTimeout = 1000);
  void Dispose() { Close(true, 1000); }
  void Disconnect(bool reuseSocket);
  // Runs what was posted before the call.
  void NetworkTick();
  void InvokeInMainThread(Action action);
  void SetHeartTime(std::uint8_t timeoutLimit, std::int32_t interval);
  void SetHeartInterval(std::int32_t interval);

  // ---- send API -------------------------------------------------------------
  virtual void Send(const Bytes& buffer);
  virtual void Send(Cmd cmd, const Bytes& buffer);
  virtual void Send(const std::string& func, Pars pars);
  virtual void Send(Cmd cmd, const std::string& func, Pars pars);
  virtual void Send(Share::MethodHash methodHash, Pars pars);
  virtual void Send(Cmd cmd, Share::MethodHash methodHash, Pars pars);
  void Send(Share::RPCModel model);
  virtual void SendRT(const std::string& func, Pars pars);
  virtual void SendRT(Cmd cmd, const std::string& func, Pars pars);
  virtual void SendRT(Share::MethodHash methodHash, Pars pars);
  virtual void SendRT(Cmd cmd, Share::MethodHash methodHash, Pars pars);
  virtual void SendRT(Share::RPCModel model);
  virtual void SendRT(const Bytes& buffer);
  virtual void SendRT(Cmd cmd, const Bytes& buffer);
  void CallRpc(const std::string& func, Pars pars) { Send(func, std::move(pars)); }
  void CallRpc(Cmd cmd, const std::string& func, Pars pars) { Send(cmd, func, std::move(pars)); }
  void Request(const std::string& func, Pars pars) { Send(func, std::move(pars)); }
  void Request(Cmd cmd, const std::string& func, Pars pars) { Send(cmd, func, std::move(pars)); }
  void TestRPCQueue(Share::RPCModel model);
  bool CheckSend() const;
  bool CheckSendRT() const;
  void AddOperation(const std::string& func, Pars pars);
  void AddOperation(Cmd cmd, const std::string& func, Pars pars);
  void AddOperation(Share::MethodHash func, Pars pars);
  void AddOperation(Cmd cmd, Share::MethodHash func, Pars pars);
  void AddOperation(Share::Operation opt);
  void AddOperations(const std::vector<Share::Operation>& list);
  // Operations waiting for the next send tick.
  std::int32_t OperationCount() const { return operations_.Count(); }
  void Ping();
  void Ping(std::function<void(std::uint32_t)> callback);
  // ---- requests ----------------------------------------------------------------
  // Sends reliably and waits, polled at each NetworkTick, for the reply
  // method's call (by hash when not 0, else by name) until the time-out
  // (0: 5000 ms, -1: no practical limit). Unset forms: cmd 1 (CallRpc),
  // 5000 ms, intercept on; one name or hash serves request and reply.
  virtual CallTask Call(Cmd cmd, const std::string& func, const std::string& callbackFunc,
                        Share::MethodHash func1, Share::MethodHash callbackFunc1,
                        std::int32_t timeoutMilliseconds, bool intercept, Pars pars);
  CallTask Call(const std::string& funcAndCb, Pars pars);
  CallTask Call(const std::string& funcAndCb, std::int32_t timeout, Pars pars);
  CallTask Call(const std::string& funcAndCb, std::int32_t timeout, bool intercept, Pars pars);
  CallTask Call(Cmd cmd, const std::string& funcAndCb, std::int32_t timeout, Pars pars);
  CallTask Call(Cmd cmd, const std::string& funcAndCb, std::int32_t timeout, bool intercept,
                Pars pars);
  CallTask Call(const std::string& func, const std::string& callbackFunc, Pars pars);
  CallTask Call(const std::string& func, const std::string& callbackFunc, std::int32_t timeout,
                Pars pars);
  CallTask Call(const std::string& func, const std::string& callbackFunc, std::int32_t timeout,
                bool intercept, Pars pars);
  CallTask Call(Cmd cmd, const std::string& func, const std::string& callbackFunc,
                std::int32_t timeout, Pars pars);
  CallTask Call(Cmd cmd, const std::string& func, const std::string& callbackFunc,
                std::int32_t timeout, bool intercept, Pars pars);
  CallTask Call(Share::MethodHash funcAndCb, Pars pars);
  CallTask Call(Share::MethodHash funcAndCb, std::int32_t timeout, Pars pars);
  CallTask Call(Share::MethodHash funcAndCb, std::int32_t timeout, bool intercept, Pars pars);
  CallTask Call(Cmd cmd, Share::MethodHash funcAndCb, std::int32_t timeout, Pars pars);
  CallTask Call(Cmd cmd, Share::MethodHash funcAndCb, std::int32_t timeout, bool intercept,
                Pars pars);
  CallTask Call(Share::MethodHash func, Share::MethodHash callbackFunc, Pars pars);
  CallTask Call(Share::MethodHash func, Share::MethodHash callbackFunc, std::int32_t timeout,
                Pars pars);
  CallTask Call(Share::MethodHash func, Share::MethodHash callbackFunc, std::int32_t timeout,
                bool intercept, Pars pars);
  CallTask Call(Cmd cmd, Share::MethodHash func, Share::MethodHash callbackFunc,
                std::int32_t timeout, Pars pars);
  CallTask Call(Cmd cmd, Share::MethodHash func, Share::MethodHash callbackFunc,
                std::int32_t timeout, bool intercept, Pars pars);
  // A reliable call whose reply runs `callback` at the next NetworkTick;
  // `outTimeAct` is posted at the expiry when no reply came (defaults:
  // 8000 ms, no action, cmd 1). Dropped silently while not connected.
  virtual void SendRT(const std::string& func, const std::string& funcCB, Callback callback,
                      Pars pars);
  virtual void SendRT(const std::string& func, const std::string& funcCB, Callback callback,
                      std::int32_t timeoutMilliseconds, Pars pars);
  virtual void SendRT(const std::string& func, const std::string& funcCB, Callback callback,
                      std::int32_t timeoutMilliseconds, Action outTimeAct, Pars pars);
  virtual void SendRT(Cmd cmd, const std::string& func, const std::string& funcCB,
                      Callback callback, std::int32_t timeoutMilliseconds, Action outTimeAct,
                      Pars pars);
  virtual void SendRT(Share::MethodHash func, Share::MethodHash funcCB, Callback callback,
                      Pars pars);
  virtual void SendRT(Share::MethodHash func, Share::MethodHash funcCB, Callback callback,
                      std::int32_t timeoutMilliseconds, Pars pars);
  virtual void SendRT(Share::MethodHash func, Share::MethodHash funcCB, Callback callback,
                      std::int32_t timeoutMilliseconds, Action outTimeAct, Pars pars);
  virtual void SendRT(Cmd cmd, Share::MethodHash func, Share::MethodHash funcCB, Callback callback,
                      std::int32_t timeoutMilliseconds, Action outTimeAct, Pars pars);
  // Requests whose wait (a Call, a time-out action) is still polled.
  int WaitingRequests() const { return requests_.Count(); }

  // ---- file transfer ------------------------------------------------------------
  // Progress of files sent and received: at most once a second, then one
  // Complete (posted).
  Rt::Event<const Share::RTProgress&> OnSendFileProgress, OnRevdFileProgress;
  // Where a received file is stored, by its name (on the receiving thread);
  // unset, or "": the download folder under Config::BasePath().
  using DownloadFileHook = std::function<std::string(const std::string& fileName)>;
  // A completed received file, its stream at position 0 (posted); true, or
  // no hook, deletes the file afterwards.
  using ReceiveFileHook = std::function<bool(const Share::FileData&)>;
  void OnDownloadFileHandle(DownloadFileHook hook);
  void OnReceiveFileHandle(ReceiveFileHook hook);
  // Sends the file reliably, one chunk of bufferSize bytes in flight; false
  // (logged) when it cannot be read or bufferSize is below 1.
  bool SendFile(const std::string& filePath, std::int32_t bufferSize = 50000);
  // Transfers still open each way.
  std::size_t SendingFiles() const { return files_.OutgoingCount(); }
  std::size_t ReceivingFiles() const { return files_.IncomingCount(); }

  // One ICMP echo of "Test" (1,000 ms, fragmentation forbidden); true on a
  // reply, false without one or without any ICMP socket.
  static bool PingServer(const std::string& ip);
  // LAN discovery on BroadcastHost at the client's port (or the one given):
  // a probe each second until a server answers with its IPv4 address
  // (result(true, address)) or 5,000 ms pass on the clock (result(false,
  // the time-out's text)); result is posted. The task is the listener's.
  std::shared_ptr<Rt::AsyncResult<bool>> Broadcast(
      std::function<void(bool, const std::string&)> result);
  std::shared_ptr<Rt::AsyncResult<bool>> Broadcast(
      std::int32_t port, std::function<void(bool, const std::string&)> result);

  // ---- registry owner -----------------------------------------------------------
  void RemoveRpc(const Rt::Object& target) override;
  void AddRpc(const Rt::Object& target, bool append = false,
              const Helper::RpcHelper::Collector& collector = nullptr);
  void AddRpcHandle(const Rt::Object& target, bool append,
                    const Helper::RpcHelper::Collector& collector);
  void AddRpcHandle(const Rt::Object& target) { AddRpcHandle(target, false, nullptr); }
  void BindRpc(const Rt::Object& target) { AddRpcHandle(target, false, nullptr); }
  void PushRpcData(const Share::RPCModel& model);
  void DispatchRpc(const std::string& name, Pars pars);
  void DispatchRpc(Share::MethodHash hash, Pars pars);
  virtual void OnInvokeRpc(Share::IRPCData& data);
  void AddAdapter(const std::shared_ptr<Adapter::IAdapter>& adapter);
  void AddAdapter(Adapter::AdapterType type, const std::shared_ptr<Adapter::IAdapter>& adapter);

  // Actions posted and not yet run.
  System::QueueSafe<Action> WorkerQueue;

 protected:
  // A transport with another head form (the stream transport's frames).
  explicit ClientBase(Wire::Framing::Transport transport);

  // ---- overridable steps -------------------------------------------------------
  virtual ConnectTask ConnectResult(const std::string& host, std::int32_t port,
                                    std::int32_t localPort, ResultAction result);
  virtual ConnectTask CheckIdentity(Action begin, ResultAction result);
  // Runs a connect's loop on a pool worker (Close and destruction wait for
  // it), then result and the task with its outcome.
  ConnectTask RunConnectLoop(std::function<bool()> body, ResultAction result);
  // Sends the discovery probe: one datagram holding a raw empty Broadcast
  // record behind this client's head.
  virtual void BroadcastSend(Os::UdpSocket& socket, const Os::IpEndPoint& target);
  virtual void StartupThread();
  virtual void OnConnected(bool isConnect, ResultAction result);
  virtual bool NetworkFlowHandler();
  virtual bool HeartHandler();
  virtual void Reconnection();
  virtual bool SyncVarHandler();
  virtual void Receive(bool isSleep);
  virtual void RPCDataHandle(Share::RPCModel& model, System::Segment& segment);
  virtual void InvokeInMainThread(Share::RPCModel model);
  virtual void OnSwitchPortInternal(const std::string& host, std::uint16_t port);
  virtual void SendDirect();
  virtual void SendOperations();
  virtual void OnOptPacket(std::int32_t count);
  virtual void SendDataHandle(Queue& queue, bool reliable);
  virtual void SendRTDataHandle();
  virtual void SendByteData(const Bytes& buffer, bool reliable);
  virtual Bytes OnSerializeRpcInternal(const Share::RPCModel& model);
  virtual Share::FuncData OnDeserializeRpcInternal(const System::SharedBytes& buffer, int index,
                                                   int count);
  virtual Bytes OnSerializeOptInternal(const Share::OperationList& list);
  virtual Share::OperationList OnDeserializeOptInternal(const System::SharedBytes& buffer,
                                                        int index, int count);
  // The described type the client registers itself under (its own class).
  virtual const Rt::Type* SelfType() const;

  // The reliable request whose reply (hash cb1 when not 0, else name cb)
  // runs the callback.
  virtual void SendRT(Share::RPCModel model, const std::string& cb, std::uint16_t cb1,
                      Callback callback, std::int32_t timeoutMilliseconds, Action outTimeAct);
  // Posts OnRevdRTProgress with currValue / dataCount as a percent.
  void InvokeRevdRTProgress(std::int32_t currValue, std::int32_t dataCount);
  // Whether a socket is held, and closing and dropping it.
  virtual bool HasSocket() const { return Socket() != nullptr; }
  virtual void CloseSocket();
  // Close's steps after its disconnect message: not open, ConnectClosed,
  // the pause, threads stopped, socket closed, (queues replaced), UID and
  // reconnect count 0, Instance cleared, kernel disposed, the log line.
  void CloseClient(bool await, std::int32_t millisecondsTimeout, bool replaceQueues,
                   const std::string& logText);
  void SetConnected(bool value) { connected_.store(value); }
  void SetState(Share::NetworkState state) { networkState_.store(state); }
  // The failure of an identity reply that could not be applied (empty: none).
  std::string IdentityFailure() const;
  void ClearIdentityFailure();

  void NetworkException(const std::exception& ex);
  void OnReconnectConnected(bool isConnect);
  void AbortedThread();
  // Ends the client's threads (never joining the calling one).
  void StopThreads();

  // The unreliable and reliable send queues (replaced whole on loss,
  // reconnection and close).
  std::shared_ptr<Queue> RpcModels() const { return rPCModels_.load(); }
  std::shared_ptr<Queue> RtRpcModels() const { return rtRPCModels_.load(); }
  void ResetQueues();
  // ResetQueues, carrying over the reliable kernel's packets already queued.
  void ResetQueuesKeepingKernelPackets();
  Wire::Framing& Framing() { return framing_; }
  std::shared_ptr<Os::UdpSocket> Socket() const;

  std::atomic<std::int32_t> localPort{0};
  std::atomic<std::int32_t> heart_{0};
  // Traffic counters, reset every second.
  std::atomic<std::int32_t> sendCount{0}, sendAmount{0}, receiveCount{0}, receiveAmount{0},
      resolveAmount{0}, sendLoopNum{0}, revdLoopNum{0};
  std::atomic<std::int64_t> outflowTotal{0}, inflowTotal{0};
  // Timer event ids of StartupThread (0: none).
  std::atomic<std::int32_t> networkFlowHandlerID{0}, heartHandlerID{0}, syncVarHandlerID{0},
      updateHandlerID{0}, sendHandlerID{0}, singleReceiveHandlerID{0};
  std::recursive_mutex SyncRoot;
  // Reassembly of the stream transport (which makes it); Close drops it
  // once the receiving threads are stopped.
  std::unique_ptr<Wire::TcpStreamState> StackStream;

 private:
  struct Hooks {
    AddRpcHook addRpc;
    TargetHook removeRpc;
    ModelHook rpcExecute;
    SerializeRpcHook serializeRpc;
    DeserializeRpcHook deserializeRpc;
    SerializeOptHook serializeOpt;
    DeserializeOptHook deserializeOpt;
    RpcTaskHook rpcTaskRegister;
  };
  Hooks HooksCopy() const;
  // The default registration hooks: the registry under SyncRoot.
  AddRpcHook AddRpcInternal();
  TargetHook RemoveRpcInternal();
  void Post(Action action);
  bool IdentityLoop(const Action& begin);
  void ApplyIdentity(System::Segment& segment);
  void ReceiveLoop(std::stop_token stop);
  bool SendDataHandler();
  bool UpdateHandler();
  // A timer event's body that runs while the client is alive and gives
  // false (removing the event) once it is not.
  std::function<bool()> Guarded(std::function<bool()> body) const;
  void WaitIdentityLoop();
  bool EnqueueChecked(Queue& queue, const Share::RPCModel& model);

  Wire::Framing framing_;
  std::atomic<std::int32_t> sendInterval_{1};
  std::atomic<std::int32_t> rto_{1000};
  std::atomic<std::int32_t> mtps_{1048576};
  std::atomic<Share::FlowControlMode> flowControl_{Share::FlowControlMode::Normal};
  std::atomic<Share::NetworkState> networkState_{Share::NetworkState::None};
  std::atomic<bool> connected_{false};
  std::atomic<bool> openClient_{false};
  std::atomic<std::int32_t> uid_{0};
  std::atomic<std::int32_t> preUserId_{0};
  std::atomic<std::int32_t> currReconnect_{0};
  std::atomic<std::shared_ptr<Queue>> rPCModels_;
  std::atomic<std::shared_ptr<Queue>> rtRPCModels_;
  System::ListSafe<Share::Operation> operations_;

  mutable std::mutex stateLock_;  // identify_, token_, socket_, lumo_, adapter_, hooks_
  std::string identify_;
  Bytes token_;
  // Set when an identity reply could not be applied; fails the identity loop.
  std::string identityFailure_;
  std::vector<std::shared_ptr<Adapter::IAdapter>> eventAdapters_;
  std::shared_ptr<Os::UdpSocket> socket_;
  std::shared_ptr<Share::ILumo> lumo_;
  std::shared_ptr<Adapter::ISerializeAdapter> adapter_;
  Hooks hooks_;
  ProgressHandler revdRTProgress_, sendRTProgress_;
  RequestTable requests_;

  std::mutex threadLock_;
  std::map<std::string, std::jthread> threadDic_;

  // The identity loop in progress (at most one), and its thread.
  std::mutex loopLock_;
  std::condition_variable loopDone_;
  int loops_ = 0;
  std::thread::id loopThread_;

  // Discovery searches under way (joined on destruction).
  std::mutex discoveryLock_;
  std::vector<Rt::NamedThread> discovery_;

  // Timer events hold this; the destructor clears `alive` under the lock.
  struct Life {
    std::shared_mutex lock;
    bool alive = true;
  };
  std::shared_ptr<Life> life_ = std::make_shared<Life>();

  // The file transfers; last, so it goes first and its callbacks never
  // outlive what they reach.
  DownloadFileHook downloadFileHook_;  // under stateLock_
  ReceiveFileHook receiveFileHook_;    // under stateLock_
  Transfer::FileTransferOptions FileOptions();
  // Points the engine's callbacks at this client's send, events and hooks.
  void WireFiles();
  Transfer::FileTransfers files_{FileOptions()};
};

}  // namespace Net::Client

NET_TYPE(Net::Client::ClientBase, "Net.Client.ClientBase") { b.Class().NoFactory(); }
