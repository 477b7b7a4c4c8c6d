/*
 * Runs each body on a jthread and keeps one process-wide table of the names of running threads.
 * Start lists the name, then the new thread sets its own names, runs the body, reports what
 * escapes it and takes its entry out. Exists and Names read the table under its mutex; CurrentName
 * reads a thread-local copy without locking.
 */
#include "platform/runtime/NamedThread.h"

#include <pthread.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <mutex>

#include "platform/runtime/Exceptions.h"

namespace Net::Rt {
namespace {

// Keyed by serial because names may repeat: when one of two threads with the same name ends,
// Exists stays true for the other.
struct Table {
  std::mutex mutex;
  std::map<std::uint64_t, std::string> running;  // serial -> full name
  std::uint64_t lastSerial = 0;
  NamedThread::ErrorHandler handler;
};

Table& Threads() {
  // Never destroyed: a detached thread may still end after the statics go.
  static Table& table = *new Table;
  return table;
}

thread_local std::string currentName;

void Report(const std::string& name, std::exception_ptr error) {
  NamedThread::ErrorHandler handler;
  {
    Table& t = Threads();
    std::lock_guard lock(t.mutex);
    // Copied out so the handler runs without the lock and may itself call Exists or
    // SetErrorHandler, which take the same mutex.
    handler = t.handler;
  }
  try {
    if (handler) {
      handler(name, error);
      return;
    }
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s\n", name.c_str(), Describe(e).c_str());
  } catch (...) {
    std::fprintf(stderr, "%s: unknown exception\n", name.c_str());
  }
}

}  // namespace

std::string NamedThread::KernelName(std::string_view name) {
  constexpr std::size_t kMax = 15;
  if (name.size() <= kMax) return std::string(name);
  // A one-byte letter and five three-byte characters make 16 bytes: bytes 15 and 14 are
  // continuations, so the cut backs up to 13.
  std::size_t cut = kMax;
  // Back up over continuation bytes so no character is split.
  while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
  return std::string(name.substr(0, cut));
}

void NamedThread::Start(std::string name, Body body) {
  name_ = std::move(name);
  Table& t = Threads();
  std::uint64_t serial;
  {
    // Listed before the thread starts, so Exists holds from construction.
    std::lock_guard lock(t.mutex);
    serial = ++t.lastSerial;
    t.running.emplace(serial, name_);
  }
  // The lambda works on its own copies of name and body, since the NamedThread may be moved while
  // the thread runs.
  thread_ = std::jthread([serial, name = name_, body = std::move(body)](std::stop_token stop) {
    currentName = name;
    pthread_setname_np(pthread_self(), KernelName(name).c_str());
    try {
      body(stop);
    } catch (...) {
      Report(name, std::current_exception());
    }
    Table& table = Threads();
    std::lock_guard lock(table.mutex);
    table.running.erase(serial);
  });
}

void NamedThread::StopAndJoin() noexcept {
  if (!thread_.joinable()) return;
  thread_.request_stop();
  if (thread_.get_id() == std::this_thread::get_id())
    thread_.detach();
  else
    thread_.join();
}

NamedThread::~NamedThread() { StopAndJoin(); }

NamedThread& NamedThread::operator=(NamedThread&& other) noexcept {
  if (this != &other) {
    // The old thread is stopped and joined before its handle is replaced, so assignment can block.
    StopAndJoin();
    name_ = std::move(other.name_);
    thread_ = std::move(other.thread_);
  }
  return *this;
}

void NamedThread::Join() {
  if (!thread_.joinable()) return;
  if (thread_.get_id() == std::this_thread::get_id())
    throw InvalidOperationException("A thread cannot join itself.");
  thread_.join();
}

std::string NamedThread::CurrentName() { return currentName; }

bool NamedThread::Exists(std::string_view name) {
  Table& t = Threads();
  std::lock_guard lock(t.mutex);
  for (const auto& [serial, n] : t.running)
    if (n == name) return true;
  return false;
}

std::vector<std::string> NamedThread::Names() {
  Table& t = Threads();
  std::lock_guard lock(t.mutex);
  std::vector<std::string> names;
  for (const auto& [serial, n] : t.running) names.push_back(n);
  return names;
}

void NamedThread::SetErrorHandler(ErrorHandler handler) {
  Table& t = Threads();
  std::lock_guard lock(t.mutex);
  t.handler = std::move(handler);
}

}  // namespace Net::Rt
