// The record of one synchronised variable, base of both kinds: a
// `SyncVariable` member (a value holder that records its own changes) and a
// plain marked member read and written through its typed accessor
// (`SyncVarInfoPtr`). A record found in a member scan is a template of its
// type; `Clone`(target) gives the record of one target, which is what the
// owners' maps (`SyncVarMap`, keyed by id) hold.
//
// Records refer to their target without owning it (targets own their
// variables). A record whose target has been destroyed writes nothing and
// reads past its values without applying them.
//
// Threads: each map has one lock, its SyncRoot. CheckSyncVar, SyncVarHandler,
// RemoveSyncVar and registration (Clone, then TryAdd) take it, and
// CheckHandlerValue, SetTarget and SetDefaultValue of a record in a map run
// under it; no hook runs while it is held. `tick` and `isDispose` are atomic.
// `id` and `authorize` are set before the record is registered.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "containers/MyDictionary.h"
#include "core/stream/Segment.h"
#include "core/stream/SegmentPtr.h"
#include "platform/runtime/Member.h"
#include "platform/runtime/Method.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/TypeBuilder.h"

namespace Net::Share {

class SyncVarInfo {
 public:
  SyncVarInfo() = default;
  virtual ~SyncVarInfo() = default;
  SyncVarInfo(const SyncVarInfo&) = delete;
  SyncVarInfo& operator=(const SyncVarInfo&) = delete;

  std::uint16_t id = 0;
  // Copies that do not own the object may send it.
  bool authorize = false;
  // The target type's hook method (old value, new value), or null.
  const Rt::Method* onValueChanged = nullptr;
  // The target was removed; checks skip the record.
  std::atomic<bool> isDispose{false};
  // Tick count (ms) up to which the record is held after a received value.
  std::atomic<std::uint32_t> tick{0};

  bool IsDispose() const { return isDispose.load(std::memory_order_relaxed); }

  virtual void SetTarget(const Rt::Object& target);
  virtual void SetDefaultValue();
  // Writing: appends one record (compact id, value) when the variable
  // changed, taking a stream from the pool when `stream` is empty. Reading:
  // consumes one value (the id has been read) and applies it.
  virtual void CheckHandlerValue(System::SegmentPtr& stream, bool isWrite);
  virtual std::shared_ptr<SyncVarInfo> Clone(const Rt::Object& target);
  virtual bool EqualsTarget(const Rt::Object& target) const;
  virtual void SetMemberInfo(const Rt::Member* member);

  // The declared type of the value (null for the base), which a hook's two
  // parameters must have.
  virtual const Rt::Type* ValueType() const { return nullptr; }
  // A fresh copy of a cached template with the same accessor, so that one
  // registration can give it the mark's id, authorize and hook without
  // writing into the shared cache; null for kinds that are not cached.
  virtual std::shared_ptr<SyncVarInfo> CopyTemplate() const { return nullptr; }

  // "ID: {0} authorize: {1} target: {2}.{3}".
  virtual std::string ToString() const;
};

// Where records live: an owner's SyncVarDic or a networked object's map.
using SyncVarMap = System::MyDictionary<std::uint16_t, std::shared_ptr<SyncVarInfo>>;

}  // namespace Net::Share

NET_TYPE(Net::Share::SyncVarInfo, "Net.Share.SyncVarInfo") { b.Class(); }
