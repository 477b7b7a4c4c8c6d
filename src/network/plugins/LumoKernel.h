// LumoKernel: the reliable, ordered channel over an unreliable datagram path.
// Send queues whole buffers; Update cuts one into frames of at most MTU data
// bytes per call, numbers it as the next package and sends the frames that
// are due within the one-second window (frames and bytes); every frame is
// resent each RTO until it is acknowledged. Input stores received frames,
// acknowledges each valid one (repeats included) and releases packages
// strictly in package order to Receive. The kernel owns no socket, thread or
// clock of its own: time comes from the clock given at construction and
// packets leave only through OnSender.
//
// Received packets are hostile: a packet too short for its fields, with a
// compact count byte above 4 or an unknown code is ignored; a frame whose
// length, index or data size does not fit its package (an MTU mismatch
// between the ends, logged once) or that would exceed the receive caps
// (MaxPackageLength, PackageWindow, MaxPendingBytes) is dropped without an
// Ack and comes again by resend. The package due next is always admitted.
//
// Threads: Send, Update, HasSend, Input, Receive and Dispose hold SyncRoot
// for their whole run, so a send thread and a receive thread may use one
// kernel at once. OnSender and the progress events run inside that lock on
// the calling thread and must not call back into the kernel. The numeric
// settings are atomic and may be read or written from any thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "containers/MyDictionary.h"
#include "core/stream/SegmentPtr.h"
#include "core/stream/SharedBytes.h"
#include "network/plugins/DataFrame.h"
#include "network/plugins/DataPackage.h"
#include "network/share/ILumo.h"
#include "platform/runtime/Clock.h"

namespace Net::Plugins {

class LumoKernel final : public Share::ILumo {
 public:
  // Largest MTU: a 16-byte Frame header and the data fit a 65,536-byte
  // pooled buffer.
  static constexpr std::uint16_t kMaxMTU = 65520;

  explicit LumoKernel(std::shared_ptr<Rt::Clock> clock = Rt::Clock::Current());
  ~LumoKernel() override;
  LumoKernel(const LumoKernel&) = delete;
  LumoKernel& operator=(const LumoKernel&) = delete;

  std::uint16_t MTU() const override { return mtu_.load(std::memory_order_relaxed); }
  void MTU(std::uint16_t value) override;
  std::int32_t RTO() const override { return rto_.load(std::memory_order_relaxed); }
  void RTO(std::int32_t value) override { rto_.store(value, std::memory_order_relaxed); }
  std::int32_t MTPS() const override { return mtps_.load(std::memory_order_relaxed); }
  void MTPS(std::int32_t value) override { mtps_.store(value, std::memory_order_relaxed); }
  Share::FlowControlMode FlowControl() const override {
    return flowControl_.load(std::memory_order_relaxed);
  }
  void FlowControl(Share::FlowControlMode value) override {
    flowControl_.store(value, std::memory_order_relaxed);
  }
  // Smallest package that gets progress reports; 65,535.
  std::int32_t ProgressDataLen() const { return progressDataLen_.load(std::memory_order_relaxed); }
  void ProgressDataLen(std::int32_t value) {
    progressDataLen_.store(value, std::memory_order_relaxed);
  }

  static constexpr std::int32_t kDefaultMaxPackageLength = 128 * 1024 * 1024;
  static constexpr std::uint32_t kDefaultPackageWindow = 4096;
  static constexpr std::int64_t kDefaultMaxPendingBytes = std::int64_t{256} * 1024 * 1024;

  // Receive caps. Largest package a peer may announce (128 MiB); how far
  // ahead of the package due next a new package may start (4,096); total
  // length of the packages being assembled (256 MiB). The defaults sit above
  // the largest reliable message a client accepts; owners facing untrusted
  // peers lower them.
  std::int32_t MaxPackageLength() const {
    return maxPackageLength_.load(std::memory_order_relaxed);
  }
  void MaxPackageLength(std::int32_t value) {
    maxPackageLength_.store(value, std::memory_order_relaxed);
  }
  std::uint32_t PackageWindow() const { return packageWindow_.load(std::memory_order_relaxed); }
  void PackageWindow(std::uint32_t value) {
    packageWindow_.store(value, std::memory_order_relaxed);
  }
  std::int64_t MaxPendingBytes() const { return maxPendingBytes_.load(std::memory_order_relaxed); }
  void MaxPendingBytes(std::int64_t value) {
    maxPendingBytes_.store(value, std::memory_order_relaxed);
  }

  // The events are swapped under SyncRoot, so a handler is never replaced
  // while it runs on another thread.
  ProgressHandler OnRevdProgress() const override;
  void OnRevdProgress(ProgressHandler value) override;
  ProgressHandler OnSendProgress() const override;
  void OnSendProgress(ProgressHandler value) override;
  SenderHandler OnSender() const override;
  void OnSender(SenderHandler value) override;
  Os::IpEndPoint RemotePoint() const override;
  void RemotePoint(Os::IpEndPoint value) override;

  bool HasSend() override;
  void Input(std::span<const std::uint8_t> packet) override;
  void Update() override;
  void Send(std::vector<std::uint8_t> buffer) override;
  std::int32_t Receive(System::SegmentPtr& segment) override;
  void Dispose() override;

  // RemotePoint's text form; empty while it is cleared.
  std::string ToString() const;

  // The kernel's lock.
  std::recursive_mutex& SyncRoot() const { return syncRoot_; }

 private:
  using FrameMap = System::MyDictionary<std::int32_t, DataFrame>;

  void CheckNextSend();
  bool FastRetransmit(std::uint32_t package);
  void InputFrame(std::span<const std::uint8_t> packet);
  void InputAck(std::span<const std::uint8_t> packet);
  void ReleaseHeld();
  std::string PeerText() const;

  std::uint32_t pushPackage = 0;
  std::uint32_t senderPackage = 0;
  std::uint32_t revderPackage = 0;
  std::deque<std::vector<std::uint8_t>> senderQueue;
  std::deque<System::SegmentPtr> revderQueue;
  SenderHandler onSender_;
  ProgressHandler onSendProgress_;
  ProgressHandler onRevdProgress_;
  System::MyDictionary<std::uint32_t, std::shared_ptr<FrameMap>> senderDict;
  System::MyDictionary<std::uint32_t, std::shared_ptr<DataPackage>> revderDict;
  Os::IpEndPoint remotePoint_;
  mutable std::recursive_mutex syncRoot_;
  std::uint32_t tick = 0;
  std::uint32_t flowTick = 0;
  std::int64_t currFlow = 0;
  std::uint32_t progressTick = 0;
  std::atomic<std::uint16_t> mtu_{1300};
  std::atomic<std::int32_t> rto_{1000};
  std::int32_t ackNumber = 1;
  std::int32_t currAck = 0;
  std::atomic<std::int32_t> mtps_{1024 * 1024};
  std::atomic<std::int32_t> progressDataLen_{65535};
  std::atomic<Share::FlowControlMode> flowControl_{Share::FlowControlMode::Normal};

  std::atomic<std::int32_t> maxPackageLength_{kDefaultMaxPackageLength};
  std::atomic<std::uint32_t> packageWindow_{kDefaultPackageWindow};
  std::atomic<std::int64_t> maxPendingBytes_{kDefaultMaxPendingBytes};

  std::shared_ptr<Rt::Clock> clock_;
  // Bytes handed to Send and not yet cut, and packet bytes of frames not yet
  // acknowledged: what HasSend weighs against MTPS.
  std::int64_t queuedBytes_ = 0;
  std::int64_t unackedBytes_ = 0;
  // Total length of the packages in revderDict.
  std::int64_t heldBytes_ = 0;
  bool mtuMismatchLogged_ = false;
};

}  // namespace Net::Plugins
