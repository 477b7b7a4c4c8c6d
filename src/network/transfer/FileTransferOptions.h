// How one side of a connection runs its file transfers. The client and the
// server speak the same records in the same sequence and differ only here.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "network/transfer/FileTransferShared.h"

namespace Net::Transfer {

struct FileTransferOptions {
  using Action = std::function<void()>;

  // Where a received file goes when no download hook names a path; created
  // when missing. Client: Config::BasePath() + "/download/"; server: the
  // current directory + "/download/".
  std::string DownloadFolder;
  // When set, names the folder instead of DownloadFolder, asked at the first
  // received file that needs it (the client's base path is the engine's
  // and is read on its main thread, so a client made elsewhere must not
  // wait for it at construction).
  std::function<std::string()> DownloadFolderSource;
  // Text put before every error line, e.g. "[player]" on a server; null
  // for none.
  std::function<std::string()> ErrorPrefix;
  // Hands events to another thread (the client's main-thread queue); null
  // raises them at once on the calling thread (the server).
  std::function<void(Action)> Post;
  // The received FileData carries the sender's id (client); false keeps 0
  // (server).
  bool ReceivedIdFromSender = true;
  // When the receive hook returns false, the stream stays open for the
  // hook (server); false closes it and only the file stays (client).
  bool KeepStreamWhenKept = false;
  // Largest file accepted from the peer, in bytes.
  std::int64_t MaxFileLength = std::int64_t{1} << 30;
  // Incoming transfers open at once; a further one is refused.
  int MaxIncomingTransfers = 16;
  // Ids and progress gates; null gives the engine its own.
  std::shared_ptr<FileTransferShared> Shared;
};

}  // namespace Net::Transfer
