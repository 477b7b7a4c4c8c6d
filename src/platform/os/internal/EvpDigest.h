// One running message digest over libcrypto's EVP interface, and the face
// that Md5 and Sha256 share. One object per thread at a time.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/os/Hex.h"

typedef struct evp_md_st EVP_MD;
typedef struct evp_md_ctx_st EVP_MD_CTX;

namespace Net::Os::detail {

class EvpDigest {
 public:
  explicit EvpDigest(const EVP_MD* algorithm);
  ~EvpDigest();
  EvpDigest(const EvpDigest&) = delete;
  EvpDigest& operator=(const EvpDigest&) = delete;

  void Update(std::span<const std::uint8_t> bytes);
  // Writes the digest (out.size() must be the algorithm's size) and starts
  // over, so the object can hash the next message.
  void Final(std::span<std::uint8_t> out);
  // Feeds the whole file at `path`. Throws IOException when it cannot be
  // opened or read.
  void UpdateFile(const std::string& path);

 private:
  void Restart();

  const EVP_MD* algorithm_;
  EVP_MD_CTX* context_;
};

}  // namespace Net::Os::detail

namespace Net::Os::detail {

// The common face of a digest of `Size` bytes; Derived's default
// constructor picks the algorithm.
template <typename Derived, std::size_t Size>
class BasicDigest {
 public:
  static constexpr std::size_t kSize = Size;
  using Digest = std::array<std::uint8_t, Size>;

  void Update(std::span<const std::uint8_t> bytes) { digest_.Update(bytes); }
  void Update(std::string_view text) {
    digest_.Update(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
  }
  // The digest of everything fed so far; the object then starts over.
  Digest Final() {
    Digest out{};
    digest_.Final(out);
    return out;
  }

  static Digest Hash(std::span<const std::uint8_t> bytes) {
    Derived h;
    h.Update(bytes);
    return h.Final();
  }
  static Digest Hash(std::string_view text) {
    Derived h;
    h.Update(text);
    return h.Final();
  }
  // Throws IOException when the file cannot be opened or read.
  static Digest HashFile(const std::string& path) {
    Derived h;
    h.digest_.UpdateFile(path);
    return h.Final();
  }
  // 2 * Size hexadecimal digits.
  static std::string ToHex(const Digest& digest, bool upperCase) {
    return Hex::Encode(digest, upperCase);
  }

 protected:
  explicit BasicDigest(const EVP_MD* algorithm) : digest_(algorithm) {}

 private:
  EvpDigest digest_;
};

}  // namespace Net::Os::detail
