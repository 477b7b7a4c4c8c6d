/*
 * Formats an operation's cmd, name and three spatial fields, leaving out identities, indices and
 * buffer.
 */
#include "network/share/Operation.h"

#include "platform/runtime/Format.h"

namespace Net::Share {

std::string Operation::ToString() const {
  return Rt::FormatNoThrow("{0}:{1}:{2}:{3}:{4}", cmd, name, position, rotation, direction);
}

}  // namespace Net::Share
