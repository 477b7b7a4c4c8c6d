// Drives every sent VentorWebRequest: one libcurl multi for the process,
// advanced once per frame by a player loop step that the first send adds
// (again after a host installed a loop without it). Hosts that want to
// sleep between frames until the network has something may call Poll.
//
// Main thread only.
#pragma once

namespace Net::Os {
class CurlMulti;
class CurlTransfer;
}  // namespace Net::Os

namespace VentorEngine {

class WebRequestPump {
 public:
  // One step of every running request; what the player loop step calls.
  static void Update();
  // Waits up to timeoutMs until a running request has data (returns at once
  // when none is running).
  static void Poll(int timeoutMs);
  // Requests sent and not yet done.
  static int Running();

  static void Start(Net::Os::CurlTransfer& transfer);
  static void Stop(Net::Os::CurlTransfer& transfer);
};

}  // namespace VentorEngine
