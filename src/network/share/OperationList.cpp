/*
 * Formats a batch as its frame number and array type name; a present but empty array still shows
 * the name.
 */
#include "network/share/OperationList.h"

#include "platform/runtime/Format.h"

namespace Net::Share {

std::string OperationList::ToString() const {
  return Rt::FormatNoThrow("frame:{0} - opers:{1}", frame,
                           operations ? "Net.Share.Operation[]" : "");
}

}  // namespace Net::Share
