// A program run as a child process from an argument vector (posix_spawn,
// never a shell), so no string of the caller's is ever parsed as a command.
// The caller gives the child's whole environment, its working folder and a
// file that takes its standard output and error; standard input is
// /dev/null.
//
// One owner thread; Start itself may be called from any thread. A child
// that is never waited for is waited for when its object goes, so none is
// left behind as a zombie.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace Net::Os {

class ChildProcess {
 public:
  struct Options {
    // arguments[0] is the program's path; it is not looked up in PATH.
    std::vector<std::string> arguments;
    // "NAME=value" entries: everything the child's environment holds.
    std::vector<std::string> environment;
    // Empty: the caller's own.
    std::string workingFolder;
    // Standard output and error, created (mode 0600) or emptied; empty:
    // the caller's own.
    std::string outputPath;
  };

  // IOException "cannot start <program>: <reason>" when the child cannot
  // be started; ArgumentException for an empty argument vector.
  static ChildProcess Start(const Options& options);

  ChildProcess(ChildProcess&& other) noexcept;
  ChildProcess& operator=(ChildProcess&& other) noexcept;
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  ~ChildProcess();

  // Waits for the child to end: its exit status, or -1 when a signal ended
  // it or it was lost. Later calls give the same answer.
  int Wait();

 private:
  explicit ChildProcess(pid_t pid) : pid_(pid) {}

  pid_t pid_ = 0;
  int status_ = -1;
};

}  // namespace Net::Os
