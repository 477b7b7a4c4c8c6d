// The UDP transport whose socket reads and writes run on completions: one
// receive armed on the server socket at a time, re-armed from its own
// completion (two armed receives may finish out of order on io_uring), and
// each datagram sent from a pooled record. The completion threads
// ("IOCompletion0", ...) each own one completion queue; the receive lives on
// the first, each player's sends keep to one of them. The receive threads no longer
// poll the socket: the completion path is its only reader, so a player's
// datagrams reach its queue in the order they were taken off the socket.
// Every player gets a reliable channel (LumoKernel) with the server's
// settings, whose packets leave as records of command 15.
//
// Close joins the completion threads with the core's: each one stops its
// queue and waits out what is still in flight before it ends, so no
// operation is left on the socket when the core closes it (a send submitted
// after that is refused and its record goes back to the pool). Start makes
// new queues, so a second Start works as the first.
//
// Threads: as ServerBase; OnIOCompleted runs on the completion threads.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "containers/ObjectPool.h"
#include "core/log/NDebug.h"
#include "core/stream/BufferPool.h"
#include "network/server/DefaultScene.h"
#include "network/server/NetPlayer.h"
#include "network/server/ServerBase.h"
#include "network/server/internal/PoolReturn.h"
#include "network/server/internal/ReliableChannel.h"
#include "network/share/NetCmd.h"
#include "network/share/RPCModel.h"
#include "platform/os/CompletionQueue.h"
#include "platform/os/DatagramRecord.h"
#include "platform/os/IpEndPoint.h"
#include "platform/os/UdpSocket.h"
#include "platform/runtime/Format.h"

namespace Net::Server {

template <typename Player = NetPlayer, typename Scene = DefaultScene>
class UdpServerIocp : public ServerBase<Player, Scene> {
  using Base = ServerBase<Player, Scene>;

 public:
  using typename Base::PlayerPtr;
  using Record = std::shared_ptr<Os::DatagramRecord>;
  using RecordPool = System::ObjectPool<Os::DatagramRecord>;
  using Log_ = Net::Event::NDebug;

  enum class IoOperation { ReceiveFrom, SendTo };

  // The largest datagram sent; above it the reliable form is the way.
  static constexpr std::int32_t kMaxDatagramBytes = 65506;
  static constexpr int kCompletionThreads = 2;

  ~UdpServerIocp() override { this->Close(); }

  void CreateServerSocket(std::uint16_t port) override {
    auto socket = std::make_unique<Os::UdpSocket>();
    socket->Bind(Os::IpEndPoint::Parse("0.0.0.0", port));
    this->Port = socket->LocalEndPoint().Port;
    this->Server = std::move(socket);
  }

  // The queues (the backend the environment asks for), their threads, then
  // the first receive.
  void StartSocketHandler() override {
    lanes_.clear();
    receiveRecord_ = std::make_shared<Os::DatagramRecord>();
    for (int i = 0; i < kCompletionThreads; ++i) {
      auto lane = std::make_shared<Lane>();
      lane->queue = Os::CompletionQueue::Create();
      lanes_.push_back(lane);
      Record receive = i == 0 ? receiveRecord_ : nullptr;
      this->AddThread("IOCompletion" + std::to_string(i),
                      [this, lane, receive] { CompletionLoop(*lane, receive); });
    }
    ArmReceive();
  }

  // A finished send gives its record back to the pool; a received datagram
  // goes to its player (accepting a new sender) and the next receive is
  // armed while the server runs. Other completions are ignored.
  virtual void OnIOCompleted(const PlayerPtr& sender, const Record& record, IoOperation operation,
                             int result) {
    (void)sender;
    if (operation == IoOperation::SendTo) {
      RecordPool::Push(record);
      return;
    }
    if (operation != IoOperation::ReceiveFrom) return;
    if (result > 0 && this->IsRunServer) {
      try {
        System::SegmentPtr buffer = System::BufferPool::Take();
        detail::PoolReturn back(buffer);
        std::memcpy(buffer->Buffer->data(), record->Data(), static_cast<std::size_t>(result));
        buffer->Position = 0;
        buffer->Count = result;
        this->SetRAC(result);
        back.Release();
        this->ReceiveProcessed(record->Peer(), buffer, false);
      } catch (const std::exception& e) {
        Log_::LogError(e.what());
      }
    }
    if (this->Server && this->IsRunServer) ArmReceive();
  }

  // The completion path is the socket's only reader.
  void ReceiveProcessed(Os::IpEndPoint& endpoint, bool& isSleep) override {
    (void)endpoint;
    (void)isSleep;
  }
  using Base::ReceiveProcessed;

  // The player's reliable channel with the server's settings.
  void AcceptHander(const PlayerPtr& player) override {
    detail::GiveReliableChannel(*this, player);
  }
  using Base::AcceptHander;

  // A packet with records goes out from a pooled record; one above
  // kMaxDatagramBytes is refused with a line.
  void SendByteData(const PlayerPtr& player, const std::vector<std::uint8_t>& bytes,
                    bool reliable) override {
    (void)reliable;
    const auto length = static_cast<std::int32_t>(bytes.size());
    if (length <= this->frame()) return;
    if (length > kMaxDatagramBytes) {
      Log_::LogError(Rt::FormatNoThrow("[{0}] 数据太大! 请使用SendRT", player->ToString()));
      return;
    }
    if (!this->Server || lanes_.empty()) return;
    Record record = RecordPool::Take();
    record->SetPeer(player->RemotePoint);
    std::memcpy(record->Data(), bytes.data(), bytes.size());
    record->SetLength(length);
    // One player's datagrams keep to one queue, so they leave in order.
    Lane& lane = *lanes_[static_cast<std::uint32_t>(player->UserID) % lanes_.size()];
    // The tag owns a reference to the record until its completion.
    auto held = std::make_unique<Record>(record);
    std::unique_lock submitting(lane.submitLock);
    if (!lane.queue->SubmitSendTo(this->Server->Fd(), *record,
                                  reinterpret_cast<std::uint64_t>(held.get()))) {
      RecordPool::Push(std::move(record));
      return;
    }
    static_cast<void>(held.release());
    this->sendAmount.fetch_add(1);
    this->sendCount.fetch_add(length);
  }

 private:
  // The receive's tag; a send's tag is the address of its held record,
  // never odd.
  static constexpr std::uint64_t kReceiveTag = 1;

  // A completion queue and its submissions' lock: the completion thread
  // takes the lock once after each reap, so what a submitter wrote into a
  // record is ordered before its completion's handling in the program's own
  // terms, not only through the kernel.
  struct Lane {
    std::unique_ptr<Os::CompletionQueue> queue;
    std::mutex submitLock;
  };

  void ArmReceive() {
    if (lanes_.empty() || !this->Server || !receiveRecord_) return;
    Lane& lane = *lanes_.front();
    std::lock_guard submitting(lane.submitLock);
    lane.queue->SubmitReceiveFrom(this->Server->Fd(), *receiveRecord_, kReceiveTag);
  }

  // Reaps while the server runs, then stops the queue and waits out what is
  // still in flight, so the socket and the records outlive every operation.
  void CompletionLoop(Lane& lane, const Record& receive) {
    while (this->IsRunServer) ReapOnce(lane, receive);
    lane.queue->Stop();
    while (lane.queue->InFlight() > 0) ReapOnce(lane, receive);
  }
  void ReapOnce(Lane& lane, const Record& receive) {
    std::array<Os::Completion, 64> done{};
    try {
      const int n = lane.queue->Reap(done, 10);
      if (n > 0) {
        std::lock_guard<std::mutex> ordered(lane.submitLock);
      }
      for (int i = 0; i < n; ++i) Dispatch(done[static_cast<std::size_t>(i)], receive);
    } catch (const std::exception& e) {
      Log_::LogError(e.what());
    }
  }

  void Dispatch(const Os::Completion& completion, const Record& receive) {
    if (completion.UserData == Os::CompletionQueue::kReservedUserData) return;
    if (completion.UserData == kReceiveTag) {
      if (receive) {
        if (completion.Result >= 0) receive->SetLength(completion.Result);
        OnIOCompleted(nullptr, receive, IoOperation::ReceiveFrom, completion.Result);
      }
      return;
    }
    std::unique_ptr<Record> held(reinterpret_cast<Record*>(completion.UserData));
    OnIOCompleted(nullptr, *held, IoOperation::SendTo, completion.Result);
  }

  std::vector<std::shared_ptr<Lane>> lanes_;
  Record receiveRecord_;
};

}  // namespace Net::Server
