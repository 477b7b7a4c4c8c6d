// The framework's three network settings and its standard folders. The
// settings live in the text file "/network.config" under the configuration
// path: read once, on the first read of any setting, and written again by
// the setters; a missing file is created with the defaults. The folders are
// asked of the engine on its main thread (through
// VentorSynchronizationContext), so they may be read from any thread. The
// settings may also be read and set from any thread; the first read is
// expected on the main thread at start-up.
#pragma once

#include <cstdint>
#include <string>

namespace Net::Config {

class Config {
 public:
  // Buffer in memory rather than in a file stream; default true.
  static bool UseMemoryStream();
  static void UseMemoryStream(bool value);  // writes the file every time
  // First receive buffer size of a connection; default 1024.
  static std::int32_t BaseCapacity();
  static void BaseCapacity(std::int32_t value);  // writes only on a change
  // Drive the event thread's scheduler from the player loop; default false.
  static bool MainThreadTick();
  static void MainThreadTick(bool value);  // writes only on a change

  // The engine's persistent data folder, asked anew on every call.
  static std::string BasePath();
  // The folder of the settings and log files, asked anew on every call.
  static std::string ConfigPath();
  // The engine's application data folder, cached once known.
  static std::string DataPath();

 private:
  static void Init();
  static void Save();
};

}  // namespace Net::Config
