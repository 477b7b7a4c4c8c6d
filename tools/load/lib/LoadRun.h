// One run of the load tool: starts the transport's server, runs the load
// test's clients against it on 127.0.0.1, writes a progress line each
// second (rewritten in place on a terminal) and a summary with the error
// lines logged during the run.
#pragma once

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "LoadOptions.h"
#include "LoadServer.h"
#include "LoadStats.h"

namespace Net::Load {

struct LoadOutcome {
  LoadStats stats;
  std::int32_t clientsMade = 0;     // clients the test created and connected
  bool setupFailed = false;         // the server or the clients' setup gave up
  std::vector<std::string> errors;  // distinct error lines, first ones kept
  std::int64_t errorCount = 0;      // every error line, repeats included
  // 0 when every client stayed connected and messages came back, else 1.
  int exitCode = 1;
};

using ServerStart = std::function<RunningServer(Transport)>;

// startServer starts the server the clients are run against.
LoadOutcome RunLoad(const LoadOptions& options, std::ostream& out, bool inPlace,
                    const ServerStart& startServer = StartLoadServer);

}  // namespace Net::Load
