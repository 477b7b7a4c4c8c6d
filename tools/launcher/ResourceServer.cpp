// launcher-resource-server: serves a folder over plain HTTP on 127.0.0.1 for
// the launcher's demo, with byte ranges (resumed downloads) as cpp-httplib
// answers them. Prints the base address, writes the port to --port-file if
// asked, logs one line per request and runs until SIGINT or SIGTERM.
//
//   launcher-resource-server --root DIR [--port N] [--port-file FILE]
#include <pthread.h>
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>

#include <httplib.h>

#include "platform/os/ExclusivePort.h"

namespace {

int Usage() {
  std::cerr << "usage: launcher-resource-server --root DIR [--port N] [--port-file FILE]\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string root, portFile;
  int port = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (i + 1 >= argc) return Usage();
    if (arg == "--root")
      root = argv[++i];
    else if (arg == "--port")
      port = std::atoi(argv[++i]);
    else if (arg == "--port-file")
      portFile = argv[++i];
    else
      return Usage();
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
  const int bound = port > 0 ? (server.bind_to_port("127.0.0.1", port) ? port : -1)
                             : server.bind_to_any_port("127.0.0.1");
  if (bound <= 0) {
    std::cerr << "launcher-resource-server: cannot listen on 127.0.0.1\n";
    return 1;
  }
  if (!portFile.empty()) {
    const std::string temp = portFile + ".tmp";
    std::ofstream(temp) << bound << "\n";
    std::rename(temp.c_str(), portFile.c_str());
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
