// The server's send interface: the forms that put a message on one
// player's send queues (Send: unreliable, SendRT: reliable) or on every
// player of a list (Multicast). What a scene's tick and the server's own
// loops send through. Every form only enqueues and never throws for a full
// queue, a closed player or an oversized message: it logs (or, for a closed
// player, drops silently) and returns; the sender thread flushes the queues.
//
// A command is a std::uint8_t (the NetCmd constants are) and the choice of
// queue a bool; a bare int literal matches both and does not compile.
// Threads: any.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/stream/SharedBytes.h"
#include "network/share/RPCModel.h"
#include "platform/runtime/Object.h"

namespace Net::Server {

template <typename Player>
class IServerSendHandle {
 public:
  using PlayerPtr = std::shared_ptr<Player>;
  using PlayerList = std::vector<PlayerPtr>;
  using Pars = std::vector<Rt::Object>;

  virtual ~IServerSendHandle() = default;

  virtual void Send(const PlayerPtr& player, const System::SharedBytes& buffer) = 0;
  virtual void Send(const PlayerPtr& player, std::uint8_t cmd,
                    const System::SharedBytes& buffer) = 0;
  virtual void Send(const PlayerPtr& player, const std::string& func, const Pars& pars) = 0;
  virtual void Send(const PlayerPtr& player, std::uint8_t cmd, const std::string& func,
                    const Pars& pars) = 0;
  virtual void Send(const PlayerPtr& player, std::uint8_t cmd, const System::SharedBytes& buffer,
                    bool kernel, bool serialize) = 0;

  virtual void SendRT(const PlayerPtr& player, const std::string& func, const Pars& pars) = 0;
  virtual void SendRT(const PlayerPtr& player, std::uint8_t cmd, const std::string& func,
                      const Pars& pars) = 0;
  virtual void SendRT(const PlayerPtr& player, const System::SharedBytes& buffer) = 0;
  virtual void SendRT(const PlayerPtr& player, std::uint8_t cmd,
                      const System::SharedBytes& buffer) = 0;
  virtual void SendRT(const PlayerPtr& player, std::uint8_t cmd, const System::SharedBytes& buffer,
                      bool kernel, bool serialize) = 0;

  virtual void Multicast(const PlayerList& players, const System::SharedBytes& buffer) = 0;
  virtual void Multicast(const PlayerList& players, std::uint8_t cmd,
                         const System::SharedBytes& buffer) = 0;
  virtual void Multicast(const PlayerList& players, bool reliable,
                         const System::SharedBytes& buffer) = 0;
  virtual void Multicast(const PlayerList& players, bool reliable, std::uint8_t cmd,
                         const System::SharedBytes& buffer) = 0;
  virtual void Multicast(const PlayerList& players, const std::string& func, const Pars& pars) = 0;
  virtual void Multicast(const PlayerList& players, bool reliable, const std::string& func,
                         const Pars& pars) = 0;
  virtual void Multicast(const PlayerList& players, std::uint8_t cmd, const std::string& func,
                         const Pars& pars) = 0;
  virtual void Multicast(const PlayerList& players, bool reliable, std::uint8_t cmd,
                         const std::string& func, const Pars& pars) = 0;
  virtual void Multicast(const PlayerList& players, bool reliable, std::uint8_t cmd,
                         const System::SharedBytes& buffer, bool kernel, bool serialize) = 0;

  // A string literal with an empty braced list would otherwise take the
  // (reliable, buffer) form.
  void Multicast(const PlayerList&, const char*, const System::SharedBytes&) = delete;
};

}  // namespace Net::Server
