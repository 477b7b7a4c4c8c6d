/*
 * Moves files chunk by chunk, each further chunk being requested by the receiver. SendFile
 * registers a transfer and SendChunk sends its first piece; each acknowledgement parsed by
 * ReceiveAck calls SendChunk again until the last piece removes the entry. ReceiveChunk opens a
 * file for an unknown id, appends, acknowledges, and hands a full file to Complete. mutex_ guards
 * both maps, the disposed flag and the stream access, so results are gathered in locals under the
 * lock, and Send, progress and log calls follow after its release.
 */
#include "network/transfer/FileTransfers.h"

#include <filesystem>
#include <span>
#include <system_error>
#include <utility>

#include "core/log/NDebug.h"
#include "core/stream/BufferPool.h"
#include "network/share/FileChunk.h"
#include "network/share/FileChunkAck.h"
#include "network/share/NetCmd.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Format.h"

namespace Net::Transfer {
namespace {

constexpr const char* kMissingFile =
    "文件不存在! 或者文件路径字符串编码错误! 提示:可以使用Notepad++查看, 编码是ANSI,不是UTF8";
// Names taken in the download folder before a new file gives up.
constexpr int kMaxNameAttempts = 65536;
// Room for the compact id, the compact length, the string head and the
// compact chunk count around a chunk and its name.
constexpr std::int64_t kChunkHeadRoom = 32;

float Percent(std::int64_t done, std::int64_t total) {
  // An empty file is done as soon as it starts.
  if (total <= 0) return 100.0f;
  // For example, 50,000 of 200,000 bytes give 25.
  return static_cast<float>(done) / static_cast<float>(total) * 100.0f;
}

// Closes before deleting, since some platforms refuse to remove an open file. The error code
// overload keeps a failed delete from throwing a filesystem error.
void CloseAndDelete(const std::shared_ptr<Os::FileStream>& stream, const std::string& path) {
  if (stream) stream->Close();
  std::error_code ignored;
  std::filesystem::remove(path, ignored);
}

std::uint32_t Now() { return Rt::Clock::Current()->TickCount(); }

}  // namespace

// shared_ is initialised from options_, which works because options_ is declared before it in the
// class; swapping the two members would read an unbuilt object.
FileTransfers::FileTransfers(FileTransferOptions options)
    : options_(std::move(options)),
      shared_(options_.Shared ? options_.Shared : std::make_shared<FileTransferShared>()) {}

FileTransfers::~FileTransfers() { Dispose(); }

// The bare file name is sent, not the path. The result is true once the transfer is registered; a
// read failure in the first chunk is only logged.
bool FileTransfers::SendFile(const std::string& filePath, std::int32_t bufferSize) {
  if (bufferSize < 1) {
    LogError(Rt::FormatNoThrow("分块大小必须大于0! 文件:{0} 分块大小:{1}", filePath, bufferSize));
    return false;
  }
  std::shared_ptr<Os::FileStream> stream;
  try {
    stream = Os::FileStream::OpenRead(filePath);
  } catch (const Rt::Exception&) {
    LogError(kMissingFile);
    return false;
  }
  auto data = std::make_shared<Share::FileData>();
  data->fileName = std::filesystem::path(filePath).filename().string();
  data->bufferSize = bufferSize;
  data->fileStream = stream;
  // Measured once and kept as the transfer's total, so bytes appended to the file later are not
  // sent.
  const std::int64_t total = stream->Length();
  {
    std::lock_guard lock(mutex_);
    if (disposed_) return false;
    // Ids repeat after the counter wraps, so a number still in use by a running transfer is passed
    // over.
    do data->ID = shared_->NextId();
    while (outgoing_.contains(data->ID));
    outgoing_.emplace(data->ID, Outgoing{data, total});
  }
  // Called after the lock is released, because SendChunk takes the same non-recursive mutex.
  SendChunk(data->ID);
  return true;
}

void FileTransfers::DownloadHandler(std::int32_t key) { SendChunk(key); }

// Reads from the stream's current position, so the stream itself remembers how far the transfer
// is. With a total of 120,000 and chunks of 50,000, the positions 0, 50,000 and 100,000 give sizes
// 50,000, 50,000 and 20,000. An empty file is last at once and sends one chunk without data. An
// unknown or finished key returns silently.
void FileTransfers::SendChunk(std::int32_t key) {
  Bytes body;
  Share::RTProgress progress;
  bool raise = false;
  std::string failure;
  {
    std::lock_guard lock(mutex_);
    const auto it = outgoing_.find(key);
    if (it == outgoing_.end()) return;
    const Share::FileData& data = *it->second.data;
    const std::int64_t total = it->second.total;
    Os::FileStream& stream = *data.fileStream;
    const std::int64_t position = stream.Position();
    const bool last = position + data.bufferSize >= total;
    const std::int64_t size = last ? total - position : data.bufferSize;
    Bytes part(static_cast<std::size_t>(size));
    std::size_t got = 0;
    try {
      got = stream.Read(part);
    } catch (const Rt::Exception& e) {
      failure = e.what();
    }
    // A short read is a failure too, because every chunk announces total to the receiver.
    if (failure.empty() && got != part.size()) failure = "文件长度已改变";
    if (!failure.empty()) {
      // A file that shrank or failed under us would otherwise be asked for
      // empty chunks for ever.
      stream.Close();
      progress.name = data.fileName;
      outgoing_.erase(it);
    } else {
      const auto segment = System::BufferPool::Take(static_cast<std::int32_t>(
          size + static_cast<std::int64_t>(data.fileName.size()) + kChunkHeadRoom));
      Share::FileChunk::Write(*segment, data.ID, total, data.fileName, part.data(),
                              static_cast<std::int32_t>(size));
      body.assign(segment->Buffer->begin(), segment->Buffer->begin() + segment->Position);
      System::BufferPool::Push(segment);
      progress.name = data.fileName;
      progress.progress = Percent(position + size, total);
      // The final piece ends the transfer without waiting for an acknowledgement, and its Complete
      // event skips the gate, so it is raised even within a second of the previous one.
      if (last) {
        progress.state = Share::RTState::Complete;
        raise = true;
        stream.Close();
        outgoing_.erase(it);
      } else {
        progress.state = Share::RTState::Sending;
        raise = shared_->SendProgress.TryPass(Now());
      }
    }
  }
  if (!failure.empty()) {
    LogError(Rt::FormatNoThrow("文件{0}读取失败, 已停止发送: {1}", progress.name, failure));
    return;
  }
  if (Send) Send(Share::NetCmd::SendFile, std::move(body));
  if (raise) Raise(OnSendFileProgress, std::move(progress));
}

void FileTransfers::ReceiveAck(const System::SharedBytes& buffer, std::int32_t index,
                               std::int32_t count) {
  std::int32_t key = 0;
  try {
    key = Share::FileChunkAck::Read(buffer, index, count);
  } catch (const Rt::Exception& e) {
    LogError(Rt::FormatNoThrow("文件传输应答解析失败: {0}", e.what()));
    return;
  }
  DownloadHandler(key);
}

// Works in two locked steps. The first only looks up the id; for a new one CheckNew then runs
// unlocked, since it calls the application's download hook. The second looks the id up again,
// because another thread may have ended or opened the transfer in between.
void FileTransfers::ReceiveChunk(const System::SharedBytes& buffer, std::int32_t index,
                                 std::int32_t count) {
  Share::FileChunk chunk;
  try {
    chunk = Share::FileChunk::Read(buffer, index, count);
  } catch (const Rt::Exception& e) {
    LogError(Rt::FormatNoThrow("文件块解析失败: {0}", e.what()));
    return;
  }
  bool known = false;
  {
    std::lock_guard lock(mutex_);
    if (disposed_) return;
    known = incoming_.contains(chunk.id);
  }
  std::string hookPath;
  if (!known && !CheckNew(chunk, hookPath)) return;

  std::string refusal;
  Bytes ack;
  Share::RTProgress progress;
  bool raise = false;
  Incoming done;
  bool complete = false;
  {
    std::lock_guard lock(mutex_);
    if (disposed_) return;
    auto it = incoming_.find(chunk.id);
    // Ended by another thread meanwhile: this chunk belongs to nothing.
    if (it == incoming_.end() && known) return;
    if (it == incoming_.end()) {
      // Counted under the lock that also inserts, so two new transfers cannot both take the last
      // slot.
      if (static_cast<int>(incoming_.size()) >= options_.MaxIncomingTransfers) {
        refusal = Rt::FormatNoThrow("拒绝接收文件{0}: 同时接收的文件过多!", chunk.fileName);
      } else {
        std::shared_ptr<Os::FileStream> stream;
        const std::string path = OpenIncoming(chunk.fileName, hookPath, stream, refusal);
        if (stream) {
          auto data = std::make_shared<Share::FileData>();
          data->ID = options_.ReceivedIdFromSender ? chunk.id : 0;
          data->fileName = chunk.fileName;
          data->fileStream = std::move(stream);
          it = incoming_.emplace(chunk.id, Incoming{std::move(data), path, chunk.fileLength}).first;
        }
      }
    }
    if (it != incoming_.end()) {
      Share::FileData& data = *it->second.data;
      const std::int64_t total = it->second.total;
      progress.name = data.fileName;
      // Compared with the remaining room before writing: at total 100 with 80 stored, a chunk of
      // 30 exceeds 20 and ends the transfer. An empty file passes, as 0 > 0 is false, and
      // completes on its first chunk.
      if (static_cast<std::int64_t>(chunk.chunk.size()) > total - data.Length) {
        refusal = Rt::FormatNoThrow("文件{0}的数据超出了声明的长度{1}, 已停止接收!", data.fileName,
                                    total);
      } else {
        try {
          data.fileStream->Write(chunk.chunk);
          data.Length += static_cast<std::int64_t>(chunk.chunk.size());
        } catch (const Rt::Exception& e) {
          refusal = Rt::FormatNoThrow("文件{0}写入失败, 已停止接收: {1}", data.fileName, e.what());
        }
      }
      if (!refusal.empty()) {
        CloseAndDelete(data.fileStream, it->second.path);
        incoming_.erase(it);
      } else if (data.Length < total) {
        const auto segment = System::BufferPool::Take(16);
        Share::FileChunkAck::Write(*segment, chunk.id);
        ack.assign(segment->Buffer->begin(), segment->Buffer->begin() + segment->Position);
        System::BufferPool::Push(segment);
        progress.progress = Percent(data.Length, total);
        progress.state = Share::RTState::Download;
        raise = shared_->RevdProgress.TryPass(Now());
      } else {
        // Rewound so that the receive hook reads from the first byte. The entry leaves the map
        // under the lock, so Dispose can no longer close or delete this file while Complete uses
        // it.
        data.fileStream->Position(0);
        done = std::move(it->second);
        incoming_.erase(it);
        complete = true;
      }
    }
  }
  if (!refusal.empty()) {
    LogError(refusal);
    return;
  }
  if (complete) {
    // The last chunk is not acknowledged; SendChunk drops its entry when it sends that piece.
    Complete(std::move(done));
    return;
  }
  if (ack.empty()) return;
  if (Send) Send(Share::NetCmd::Download, std::move(ack));
  if (raise) Raise(OnRevdFileProgress, std::move(progress));
}

// Runs before any file is created. A length equal to MaxFileLength still passes. The folder of a
// path named by the hook must already exist, as it is not created here; a path without a folder
// part skips that test.
bool FileTransfers::CheckNew(const Share::FileChunk& chunk, std::string& hookPath) {
  if (chunk.fileName.empty()) {
    LogError("拒绝接收文件: 文件名无效!");
    return false;
  }
  if (chunk.fileLength < 0 || chunk.fileLength > options_.MaxFileLength) {
    LogError(
        Rt::FormatNoThrow("拒绝接收文件{0}: 文件长度{1}无效!", chunk.fileName, chunk.fileLength));
    return false;
  }
  if (OnDownloadFileHandle) hookPath = OnDownloadFileHandle(chunk.fileName);
  if (hookPath.empty()) return true;
  const std::filesystem::path folder = std::filesystem::path(hookPath).parent_path();
  std::error_code error;
  if (!folder.empty() && !std::filesystem::is_directory(folder, error)) {
    LogError(kMissingFile);
    return false;
  }
  return true;
}

std::string FileTransfers::DownloadFolder() {
  if (!options_.DownloadFolderSource) return options_.DownloadFolder;
  // call_once makes concurrent first callers wait for one answer; if the source throws, the next
  // call asks again.
  std::call_once(folderOnce_, [this] { resolvedFolder_ = options_.DownloadFolderSource(); });
  return resolvedFolder_;
}

std::string FileTransfers::OpenIncoming(const std::string& name, const std::string& hookPath,
                                        std::shared_ptr<Os::FileStream>& stream,
                                        std::string& refusal) {
  try {
    if (!hookPath.empty()) {
      // The application chose this path; a stale longer file there would
      // otherwise keep its tail behind the received bytes.
      stream = Os::FileStream::CreateOrTruncate(hookPath);
      return hookPath;
    }
    const std::string folder = DownloadFolder();
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (!std::filesystem::is_directory(folder, error)) {
      refusal = kMissingFile;
      return {};
    }
    for (int n = 1; n <= kMaxNameAttempts; ++n) {
      // Plain concatenation, so the folder has to end with a separator. The number rises while
      // names are taken: a.txt1.temp, then a.txt2.temp.
      const std::string path = folder + Rt::FormatNoThrow("{0}{1}.temp", name, n);
      stream = Os::FileStream::CreateNew(path);
      if (stream) return path;
    }
    refusal = Rt::FormatNoThrow("拒绝接收文件{0}: 没有可用的文件名!", name);
  } catch (const Rt::Exception& e) {
    refusal = Rt::FormatNoThrow("拒绝接收文件{0}: {1}", name, e.what());
  }
  // The caller takes a null stream as the sign of a refusal.
  stream.reset();
  return {};
}

// The action holds copies of the callbacks and the transfer and does not capture this, so it can
// run from a queue after the engine is gone. Without a hook, remove stays true and the file is
// deleted. A throwing callback also deletes it, and the exception goes on to whoever runs the
// action.
void FileTransfers::Complete(Incoming incoming) {
  auto action = [revd = OnRevdFileProgress, hook = OnReceiveFileHandle,
                 keepStream = options_.KeepStreamWhenKept, incoming = std::move(incoming)]() {
    const Share::FileData& data = *incoming.data;
    bool remove = true;
    try {
      if (revd)
        revd(Share::RTProgress(data.fileName, Percent(data.Length, incoming.total),
                               Share::RTState::Complete));
      if (hook) remove = hook(data);
    } catch (...) {
      CloseAndDelete(data.fileStream, incoming.path);
      throw;
    }
    if (remove)
      CloseAndDelete(data.fileStream, incoming.path);
    else if (!keepStream)
      data.fileStream->Close();
  };
  Dispatch(std::move(action));
}

void FileTransfers::Raise(const std::function<void(const Share::RTProgress&)>& event,
                          Share::RTProgress progress) {
  if (!event) return;
  Dispatch([event, progress = std::move(progress)] { event(progress); });
}

void FileTransfers::Dispatch(FileTransferOptions::Action action) {
  if (options_.Post)
    options_.Post(std::move(action));
  else
    action();
}

void FileTransfers::LogError(const std::string& text) const {
  Event::NDebug::LogError((options_.ErrorPrefix ? options_.ErrorPrefix() : std::string()) + text);
}

// Setting the flag and emptying the maps under one lock also stops calls already waiting for it.
// Files being sent are only closed; unfinished received ones are deleted.
void FileTransfers::Dispose() {
  std::map<std::int32_t, Outgoing> outgoing;
  std::map<std::int32_t, Incoming> incoming;
  {
    std::lock_guard lock(mutex_);
    disposed_ = true;
    outgoing.swap(outgoing_);
    incoming.swap(incoming_);
  }
  for (auto& [key, transfer] : outgoing) transfer.data->fileStream->Close();
  for (auto& [key, transfer] : incoming) CloseAndDelete(transfer.data->fileStream, transfer.path);
}

std::size_t FileTransfers::OutgoingCount() const {
  std::lock_guard lock(mutex_);
  return outgoing_.size();
}

std::size_t FileTransfers::IncomingCount() const {
  std::lock_guard lock(mutex_);
  return incoming_.size();
}

}  // namespace Net::Transfer
