// ILumo: what the owner of a reliable-UDP channel (a UDP client, a player of
// a UDP server) sees of its kernel. The owner hands whole buffers to Send,
// calls Update on its send step, feeds received kernel packets to Input and
// takes delivered packages with Receive; packets leave only through
// OnSender.
//
// Threads: the owner's send thread calls Send, Update and HasSend while its
// receive thread calls Input and Receive; each of these holds the kernel's
// lock. The settings may be read and written from any thread. The events
// run inside the lock on the calling thread and must not call back into the
// kernel.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "core/stream/SegmentPtr.h"
#include "core/stream/SharedBytes.h"
#include "network/share/FlowControlMode.h"
#include "network/share/RTProgress.h"
#include "platform/os/IpEndPoint.h"

namespace Net::Share {

class ILumo {
 public:
  // One kernel packet to send unreliably (the body of a record of command
  // 15). The array is not changed afterwards, so the owner may keep it.
  using SenderHandler = std::function<void(const System::SharedBytes& packet)>;
  using ProgressHandler = std::function<void(const RTProgress& progress)>;

  virtual ~ILumo() = default;

  // Data bytes per frame, 1 to 65,520; other values throw
  // ArgumentOutOfRangeException. Both ends must use the same value.
  virtual std::uint16_t MTU() const = 0;
  virtual void MTU(std::uint16_t value) = 0;
  // Resend interval in milliseconds.
  virtual std::int32_t RTO() const = 0;
  virtual void RTO(std::int32_t value) = 0;
  // Byte budget of frames per one-second window.
  virtual std::int32_t MTPS() const = 0;
  virtual void MTPS(std::int32_t value) = 0;
  virtual FlowControlMode FlowControl() const = 0;
  virtual void FlowControl(FlowControlMode value) = 0;
  virtual ProgressHandler OnRevdProgress() const = 0;
  virtual void OnRevdProgress(ProgressHandler value) = 0;
  virtual ProgressHandler OnSendProgress() const = 0;
  virtual void OnSendProgress(ProgressHandler value) = 0;
  virtual SenderHandler OnSender() const = 0;
  virtual void OnSender(SenderHandler value) = 0;
  // The peer's address; used only by the text form. Cleared, it is the
  // zero address and port, which the text form shows as empty.
  virtual Os::IpEndPoint RemotePoint() const = 0;
  virtual void RemotePoint(Os::IpEndPoint value) = 0;

  // True while queued and unacknowledged bytes reach MTPS: the owner feeds
  // Send only while this is false, so its own bounded queue takes the
  // back-pressure.
  virtual bool HasSend() = 0;
  // One received kernel packet.
  virtual void Input(std::span<const std::uint8_t> packet) = 0;
  // Cuts one queued buffer, renews the window and sends the due frames.
  virtual void Update() = 0;
  // Queues one whole buffer as the next package; an empty one is ignored.
  virtual void Send(std::vector<std::uint8_t> buffer) = 0;
  // The oldest delivered package (Position 0, Count its length) and its
  // length, or null and 0. The caller gives the segment back to the pool.
  virtual std::int32_t Receive(System::SegmentPtr& segment) = 0;
  // Starts over: package numbers 0, queues and maps empty, every held
  // segment back in the pool, RemotePoint cleared. Settings and events stay.
  virtual void Dispose() = 0;
};

}  // namespace Net::Share
