// launcher-resource-server: serves a folder over plain HTTP on 127.0.0.1 for
// the launcher's demo, with byte ranges (resumed downloads) as cpp-httplib
// answers them. Prints the base address, writes the port to --port-file if
// asked, logs one line per request and runs until SIGINT or SIGTERM.
//
//   launcher-resource-server --root DIR [--port N] [--port-file FILE]
//
// --port is a number from 1 to 65535 (default: any free port). Exit status
// 0 when stopped by a signal, 1 when the folder, the port or the port file
// fails, 2 on bad usage.
#include <pthread.h>
#include <signal.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <thread>

#include <httplib.h>

#include "platform/os/AtomicFile.h"
#include "platform/os/ExclusivePort.h"

namespace {

constexpr const char* kUsage =
    "usage: launcher-resource-server --root DIR [--port N] [--port-file FILE]\n";

int Usage() {
  std::cerr << kUsage;
  return 2;
}

// A port number from 1 to 65535, the whole text; 0 when it is not one.
int ParsePort(const std::string& text) {
  int port = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), port);
  if (ec != std::errc() || end != text.data() + text.size() || port < 1 || port > 65535) return 0;
  return port;
}

// Writes the port beside the file, then renames it into place, so a reader
// never sees half a number. False when either step fails.
// Os::AtomicFile's texts end with the system's reason.
std::string ReasonOf(const std::string& message) {
  const auto colon = message.rfind(": ");
  return colon == std::string::npos ? message : message.substr(colon + 2);
}

}  // namespace

int main(int argc, char** argv) {
  std::string root, portFile;
  int port = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::cout << kUsage
                << "Serves DIR on 127.0.0.1 with byte ranges; prints the base address and\n"
                   "writes the port to FILE when asked. Stops on SIGINT or SIGTERM.\n";
      return 0;
    }
    if (i + 1 >= argc) return Usage();
    if (arg == "--root") {
      root = argv[++i];
    } else if (arg == "--port") {
      port = ParsePort(argv[++i]);
      if (port == 0) {
        std::cerr << "launcher-resource-server: --port must be a number from 1 to 65535, not \""
                  << argv[i] << "\"\n";
        return 2;
      }
    } else if (arg == "--port-file") {
      portFile = argv[++i];
    } else {
      return Usage();
    }
  }
  if (root.empty()) return Usage();

  // SIGINT and SIGTERM are taken by one waiting thread, which stops the
  // server from ordinary code rather than from a signal handler.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  httplib::Server server;
  if (!server.set_mount_point("/", root)) {
    std::cerr << "launcher-resource-server: no folder " << root << "\n";
    return 1;
  }
  server.set_logger([](const httplib::Request& req, const httplib::Response& res) {
    const std::string range = req.get_header_value("Range");
    std::cout << req.method << " " << req.path << (range.empty() ? "" : " Range: " + range)
              << " -> " << res.status << std::endl;
  });
  server.set_socket_options([](socket_t s) { Net::Os::ExclusivePortOptions(s); });
  errno = 0;
  const int bound = port > 0 ? (server.bind_to_port("127.0.0.1", port) ? port : -1)
                             : server.bind_to_any_port("127.0.0.1");
  if (bound <= 0) {
    // The library leaves the failed bind's errno in place.
    const int error = errno;
    std::cerr << "launcher-resource-server: cannot listen on 127.0.0.1"
              << (port > 0 ? " port " + std::to_string(port) : std::string()) << ": "
              << (error != 0 ? std::strerror(error) : "reason unknown") << "\n";
    return 1;
  }
  if (!portFile.empty()) {
    try {
      Net::Os::AtomicFile::Write(portFile, std::to_string(bound) + "\n");
    } catch (const std::exception& e) {
      std::cerr << "launcher-resource-server: cannot write the port file " << portFile << ": "
                << ReasonOf(e.what()) << "\n";
      return 1;
    }
  }
  std::cout << "serving " << root << " at http://127.0.0.1:" << bound << "/" << std::endl;
  std::thread stopper([&] {
    int signal = 0;
    sigwait(&stopSignals, &signal);
    server.stop();
  });
  server.listen_after_bind();
  // listen ended by itself (it does not when all is well): let the waiting
  // thread go too.
  pthread_kill(stopper.native_handle(), SIGTERM);
  stopper.join();
  return 0;
}
