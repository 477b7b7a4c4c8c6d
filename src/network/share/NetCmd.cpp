/*
 * Turns a command byte into its constant's name by using the byte as an index into a fixed table.
 * The table lives in static storage and is built at compile time, so a lookup allocates nothing,
 * takes no lock and returns a view that stays valid for the whole run.
 */
#include "network/share/NetCmd.h"

#include <array>

namespace Net::Share {

std::string_view NetCmd::GetName(std::uint8_t value) {
  // Position is the only link between a name and its constant: entry 21 must be "Connect" because
  // Connect is 21. The empty entry at 16 holds the place of the value without a constant; dropping
  // it would shift SwitchPort and all later names down by one. A new command needs its name at its
  // own index and a larger array size; with too few names the tail would silently be empty.
  static constexpr std::array<std::string_view, 38> kNames = {"EntityRpc",
                                                              "CallRpc",
                                                              "SafeCall",
                                                              "Local",
                                                              "Scene",
                                                              "SceneRT",
                                                              "Notice",
                                                              "NoticeRT",
                                                              "SendHeartbeat",
                                                              "RevdHeartbeat",
                                                              "ThreadRpc",
                                                              "QuitGame",
                                                              "OtherCmd",
                                                              "SafeCallAsync",
                                                              "SyncPropertyData",
                                                              "ReliableTransport",
                                                              "",
                                                              "SwitchPort",
                                                              "Identify",
                                                              "OperationSync",
                                                              "Broadcast",
                                                              "Connect",
                                                              "Disconnect",
                                                              "LocalRT",
                                                              "Ping",
                                                              "PingCallback",
                                                              "SyncVarGet",
                                                              "SyncVarNetObj",
                                                              "P2P",
                                                              "SyncVarP2P",
                                                              "SendFile",
                                                              "Download",
                                                              "SingleCall",
                                                              "Response",
                                                              "GatewayRelay",
                                                              "QueueUp",
                                                              "QueueCancellation",
                                                              "ServerFull"};
  // The bound check matters because a byte can reach 255 while the table ends at 37. So 37 gives
  // "ServerFull", 38 gives an empty view, and 16 gives an empty view from the table itself.
  return value < kNames.size() ? kNames[value] : std::string_view();
}

}  // namespace Net::Share
