/*
 * Gives the base record its inert defaults, which the derived kinds override: it matches no target
 * and clones to null.
 */
#include "network/sync/SyncVarInfo.h"

#include "platform/runtime/Format.h"

namespace Net::Share {

void SyncVarInfo::SetTarget(const Rt::Object&) {}

void SyncVarInfo::SetDefaultValue() {}

// Consumes no bytes even when reading, so without an override the records after it would be
// misread.
void SyncVarInfo::CheckHandlerValue(System::SegmentPtr&, bool) {}

std::shared_ptr<SyncVarInfo> SyncVarInfo::Clone(const Rt::Object&) { return nullptr; }

bool SyncVarInfo::EqualsTarget(const Rt::Object&) const { return false; }

void SyncVarInfo::SetMemberInfo(const Rt::Member*) {}

std::string SyncVarInfo::ToString() const {
  return Rt::Format("ID: {0} authorize: {1} target: {2}.{3}", id, authorize, "", "");
}

}  // namespace Net::Share
