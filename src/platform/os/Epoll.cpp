#include "platform/os/Epoll.h"

#include <sys/epoll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/os/IoEvents.h"
#include "platform/os/SocketException.h"

namespace Net::Os {

namespace {

// One system call fills at most this many; a larger batch waits for the next.
constexpr int kMaxBatch = 256;

std::uint32_t ToSystem(std::uint32_t interest) {
  std::uint32_t events = 0;
  if (interest & IoEvents::Readable) events |= EPOLLIN | EPOLLRDHUP;
  if (interest & IoEvents::Writable) events |= EPOLLOUT;
  if (interest & IoEvents::EdgeTriggered) events |= EPOLLET;
  if (interest & IoEvents::OneShot) events |= EPOLLONESHOT;
  return events;
}

std::uint32_t FromSystem(std::uint32_t events) {
  std::uint32_t out = 0;
  if (events & EPOLLIN) out |= IoEvents::Readable;
  if (events & EPOLLOUT) out |= IoEvents::Writable;
  if (events & (EPOLLHUP | EPOLLRDHUP)) out |= IoEvents::Hangup;
  if (events & EPOLLERR) out |= IoEvents::Error;
  return out;
}

void Control(int epollFd, int op, int fd, std::uint32_t interest, std::uint64_t userData,
             const char* what) {
  epoll_event event{};
  event.events = ToSystem(interest);
  event.data.u64 = userData;
  if (::epoll_ctl(epollFd, op, fd, &event) != 0) SocketException::ThrowLast(what);
}

}  // namespace

Epoll::Epoll() : fd_(::epoll_create1(EPOLL_CLOEXEC)) {
  if (fd_ < 0) SocketException::ThrowLast("epoll_create1");
}

Epoll& Epoll::operator=(Epoll&& other) noexcept {
  if (this != &other) {
    Close();
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

void Epoll::Add(int fd, std::uint32_t interest, std::uint64_t userData) {
  Control(fd_, EPOLL_CTL_ADD, fd, interest, userData, "epoll_ctl add");
}

void Epoll::Modify(int fd, std::uint32_t interest, std::uint64_t userData) {
  Control(fd_, EPOLL_CTL_MOD, fd, interest, userData, "epoll_ctl modify");
}

void Epoll::Remove(int fd) noexcept {
  epoll_event unused{};
  ::epoll_ctl(fd_, EPOLL_CTL_DEL, fd, &unused);
}

int Epoll::Wait(std::span<EpollEvent> out, int timeoutMilliseconds) {
  if (out.empty()) return 0;
  epoll_event raw[kMaxBatch];
  const int want = static_cast<int>(std::min<std::size_t>(out.size(), kMaxBatch));
  const int ready = ::epoll_wait(fd_, raw, want, timeoutMilliseconds);
  if (ready < 0) {
    if (errno == EINTR) return 0;
    SocketException::ThrowLast("epoll_wait");
  }
  for (int i = 0; i < ready; ++i) {
    out[static_cast<std::size_t>(i)].UserData = raw[i].data.u64;
    out[static_cast<std::size_t>(i)].Events = FromSystem(raw[i].events);
  }
  return ready;
}

void Epoll::Close() noexcept {
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
}

}  // namespace Net::Os
