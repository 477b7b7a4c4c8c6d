// A download's work file, written and hashed (MD5) on a worker thread, so
// the main thread only hands over the bytes as they arrive: the writes to
// storage and the digest of the finished file cost it almost nothing. The
// digest covers the whole file: an opened file's existing bytes (a resumed
// download), then every chunk appended, in order.
//
// One owner thread (the one that opened it; checked in debug builds) calls
// every member; the worker does the file's I/O between Open and Close.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <mutex>
#include <stop_token>
#include <string>
#include <vector>

#include "platform/os/Md5.h"
#include "platform/runtime/NamedThread.h"
#include "platform/runtime/OwnerThreadCheck.h"

namespace Main::detail {

class WorkFileWriter {
 public:
  WorkFileWriter() = default;
  ~WorkFileWriter();
  WorkFileWriter(const WorkFileWriter&) = delete;
  WorkFileWriter& operator=(const WorkFileWriter&) = delete;

  // Opens `path` to append to it (its `existing` bytes so far are part of
  // the digest) or, with `append` false, empties or creates it. Closes a
  // file still open first. False when the file cannot be opened.
  bool Open(const std::string& path, bool append, std::uint64_t existing);
  bool IsOpen() const { return file_ != nullptr; }
  void Append(const std::uint8_t* data, std::size_t size);
  // Appends bytes[from..] and keeps the buffer until they are written.
  void Append(std::vector<std::uint8_t> bytes, std::size_t from);
  // Hands what was written to the system (the flush of the work file).
  void Flush();
  // Everything handed over has been written and hashed.
  bool Ready();
  // Waits until Ready, closes the file. False (with Error()) when a write
  // failed or the existing bytes could not be read.
  bool Close();
  const std::string& Error() const { return error_; }
  // After Close: the file's MD5 as 32 upper-case hex digits.
  std::string Digest() const { return digest_; }

 private:
  enum class Kind { HashExisting, Write, Flush };
  struct Job {
    Kind kind;
    std::vector<std::uint8_t> bytes;
    std::uint64_t length = 0;  // HashExisting: bytes to read back
    std::size_t from = 0;      // Write: the first byte of `bytes` to write
  };
  void Push(Job job);
  void Run(std::stop_token stop);
  void Do(Job& job);

  std::FILE* file_ = nullptr;
  std::string path_;
  std::string error_;
  std::string digest_;

  std::mutex lock_;
  std::condition_variable_any wake_;
  std::condition_variable idle_;
  std::deque<Job> jobs_;
  bool busy_ = false;
  // The worker touches these only while busy_, the owner only while idle.
  Net::Os::Md5 md5_;
  std::string failure_;
  Net::Rt::NamedThread worker_;
  Net::Rt::OwnerThreadCheck owner_;
};

}  // namespace Main::detail
