/*
 * Prints a scanned member, trying the method first; with neither pointer set the text is empty.
 */
#include "network/rpc/MemberData.h"

#include "network/rpc/IRPCMethod.h"
#include "platform/runtime/Type.h"

namespace Net::Share {

std::string MemberData::ToString() const {
  if (method != nullptr) return MethodText(method);
  if (member != nullptr) return member->Name();
  return {};
}

}  // namespace Net::Share
