#include "platform/os/FileStream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/runtime/Exceptions.h"

namespace Net::Os {
namespace {

[[noreturn]] void Fail(const char* what, const std::string& path, int error) {
  throw Rt::IOException(std::string(what) + " " + path + ": " + std::strerror(error));
}

int OpenOrFail(const std::string& path, int flags) {
  int fd;
  do fd = ::open(path.c_str(), flags | O_CLOEXEC, 0644);
  while (fd < 0 && errno == EINTR);
  if (fd < 0) Fail("cannot open", path, errno);
  return fd;
}

}  // namespace

std::unique_ptr<FileStream> FileStream::CreateNew(const std::string& path) {
  int fd;
  do fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    if (errno == EEXIST) return nullptr;
    Fail("cannot create", path, errno);
  }
  return std::unique_ptr<FileStream>(new FileStream(fd, path));
}

std::unique_ptr<FileStream> FileStream::CreateOrTruncate(const std::string& path) {
  return std::unique_ptr<FileStream>(
      new FileStream(OpenOrFail(path, O_RDWR | O_CREAT | O_TRUNC | O_NOFOLLOW), path));
}

std::unique_ptr<FileStream> FileStream::OpenRead(const std::string& path) {
  const int fd = OpenOrFail(path, O_RDONLY);
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    Fail("not a regular file", path, S_ISDIR(st.st_mode) ? EISDIR : EINVAL);
  }
  return std::unique_ptr<FileStream>(new FileStream(fd, path));
}

FileStream::~FileStream() { Close(); }

std::size_t FileStream::Read(std::span<std::uint8_t> bytes) {
  if (fd_ < 0) throw Rt::ObjectDisposedException("FileStream");
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::pread(fd_, bytes.data() + done, bytes.size() - done, position_);
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail("cannot read", path_, errno);
    }
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
    position_ += n;
  }
  return done;
}

void FileStream::Write(std::span<const std::uint8_t> bytes) {
  if (fd_ < 0) throw Rt::ObjectDisposedException("FileStream");
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::pwrite(fd_, bytes.data() + done, bytes.size() - done, position_);
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail("cannot write", path_, errno);
    }
    done += static_cast<std::size_t>(n);
    position_ += n;
  }
}

std::int64_t FileStream::Length() const {
  if (fd_ < 0) throw Rt::ObjectDisposedException("FileStream");
  struct stat st {};
  if (::fstat(fd_, &st) != 0) Fail("cannot stat", path_, errno);
  return st.st_size;
}

void FileStream::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

}  // namespace Net::Os
