/*
 * Keeps one libcrypto context initialised for a fixed algorithm from construction on, so data can
 * be fed at any time. Buffers and whole files go through the same Update, and finishing a digest
 * initialises the context again for the next message.
 */
#include "platform/os/internal/EvpDigest.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include <openssl/evp.h>

#include "platform/runtime/Exceptions.h"

namespace Net::Os::detail {

EvpDigest::EvpDigest(const EVP_MD* algorithm) : algorithm_(algorithm), context_(EVP_MD_CTX_new()) {
  if (!context_) throw Rt::InvalidOperationException("cannot allocate a digest context");
  Restart();
}

EvpDigest::~EvpDigest() { EVP_MD_CTX_free(context_); }

void EvpDigest::Restart() {
  if (EVP_DigestInit_ex(context_, algorithm_, nullptr) != 1)
    throw Rt::InvalidOperationException("cannot start a digest");
}

void EvpDigest::Update(std::span<const std::uint8_t> bytes) {
  // An empty span adds nothing to the digest and may carry a null pointer, so libcrypto is not
  // called.
  if (bytes.empty()) return;
  if (EVP_DigestUpdate(context_, bytes.data(), bytes.size()) != 1)
    throw Rt::InvalidOperationException("digest update failed");
}

void EvpDigest::Final(std::span<std::uint8_t> out) {
  // Checked before finalising, because EVP_DigestFinal_ex writes the algorithm's full size; a
  // rejected buffer leaves the running digest untouched.
  if (out.size() != static_cast<std::size_t>(EVP_MD_get_size(algorithm_)))
    throw Rt::ArgumentException("the digest buffer has the wrong size", "out");
  unsigned int written = 0;
  if (EVP_DigestFinal_ex(context_, out.data(), &written) != 1)
    throw Rt::InvalidOperationException("digest final failed");
  // A finalised context takes no more data until it is initialised again.
  Restart();
}

void EvpDigest::UpdateFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw Rt::IOException("cannot open " + path + ": " + std::strerror(errno));
  // Reading in 64 KiB pieces keeps memory use the same for any file size.
  std::vector<std::uint8_t> chunk(64 * 1024);
  for (;;) {
    const ssize_t n = ::read(fd, chunk.data(), chunk.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      // Saved because close may overwrite errno before the message is built.
      const int error = errno;
      ::close(fd);
      throw Rt::IOException("cannot read " + path + ": " + std::strerror(error));
    }
    if (n == 0) break;
    Update(std::span<const std::uint8_t>(chunk.data(), static_cast<std::size_t>(n)));
  }
  ::close(fd);
}

}  // namespace Net::Os::detail
