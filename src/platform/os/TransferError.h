// How a finished HTTP transfer went, in the terms its users act on, so that
// nothing above the OS layer reads libcurl's result codes. A value type;
// any thread.
#pragma once

namespace Net::Os {

enum class TransferError {
  None,            // the transfer finished (whatever the HTTP status)
  Connection,      // no answer: refused, timed out, too slow, cut off, bad address
  DataProcessing,  // the answer arrived but could not be taken in
};

}  // namespace Net::Os
