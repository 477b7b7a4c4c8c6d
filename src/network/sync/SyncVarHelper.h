// The operations on synchronised variables: the template of one member
// (InitSyncVar, called by the registry's member scan), collecting the
// changed records of a map into one body (CheckSyncVar), applying a received
// body (SyncVarHandler), marking a removed target's records (RemoveSyncVar),
// and two helpers offered to accessors (ALEquals, CheckIsClass).
//
// Wire form of a body (command 29 and operation 27): records of the compact
// id followed by the value, with no count; the body's length ends it.
//
// Threads: any thread. Each map's SyncRoot is taken by CheckSyncVar,
// SyncVarHandler and RemoveSyncVar (and must be by the registration that
// adds to it); hooks of received values run after it is released, on the
// applying thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

#include "core/stream/SharedBytes.h"
#include "network/sync/SyncVarInfo.h"
#include "platform/runtime/Member.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Type.h"

namespace Net::Helper {

class SyncVarHelper {
 public:
  using Collector = std::function<void(const std::shared_ptr<Share::SyncVarInfo>&)>;

  // A record applied from a received body is not sent for this long (ms).
  static constexpr std::uint32_t HoldMilliseconds = 500;

  // Passes the template of one field or property of `target` to the
  // collector: a new variable for a SyncVariable member, the cached accessor
  // template (looked up under the target's type, then its bases) with the
  // mark's id, authorize and hook for a member marked "SyncVar", nothing for
  // any other member. A marked member without a template, and a hook that
  // is missing or does not take two values of the variable's type, fail.
  static void InitSyncVar(const Rt::Member& member, const Rt::Object& target,
                          const Collector& collector);

  // The changed records of the map in its entry order, skipping disposed and
  // held records and, unless isLocal, those whose authorize is false; none
  // when nothing changed (and then nothing is allocated). The stream grows
  // when the records outgrow it; a value that fails to encode is logged and
  // left out whole.
  static std::optional<std::vector<std::uint8_t>> CheckSyncVar(bool isLocal,
                                                               Share::SyncVarMap& map);

  // Applies a received body: each record's value until the end, or until an
  // id the map does not hold (the rest is dropped). Each applied record is
  // held for HoldMilliseconds. Bytes that end inside an id or a value fail
  // (the failure propagates) after the values before them are applied.
  static void SyncVarHandler(Share::SyncVarMap& map, const std::vector<std::uint8_t>& buffer);
  static void SyncVarHandler(Share::SyncVarMap& map, const System::SharedBytes& buffer);

  // Marks every record of `target` disposed; they stay in the map, are
  // skipped by checks and still take values sent to their ids.
  static void RemoveSyncVar(Share::SyncVarMap& map, const Rt::Object& target);

  // Lists (arrays or Rt::List) by count and pairwise element equality; two
  // nulls are equal, one null is not.
  template <typename L>
  static bool ALEquals(const L* a, const L* b);
  template <typename L>
  static bool ALEquals(const std::shared_ptr<L>& a, const std::shared_ptr<L>& b) {
    return ALEquals(a.get(), b.get());
  }

  // Whether the type's public fields reach a reference type, looking into
  // nested structures; `layer` bounds the nested structure fields visited
  // under one root field.
  static bool CheckIsClass(const Rt::Type* type, std::int32_t& layer, bool root);
};

template <typename L>
bool SyncVarHelper::ALEquals(const L* a, const L* b) {
  if (a == nullptr || b == nullptr) return a == b;
  if (a->size() != b->size()) return false;
  using E = typename L::value_type;
  const Rt::Type* type = Rt::TypeOf<E>();
  for (std::size_t i = 0; i < a->size(); ++i) {
    if constexpr (std::is_same_v<E, bool>) {
      if (bool((*a)[i]) != bool((*b)[i])) return false;
    } else {
      const E& x = (*a)[i];
      const E& y = (*b)[i];
      if (!type->ValueEquals(&x, &y)) return false;
    }
  }
  return true;
}

}  // namespace Net::Helper
