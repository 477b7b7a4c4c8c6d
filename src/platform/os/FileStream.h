// An open file read and written through its descriptor, for files whose
// names come from outside: a new file is created only where no file (and no
// symbolic link) stands yet, and no open follows a link in the last part of
// the path, so a name that a peer chose can never reach another file.
//
// One user at a time; the descriptor is closed with the object.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace Net::Os {

class FileStream {
 public:
  // A new file, read and write; null when something of that name exists
  // already (a file, a folder or a link). IOException on other failures.
  static std::unique_ptr<FileStream> CreateNew(const std::string& path);
  // Opens or creates the file, read and write, emptied first; a link in
  // the last part of the path is refused. IOException on failure.
  static std::unique_ptr<FileStream> CreateOrTruncate(const std::string& path);
  // An existing regular file for reading (the caller's own path, so links
  // are followed); IOException on failure.
  static std::unique_ptr<FileStream> OpenRead(const std::string& path);

  ~FileStream();
  FileStream(const FileStream&) = delete;
  FileStream& operator=(const FileStream&) = delete;

  // Up to bytes.size() bytes at Position; fewer only at the end of the file.
  std::size_t Read(std::span<std::uint8_t> bytes);
  // All of bytes at Position; IOException on failure.
  void Write(std::span<const std::uint8_t> bytes);
  std::int64_t Position() const { return position_; }
  void Position(std::int64_t value) { position_ = value; }
  // The file's size now.
  std::int64_t Length() const;
  bool IsOpen() const { return fd_ >= 0; }
  // Idempotent.
  void Close();

 private:
  FileStream(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}

  int fd_;
  std::string path_;
  std::int64_t position_ = 0;
};

}  // namespace Net::Os
