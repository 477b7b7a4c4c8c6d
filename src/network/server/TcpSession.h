// The TCP side of one player: its current socket, whether it is connected,
// the reassembly state of its incoming stream, its output buffer and the
// bytes that came behind the hello. A resume replaces the socket and bumps
// the generation, so the receive thread that watches the player sees the
// new connection, starts its reassembly afresh and feeds the early bytes.
//
// The socket is shared: whoever still may read or write it holds it, so its
// descriptor closes only with the last holder (a lost or removed one is
// shut down first, which ends every use of it).
//
// Threads: the fields under Lock() are written by the accept thread (resume)
// and the receive threads (lost); Stream belongs to the thread that holds
// the reader claim (TryClaim/Release); Output is used under the player's
// SendLock.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

#include "network/server/TcpOutputBuffer.h"
#include "network/share/ThreadGroup.h"
#include "network/wire/TcpStreamState.h"
#include "platform/os/TcpSocket.h"

namespace Net::Server {

class TcpSession {
 public:
  TcpSession(std::uint64_t id, std::shared_ptr<Os::TcpSocket> socket, std::int64_t outputLimit);

  std::uint64_t Id() const { return id_; }
  std::mutex& Lock() { return lock_; }

  // ---- under Lock() -----------------------------------------------------------
  const std::shared_ptr<Os::TcpSocket>& Socket() const { return socket_; }
  std::uint64_t Generation() const { return generation_; }
  bool Connected() const { return connected_; }
  // Removed for good: no resume takes it any more.
  bool Ended() const { return ended_; }
  void End() { ended_ = true; }
  // A new connection of the same player; the bytes after its hello wait
  // for the receive thread.
  void Replace(std::shared_ptr<Os::TcpSocket> socket, std::span<const std::uint8_t> early);
  void AddEarly(std::span<const std::uint8_t> early);
  std::vector<std::uint8_t> TakeEarly();
  // The connection of that generation is gone; false when a newer one
  // already replaced it.
  bool MarkLost(std::uint64_t generation);

  // Lock-free view of Connected() for the send path.
  bool IsConnected() const { return connectedView_.load(); }

  // ---- reader claim -------------------------------------------------------------
  // One receive thread (by group id, above 0) reads the socket at a time;
  // a player that moves to another group is handed over once the old thread
  // has let go.
  bool TryClaim(std::int32_t group);
  void Release(std::int32_t group);

  Wire::TcpStreamState Stream;
  // The connection Stream holds the bytes of; a newer one starts afresh.
  std::uint64_t StreamGeneration = 1;
  TcpOutputBuffer Output;
  // The receive thread given at accept; a scene's group replaces it while
  // the player is in that scene. Set before the session is shared.
  std::shared_ptr<Share::ThreadGroup> AcceptGroup;
  // The accept has finished (its hooks have run): from now on the socket
  // may be read.
  std::atomic<bool> Ready{false};
  // Refused at accept: removed once its output is flushed.
  std::atomic<bool> RemoveWhenFlushed{false};

 private:
  const std::uint64_t id_;
  std::mutex lock_;
  std::shared_ptr<Os::TcpSocket> socket_;
  std::vector<std::uint8_t> early_;
  std::uint64_t generation_ = 1;
  bool connected_ = true;
  bool ended_ = false;
  std::atomic<bool> connectedView_{true};
  std::atomic<std::int32_t> reader_{0};
};

}  // namespace Net::Server
