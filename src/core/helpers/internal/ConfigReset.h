// Puts the network settings back to their state before the first read: the
// file is read again on the next read of a setting. For tests, which need a
// fresh read per case inside one process. Any thread, but not while a
// setting is being read.
#pragma once

namespace Net::Config::detail {

void ResetConfig();

}  // namespace Net::Config::detail
