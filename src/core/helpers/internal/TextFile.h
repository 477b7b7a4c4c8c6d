// Whole text files that the helpers read (the network configuration, table
// files, persisted JSON): one read, bounded by InputLimits' MaxTextBytes so a
// file grown past any sane size is refused instead of filling memory.
// Stateless; any thread.
#pragma once

#include <string>

namespace Net::Config::detail {

// The file's bytes. IOException "Could not read the file '{0}'." when it
// cannot be opened or read, or holds more than MaxTextBytes.
std::string ReadTextFile(const std::string& path);

}  // namespace Net::Config::detail
