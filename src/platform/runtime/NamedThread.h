// A named thread: a std::jthread with cooperative stop whose full name is
// kept in the system's own table. The operating system keeps only 15 bytes
// of a thread name on Linux, so the kernel gets the longest prefix that
// fits without cutting a character, and Exists/CurrentName answer from the
// full name ("事件线程").
//
// Nothing throws out of the thread: an exception that leaves the body is
// caught and handed to the error handler (by default a line on stderr).
// Destruction asks the thread to stop and joins it; a thread that destroys
// its own NamedThread is detached instead, since a thread never joins
// itself.
//
// The object is owned by one thread at a time; the static functions are
// thread safe.
#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <stop_token>
#include <string>
#include <string_view>
#include <thread>
#include <type_traits>
#include <vector>

namespace Net::Rt {

class NamedThread {
 public:
  using Body = std::function<void(std::stop_token)>;
  using ErrorHandler = std::function<void(const std::string& threadName, std::exception_ptr error)>;

  NamedThread() = default;
  // Starts the thread at once. The body takes a std::stop_token, or nothing.
  template <typename F>
  requires std::is_invocable_v<F&, std::stop_token> || std::is_invocable_v<F&> NamedThread(
      std::string name, F body) {
    if constexpr (std::is_invocable_v<F&, std::stop_token>)
      Start(std::move(name), Body(std::move(body)));
    else
      Start(std::move(name), Body([b = std::move(body)](std::stop_token) mutable { b(); }));
  }
  ~NamedThread();
  NamedThread(NamedThread&&) noexcept = default;
  NamedThread& operator=(NamedThread&& other) noexcept;
  NamedThread(const NamedThread&) = delete;
  NamedThread& operator=(const NamedThread&) = delete;

  const std::string& Name() const { return name_; }
  bool Joinable() const { return thread_.joinable(); }
  std::thread::id Id() const { return thread_.get_id(); }
  void RequestStop() { thread_.request_stop(); }
  bool StopRequested() const { return thread_.get_stop_token().stop_requested(); }
  // Waits for the thread to end. InvalidOperationException on the thread
  // itself.
  void Join();

  // Full name of the calling thread; empty for threads not started here.
  static std::string CurrentName();
  // Whether a thread of that full name is running (started and its body
  // not yet returned).
  static bool Exists(std::string_view name);
  static std::vector<std::string> Names();
  static void SetErrorHandler(ErrorHandler handler);
  // The prefix of `name` the kernel keeps: at most 15 bytes, whole
  // UTF-8 characters only.
  static std::string KernelName(std::string_view name);

 private:
  void Start(std::string name, Body body);
  void StopAndJoin() noexcept;

  std::string name_;
  std::jthread thread_;
};

}  // namespace Net::Rt
