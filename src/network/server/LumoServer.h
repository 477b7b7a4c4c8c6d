// The datagram transport under its own name; LumoServer<> is the ready form
// over NetPlayer and DefaultScene.
#pragma once

#include "network/server/DefaultScene.h"
#include "network/server/NetPlayer.h"
#include "network/server/UdpServer.h"

namespace Net::Server {

template <typename Player = NetPlayer, typename Scene = DefaultScene>
class LumoServer : public UdpServer<Player, Scene> {};

}  // namespace Net::Server
