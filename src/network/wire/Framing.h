// The one wire format of client and server: messages become records (kind
// 'D' for a serialised call or 'J' for raw bytes, command, compact length,
// body); records are packed behind a check head into UDP datagrams (CRC8 of
// the rest, or the scrambled MD5 of the records) or TCP frames (int32
// length, CRC8 of those 4 bytes, [scrambled MD5]), or written with no head
// for the reliable-UDP kernel. The readers check heads, split records and
// hand each message to the side's handler; the TCP stream reader reassembles
// frames cut across chunks.
//
// Client and server differ only in what Hooks says: the codec, the handler,
// the "{0}" of the log lines, whether relay commands are decoded, whether a
// head-only datagram is sent, and where receive progress goes.
//
// The MD5 head is integrity, not secrecy: its Password travels with the
// program. Password is never logged.
//
// Threads: settings are set before the loops start. The writer runs on the
// one thread of the send loop that owns the stream; the readers run on the
// receiving thread of their connection (a TcpStreamState belongs to it). No
// lock is taken; the hooks run on the calling thread.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "containers/QueueSafe.h"
#include "core/stream/Segment.h"
#include "core/stream/SegmentPtr.h"
#include "network/share/FuncData.h"
#include "network/share/RPCModel.h"
#include "network/share/RTProgress.h"
#include "network/wire/TcpStreamState.h"

namespace Net::Wire {

class Framing {
 public:
  enum class Transport { Udp, Tcp };

  struct Hooks {
    // The remote-call codec in force (client OnSerializeRPC, server
    // OnSerializeRpc); an empty result skips the message. Unset: calls are
    // written as their buffer.
    std::function<std::vector<std::uint8_t>(const Share::RPCModel&)> serializeRpc;
    // Decodes a 'D' body (buffer, index, count); `error` skips the record.
    // Unset: 'D' records reach the handler undecoded.
    std::function<Share::FuncData(const System::SharedBytes&, int, int)> deserializeRpc;
    // One received message; the segment's Position is at the body. The
    // model points into the segment's array.
    std::function<void(Share::RPCModel&, System::Segment&)> handler;
    // The "{0}" of the log lines (client: its user id; server: the player).
    std::function<std::string()> peerText;
    // Puts a finished datagram or frame on the wire (SendByteData).
    std::function<void(const std::vector<std::uint8_t>&, bool reliable)> sendByteData;
    // Receive progress of a TCP frame arriving over several chunks.
    std::function<void(const Share::RTProgress&)> revdProgress;
    // The server hands the relay commands (3 to 7, 23) on undecoded.
    bool decodeRelay = true;
    // The client sends a datagram holding only its head at the MTU bound;
    // the server skips it.
    bool sendHeadOnly = true;
  };

  // The packet cipher's seed shared by every peer of this build.
  static constexpr std::int32_t DefaultPassword = 758426193;
  static constexpr std::int32_t DefaultMTU = 1300;
  static constexpr std::int32_t DefaultPackageLength = 1000;
  static constexpr std::int32_t DefaultPackageSize = 5 * 1024 * 1024;
  // Bytes added to every size estimate of the writer.
  static constexpr std::int32_t kRecordReserve = 15;
  static constexpr std::uint8_t kCallKind = 'D';
  static constexpr std::uint8_t kRawKind = 'J';

  Framing(Transport transport, Hooks hooks);

  // ---- settings -------------------------------------------------------
  // Head length: 1 or 16 (UDP), 5 or 21 (TCP).
  std::int32_t frame;
  std::int32_t MTU = DefaultMTU;
  std::int32_t PackageLength = DefaultPackageLength;
  std::int32_t PackageSize = DefaultPackageSize;
  std::int32_t Password = DefaultPassword;
  bool MD5CRC() const { return md5crc_; }
  // Also sets frame.
  void MD5CRC(bool value);
  Transport transport() const { return transport_; }
  Hooks& hooks() { return hooks_; }

  // ---- writing --------------------------------------------------------
  // Position = frame.
  void WriteDataHead(System::Segment& stream) const;
  // Up to count queued messages as records behind the head. May replace the
  // stream by a larger pooled one (the old one goes back to the pool) and,
  // for an unreliable batch, send full batches itself at the MTU bound.
  void WriteDataBody(System::SegmentPtr& stream, System::QueueSafe<Share::RPCModel>& queue,
                     std::int32_t count, bool reliable);
  // Count = Position = frame.
  void ResetDataHead(System::Segment& stream) const;
  // Writes the head (of this transport's form) and returns a copy of the
  // finished datagram or frame; Position is then 0.
  std::vector<std::uint8_t> PackData(System::Segment& stream) const;

  // ---- reading --------------------------------------------------------
  // Checks a datagram's head (Position at 0) or a TCP frame's MD5
  // (Position at 5) and reads the records up to Count. Client
  // ResolveBuffer, server DataCRCHandle.
  void ResolveBuffer(System::Segment& buffer, bool isTcp);
  // Whether a datagram's head (Position at 0) passes its check, without
  // reading its records or logging.
  bool CheckHead(const System::Segment& datagram) const;
  // Reads records from Position to Count and hands each to the handler. A
  // handler or codec that throws is logged and the next record is read.
  void DataHandle(System::Segment& buffer);
  // Reads the TCP frames of one received chunk (Position to Count of a
  // pooled segment), holding a partial frame in state until later chunks
  // complete it. The chunk may be replaced by another pooled segment (the
  // old one goes back to the pool); the caller returns `chunk` as usual.
  // The caller clears its heartbeat count first. False after a bad head:
  // the stream is out of step and the transport may close it.
  bool ResolveBuffer(TcpStreamState& state, System::SegmentPtr& chunk);

 private:
  void Send(const std::vector<std::uint8_t>& bytes, bool reliable);
  std::string PeerText() const;
  // Fills bytes 0..15 at `at` with the scrambled MD5 of bytes from..end.
  void WriteDigest(std::uint8_t* at, const std::uint8_t* from, std::size_t count) const;
  // Whether the 16 scrambled bytes at `got` are the digest of from..end.
  bool DigestMatches(const std::uint8_t* got, const std::uint8_t* from, std::size_t count) const;
  void Hold(TcpStreamState& state, const std::uint8_t* from, std::int32_t count,
            std::int32_t stackCount);

  Transport transport_;
  Hooks hooks_;
  bool md5crc_ = false;
};

}  // namespace Net::Wire
