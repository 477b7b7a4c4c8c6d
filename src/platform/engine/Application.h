// Host paths and process facts the engine would give: the persistent
// (writable) data path, the packaged data path, the application data path and
// the configuration path.
//
// On this platform they come from the environment (NET_PERSISTENT_DATA_PATH,
// NET_STREAMING_ASSETS_PATH, NET_DATA_PATH, NET_CONFIG_PATH) or default to
// folders under the working directory; the configuration path defaults to
// the persistent data path. Tests point them at a temporary folder with the
// setters. runInBackground says whether the game keeps running while it
// is not in front (off unless set). Thread safe.
#pragma once

#include <string>

namespace VentorEngine {

class Application {
 public:
  // Writable storage ("persistentDataPath"); default "./persistent".
  static std::string persistentDataPath();
  // Packaged, read-only content ("streamingAssetsPath"); default "./streaming".
  static std::string streamingAssetsPath();
  // The application's data folder ("dataPath"); default "./data".
  static std::string dataPath();

  // Where the framework keeps its settings and log files; the persistent
  // data path unless set.
  static std::string configPath();

  static void SetPersistentDataPath(std::string path);
  static void SetStreamingAssetsPath(std::string path);
  static void SetDataPath(std::string path);
  // An empty path goes back to following the persistent data path.
  static void SetConfigPath(std::string path);

  static bool runInBackground();
  static void runInBackground(bool value);
};

}  // namespace VentorEngine
