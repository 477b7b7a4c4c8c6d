// The file transfers of one side of one connection: files this side sends
// chunk by chunk (each next chunk asked for by the peer's acknowledgement,
// so one chunk is in flight) and files the peer sends, stored under a name
// of the receiver's choosing until the last chunk arrives. Outgoing and
// incoming transfers live in separate maps, so an acknowledgement can only
// pull chunks of a file this side chose to send.
//
// The owner hands it the bodies of received SendFile (30) and Download (31)
// records and sends what it gives to Send with its reliable channel.
// Everything from the peer is checked: names are reduced to a bare file
// name, files are only ever created new (never through a link), lengths are
// capped, a chunk past the announced length ends the transfer, and a
// refused or abandoned transfer deletes its file.
//
// Threads: any thread may call it (SendFile on the caller's thread, the
// receive calls on the receiving thread). The callbacks are set before the
// first transfer and run without the engine's lock held, on the calling
// thread or through Options.Post.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/stream/SharedBytes.h"
#include "network/share/FileChunk.h"
#include "network/share/FileData.h"
#include "network/share/RTProgress.h"
#include "network/transfer/FileTransferOptions.h"

namespace Net::Transfer {

class FileTransfers {
 public:
  using Bytes = std::vector<std::uint8_t>;

  explicit FileTransfers(FileTransferOptions options);
  // Dispose.
  ~FileTransfers();
  FileTransfers(const FileTransfers&) = delete;
  FileTransfers& operator=(const FileTransfers&) = delete;

  // ---- callbacks ----------------------------------------------------------------
  // A record body to send reliably: command 30 (a chunk) or 31 (an ack).
  std::function<void(std::uint8_t cmd, Bytes body)> Send;
  std::function<void(const Share::RTProgress&)> OnSendFileProgress;
  std::function<void(const Share::RTProgress&)> OnRevdFileProgress;
  // The path for a received file's name; unset, or an empty path: the
  // download folder (so an owner can forward to a hook of its own that the
  // game may not have set).
  std::function<std::string(const std::string& fileName)> OnDownloadFileHandle;
  // Reads the completed file (its stream at position 0); true, or no hook,
  // deletes the file afterwards.
  std::function<bool(const Share::FileData&)> OnReceiveFileHandle;

  // ---- sending ------------------------------------------------------------------
  // Starts sending the file and sends its first chunk. False (logged) when
  // the file cannot be opened for reading or bufferSize is below 1.
  bool SendFile(const std::string& filePath, std::int32_t bufferSize = 50000);
  // The peer asks for the next chunk of transfer `key`; an unknown key is
  // ignored.
  void DownloadHandler(std::int32_t key);

  // ---- receiving ----------------------------------------------------------------
  // The body of a SendFile (30) record: [index, index + count) of buffer.
  void ReceiveChunk(const System::SharedBytes& buffer, std::int32_t index, std::int32_t count);
  // The body of a Download (31) record.
  void ReceiveAck(const System::SharedBytes& buffer, std::int32_t index, std::int32_t count);

  // Closes every transfer and deletes the files of unfinished incoming ones;
  // later calls do nothing. Idempotent.
  void Dispose();

  std::size_t OutgoingCount() const;
  std::size_t IncomingCount() const;

 private:
  struct Incoming {
    std::shared_ptr<Share::FileData> data;
    std::string path;
    std::int64_t total = 0;
  };
  struct Outgoing {
    std::shared_ptr<Share::FileData> data;
    std::int64_t total = 0;
  };

  void SendChunk(std::int32_t key);
  // The checks of a chunk that starts a transfer (logged when it fails),
  // and the download hook's path for it.
  bool CheckNew(const Share::FileChunk& chunk, std::string& hookPath);
  // The default folder of received files (resolved once when named by a source).
  std::string DownloadFolder();
  // Opens the file of a new incoming transfer and gives its path; on
  // refusal no stream and the reason.
  std::string OpenIncoming(const std::string& name, const std::string& hookPath,
                           std::shared_ptr<Os::FileStream>& stream, std::string& refusal);
  void Complete(Incoming incoming);
  void Raise(const std::function<void(const Share::RTProgress&)>& event,
             Share::RTProgress progress);
  void Dispatch(FileTransferOptions::Action action);
  void LogError(const std::string& text) const;

  const FileTransferOptions options_;
  std::once_flag folderOnce_;
  std::string resolvedFolder_;
  const std::shared_ptr<FileTransferShared> shared_;
  mutable std::mutex mutex_;
  std::map<std::int32_t, Outgoing> outgoing_;
  std::map<std::int32_t, Incoming> incoming_;
  bool disposed_ = false;
};

}  // namespace Net::Transfer
