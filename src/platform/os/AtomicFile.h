// Replaces a file whole so that a reader, or the next start after a crash,
// sees either the old contents or the new ones and never a part: the bytes
// go to a temporary file beside the target, are flushed to storage, and the
// temporary is renamed over the target (then the folder is flushed too).
// A caller that rewrites a file often and can lose the latest version
// after a crash (never a torn one) may skip the two flushes.
// An existing target's permission bits are kept. Any thread; two writers
// of one path each replace it whole, the later rename winning.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace Net::Os {

class AtomicFile {
 public:
  enum class Durability { Flushed, Unflushed };

  // Throws IOException (the folder must exist); the temporary file is
  // removed on failure and the target is left as it was.
  static void Write(const std::string& path, std::span<const std::uint8_t> bytes,
                    Durability durability = Durability::Flushed);
  static void Write(const std::string& path, std::string_view text,
                    Durability durability = Durability::Flushed);
  // The same, with the bytes made as they are written: `produce` hands them
  // to the sink it is given, in pieces, so a file larger than memory can be
  // written. An exception from `produce` abandons the temporary file and
  // goes on to the caller.
  using Sink = std::function<void(std::span<const std::uint8_t>)>;
  static void Write(const std::string& path, const std::function<void(const Sink&)>& produce,
                    Durability durability = Durability::Flushed);
};

}  // namespace Net::Os
