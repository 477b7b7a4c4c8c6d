// Source positions of remote-call methods for the client's call log: a map
// from "Full.Type.Name.Method" to where the method is written, read once per
// process from the settings file "sourceCodeTextPoint.json" (a missing file
// gives an empty map).
//
// Any thread; the first call reads the file (normally the client's network
// tick on the main thread) and the map never changes afterwards.
#pragma once

#include <string>
#include <unordered_map>

#include "core/helpers/SequencePoint.h"

namespace Net::Helper {

class ScriptHelper {
 public:
  using Map = std::unordered_map<std::string, SequencePoint>;

  // Read on the first call; a read that fails throws and is tried again on
  // the next call.
  static const Map& Cache();

  // Test hook: forget the map so that the next call reads the file again.
  // No other thread may be using the map.
  static void ClearCache();
};

}  // namespace Net::Helper
