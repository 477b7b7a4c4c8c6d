#include "platform/os/ChildProcess.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/runtime/Exceptions.h"

namespace Net::Os {
namespace {

std::vector<char*> Pointers(std::vector<std::string>& texts) {
  std::vector<char*> out;
  for (auto& t : texts) out.push_back(t.data());
  out.push_back(nullptr);
  return out;
}

// The file actions live exactly as long as one spawn.
class FileActions {
 public:
  FileActions() { posix_spawn_file_actions_init(&actions_); }
  ~FileActions() { posix_spawn_file_actions_destroy(&actions_); }
  FileActions(const FileActions&) = delete;
  FileActions& operator=(const FileActions&) = delete;
  posix_spawn_file_actions_t* Get() { return &actions_; }

 private:
  posix_spawn_file_actions_t actions_;
};

}  // namespace

ChildProcess ChildProcess::Start(const Options& options) {
  if (options.arguments.empty()) throw Rt::ArgumentException("no program to start", "arguments");
  std::vector<std::string> args = options.arguments;
  std::vector<std::string> env = options.environment;
  std::vector<char*> argv = Pointers(args);
  std::vector<char*> envp = Pointers(env);
  FileActions actions;
  posix_spawn_file_actions_addopen(actions.Get(), STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  if (!options.outputPath.empty()) {
    posix_spawn_file_actions_addopen(actions.Get(), STDOUT_FILENO, options.outputPath.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(actions.Get(), STDOUT_FILENO, STDERR_FILENO);
  }
  if (!options.workingFolder.empty())
    posix_spawn_file_actions_addchdir_np(actions.Get(), options.workingFolder.c_str());
  pid_t pid = 0;
  const int spawned =
      ::posix_spawn(&pid, argv[0], actions.Get(), nullptr, argv.data(), envp.data());
  if (spawned != 0)
    throw Rt::IOException("cannot start " + options.arguments[0] + ": " + std::strerror(spawned));
  return ChildProcess(pid);
}

ChildProcess::ChildProcess(ChildProcess&& other) noexcept
    : pid_(std::exchange(other.pid_, 0)), status_(other.status_) {}

ChildProcess& ChildProcess::operator=(ChildProcess&& other) noexcept {
  if (this != &other) {
    Wait();
    pid_ = std::exchange(other.pid_, 0);
    status_ = other.status_;
  }
  return *this;
}

ChildProcess::~ChildProcess() { Wait(); }

int ChildProcess::Wait() {
  if (pid_ <= 0) return status_;
  int status = 0;
  pid_t got;
  while ((got = ::waitpid(pid_, &status, 0)) < 0 && errno == EINTR) {
  }
  pid_ = 0;
  status_ = got > 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return status_;
}

}  // namespace Net::Os
