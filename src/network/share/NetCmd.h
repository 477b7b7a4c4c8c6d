// The one-byte protocol command set: the second byte of every wire record.
// A holder of constants with the lookup of a value's name for text forms.
// Stateless; any thread.
#pragma once

#include <cstdint>
#include <string_view>

namespace Net::Share {

class NetCmd {
 public:
  static constexpr std::uint8_t EntityRpc = 0;
  static constexpr std::uint8_t CallRpc = 1;
  static constexpr std::uint8_t SafeCall = 2;
  static constexpr std::uint8_t Local = 3;
  static constexpr std::uint8_t Scene = 4;
  static constexpr std::uint8_t SceneRT = 5;
  static constexpr std::uint8_t Notice = 6;
  static constexpr std::uint8_t NoticeRT = 7;
  static constexpr std::uint8_t SendHeartbeat = 8;
  static constexpr std::uint8_t RevdHeartbeat = 9;
  static constexpr std::uint8_t ThreadRpc = 10;
  static constexpr std::uint8_t QuitGame = 11;
  static constexpr std::uint8_t OtherCmd = 12;
  static constexpr std::uint8_t SafeCallAsync = 13;
  static constexpr std::uint8_t SyncPropertyData = 14;
  static constexpr std::uint8_t ReliableTransport = 15;
  // 16 has no constant.
  static constexpr std::uint8_t SwitchPort = 17;
  static constexpr std::uint8_t Identify = 18;
  static constexpr std::uint8_t OperationSync = 19;
  static constexpr std::uint8_t Broadcast = 20;
  static constexpr std::uint8_t Connect = 21;
  static constexpr std::uint8_t Disconnect = 22;
  static constexpr std::uint8_t LocalRT = 23;
  static constexpr std::uint8_t Ping = 24;
  static constexpr std::uint8_t PingCallback = 25;
  static constexpr std::uint8_t SyncVarGet = 26;
  static constexpr std::uint8_t SyncVarNetObj = 27;
  static constexpr std::uint8_t P2P = 28;
  static constexpr std::uint8_t SyncVarP2P = 29;
  static constexpr std::uint8_t SendFile = 30;
  static constexpr std::uint8_t Download = 31;
  static constexpr std::uint8_t SingleCall = 32;
  static constexpr std::uint8_t Response = 33;
  static constexpr std::uint8_t GatewayRelay = 34;
  static constexpr std::uint8_t QueueUp = 35;
  static constexpr std::uint8_t QueueCancellation = 36;
  static constexpr std::uint8_t ServerFull = 37;

  NetCmd() = default;

  // The name of the first constant with that value; empty when none has it.
  static std::string_view GetName(std::uint8_t value);
  // The relay commands (3 to 7 and 23), whose calls the server forwards
  // without decoding them.
  static constexpr bool IsRelay(std::uint8_t value) {
    return (value >= Local && value <= NoticeRT) || value == LocalRT;
  }
};

}  // namespace Net::Share
