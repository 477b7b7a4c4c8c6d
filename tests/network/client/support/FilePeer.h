// File transfers at the scripted UDP peer: a transfer engine of the peer's
// own, fed from the records the peer has read through its reliable kernel,
// answering through the same kernel. Also the pieces the file tests share: a
// client with the datagram transport's kernel, and file contents.
//
// Threads: Feed and the engine belong to one test thread; the peer itself
// receives on its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "network/client/ClientBase.h"
#include "network/support/TestPeer.h"
#include "network/transfer/FileTransfers.h"
#include "platform/os/FileStream.h"

namespace Net::Test {

class FilePeer {
 public:
  // downloadFolder: where the peer's engine stores what it receives.
  FilePeer(TestPeer& peer, const std::string& downloadFolder);

  // Hands the engine the file records that arrived since the last call.
  void Feed();
  // Clears the peer's records (and the feed's place in them).
  void Clear();
  // Chunks the engine has sent.
  int SentChunks() const { return sentChunks_; }

  Transfer::FileTransfers Files;

 private:
  TestPeer& peer_;
  std::size_t fed_ = 0;
  int seenPackets_ = 0;
  int sentChunks_ = 0;
};

// A client with the reliable kernel installed as the datagram transport does.
class KernelClient : public Client::ClientBase {
 public:
  // multiThread: its own receive thread; otherwise the scheduler receives.
  explicit KernelClient(bool multiThread);
};

// size bytes of a pattern that differs with the seed.
std::string FilePattern(std::size_t size, int seed);
// The whole stream from its position.
std::string ReadStream(Os::FileStream& stream);
// The body of one chunk record of an 8-byte file: its first 4 bytes.
std::vector<std::uint8_t> ChunkBody(std::int32_t id, const std::string& name);

}  // namespace Net::Test
