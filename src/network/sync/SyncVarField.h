// Describing a marked member and making its accessor at compile time, in
// place of generated source: used inside NET_TYPE, each helper adds the
// member with its "SyncVar" mark and puts the SyncVarInfoPtr template with
// the member's typed accessor into SyncVarGetSetHelper::Cache under (T,
// member name).
//
//   NET_TYPE(Game::Hero, "Game.Hero") {
//     b.Class();
//     SyncVarField(b, "hp", &Game::Hero::hp_, {.id = 1, .hook = "OnHpChanged"}).NonPublic();
//     SyncVarProperty(b, "Level", &Game::Hero::GetLevel, &Game::Hero::SetLevel, {.id = 2});
//     b.Method("OnHpChanged", &Game::Hero::OnHpChanged).NonPublic();
//   }
//
// The accessor compares by the value's equality (sequences as ALEquals),
// encodes the value as the binary object body (record types off, ignore
// on), and reads and writes nothing else: an unchanged value costs one
// comparison and no allocation (a getter that returns by value copies).
//
// Threads: as the type's description (any thread, once).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "core/stream/SegmentPtr.h"
#include "network/sync/SyncVar.h"
#include "network/sync/SyncVarGetSetHelper.h"
#include "network/sync/SyncVarInfoDelegate.h"
#include "network/sync/SyncVarInfoPtr.h"
#include "network/sync/internal/SyncVarCodec.h"
#include "platform/runtime/TypeBuilder.h"

namespace Net::Share {

namespace detail {

// The accessor over a getter (const T& -> V or const V&) and a setter
// (T&, const V&).
template <typename T, typename V, typename Get, typename Put>
SyncVarInfoDelegate<T, V> MakeAccessor(Get get, Put put) {
  return [get = std::move(get), put = std::move(put)](
             T& target, V& value, std::uint16_t id, System::SegmentPtr& stream, bool isWrite,
             const std::function<void(const V&, const V&)>& callback) {
    if (isWrite) {
      decltype(auto) current = get(std::as_const(target));
      if (SameValue<V>(current, value)) return;
      WriteRecord(stream, id, current, [&] { value = current; });
      return;
    }
    V next = ReadValue<V>(*stream);
    V old = get(std::as_const(target));
    put(target, next);
    value = next;
    if (callback) callback(old, next);
  };
}

template <typename T, typename V>
void AddTemplate(std::string_view name, SyncVarInfoDelegate<T, V> accessor) {
  Helper::SyncVarGetSetHelper::Cache().Add(
      Rt::TypeOf<T>(), std::string(name),
      std::make_shared<SyncVarInfoPtr<T, V>>(std::move(accessor), std::string(name)));
}

}  // namespace detail

// A marked field (private ones through NET_TYPE_FRIEND; chain NonPublic()).
template <typename T, typename F, typename C>
Rt::TypeBuilder<T>& SyncVarField(Rt::TypeBuilder<T>& b, std::string_view name, F C::*field,
                                 const SyncVar& mark = {}) {
  static_assert(std::is_base_of_v<C, T>);
  using V = std::remove_cv_t<F>;
  b.Field(name, field).Mark(SyncVar::MarkName, {}, mark.Named());
  detail::AddTemplate<T, V>(
      name, detail::MakeAccessor<T, V>([field](const T& t) -> const V& { return t.*field; },
                                       [field](T& t, const V& v) { t.*field = v; }));
  return b;
}

// A marked property: getter invocable as get(const T&), setter as
// set(T&, value) (member functions or lambdas).
template <typename T, typename G, typename S>
Rt::TypeBuilder<T>& SyncVarProperty(Rt::TypeBuilder<T>& b, std::string_view name, G getter,
                                    S setter, const SyncVar& mark = {}) {
  using V = std::remove_cvref_t<std::invoke_result_t<G, const T&>>;
  b.Property(name, getter, setter).Mark(SyncVar::MarkName, {}, mark.Named());
  detail::AddTemplate<T, V>(
      name, detail::MakeAccessor<T, V>(
                [getter](const T& t) -> decltype(auto) { return std::invoke(getter, t); },
                [setter](T& t, const V& v) { std::invoke(setter, t, v); }));
  return b;
}

}  // namespace Net::Share
