#include "launcher/internal/WorkFileWriter.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <span>

namespace Main::detail {

WorkFileWriter::~WorkFileWriter() {
  Close();
  if (worker_.Joinable()) {
    worker_.RequestStop();
    wake_.notify_all();
    worker_.Join();
  }
}

bool WorkFileWriter::Open(const std::string& path, bool append, std::uint64_t existing) {
  owner_.Rebind();
  Close();
  error_.clear();
  digest_.clear();
  file_ = std::fopen(path.c_str(), append ? "ab" : "wb");
  if (!file_) {
    const int error = errno;
    error_ = "cannot open the work file " + path + ": " + std::strerror(error);
    return false;
  }
  path_ = path;
  {
    std::lock_guard guard(lock_);
    md5_.Final();  // a fresh digest
    failure_.clear();
  }
  if (append && existing > 0) Push(Job{Kind::HashExisting, {}, existing});
  return true;
}

void WorkFileWriter::Append(const std::uint8_t* data, std::size_t size) {
  owner_.Check();
  if (!file_ || size == 0) return;
  Push(Job{Kind::Write, std::vector<std::uint8_t>(data, data + size), 0});
}

void WorkFileWriter::Append(std::vector<std::uint8_t> bytes, std::size_t from) {
  owner_.Check();
  if (!file_ || from >= bytes.size()) return;
  Push(Job{Kind::Write, std::move(bytes), 0, from});
}

void WorkFileWriter::Flush() {
  owner_.Check();
  if (file_) Push(Job{Kind::Flush, {}, 0});
}

void WorkFileWriter::Push(Job job) {
  {
    std::lock_guard guard(lock_);
    jobs_.push_back(std::move(job));
    if (!worker_.Joinable())
      worker_ = Net::Rt::NamedThread("WorkFileWriter", [this](std::stop_token s) { Run(s); });
  }
  wake_.notify_one();
}

bool WorkFileWriter::Ready() {
  owner_.Check();
  std::lock_guard guard(lock_);
  return jobs_.empty() && !busy_;
}

bool WorkFileWriter::Close() {
  owner_.Check();
  if (!file_) return error_.empty();
  std::unique_lock guard(lock_);
  idle_.wait(guard, [this] { return jobs_.empty() && !busy_; });
  const bool closed = std::fclose(file_) == 0;
  const int closeError = errno;
  file_ = nullptr;
  const auto digest = md5_.Final();
  if (!failure_.empty())
    error_ = failure_;
  else if (!closed)
    error_ = "cannot write the work file " + path_ + ": " + std::strerror(closeError);
  digest_ = error_.empty() ? Net::Os::Md5::ToHex(digest, true) : std::string();
  return error_.empty();
}

void WorkFileWriter::Run(std::stop_token stop) {
  while (true) {
    Job job;
    {
      std::unique_lock guard(lock_);
      if (!wake_.wait(guard, stop, [this] { return !jobs_.empty(); })) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
      busy_ = true;
    }
    Do(job);
    {
      std::lock_guard guard(lock_);
      busy_ = false;
    }
    idle_.notify_all();
  }
}

void WorkFileWriter::Do(Job& job) {
  if (!failure_.empty()) return;  // the file is already bad; Close reports it
  try {
    switch (job.kind) {
      case Kind::Write: {
        const auto bytes = std::span<const std::uint8_t>(job.bytes).subspan(job.from);
        if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) {
          const int error = errno;
          failure_ = "cannot write the work file " + path_ + ": " + std::strerror(error);
        } else {
          md5_.Update(bytes);
        }
        break;
      }
      case Kind::Flush:
        if (std::fflush(file_) != 0) {
          const int error = errno;
          failure_ = "cannot flush the work file " + path_ + ": " + std::strerror(error);
        }
        break;
      case Kind::HashExisting: {
        std::ifstream in(path_, std::ios::binary);
        std::array<char, 64 * 1024> buffer{};
        std::uint64_t left = job.length;
        while (left > 0 && in) {
          in.read(buffer.data(),
                  static_cast<std::streamsize>(std::min<std::uint64_t>(left, buffer.size())));
          const auto got = in.gcount();
          if (got <= 0) break;
          md5_.Update(std::span<const std::uint8_t>(
              reinterpret_cast<const std::uint8_t*>(buffer.data()), static_cast<std::size_t>(got)));
          left -= static_cast<std::uint64_t>(got);
        }
        if (left != 0) failure_ = "cannot read the work file " + path_ + " back";
        break;
      }
    }
  } catch (const std::exception& e) {
    failure_ = e.what();  // nothing leaves the worker; Close reports it
  }
}

}  // namespace Main::detail
