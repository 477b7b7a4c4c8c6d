// A synchronised value holder: a member of a target declared as
// `std::shared_ptr<SyncVariable<T>>` (the target owns it) records its own
// changes, and its owner's check sends it when it changed. `Value` sets only
// a different value; `Set` always marks it changed. A received value is
// applied without being marked changed, so it is not sent back.
//
//   struct Hero { std::shared_ptr<SyncVariable<int>> hp = std::make_shared<SyncVariable<int>>(); };
//   NET_TYPE(Hero, "Game.Hero") { b.Class().Field("hp", &Hero::hp); }
//   hero->hp->id = 3;          // a fixed id: it lives in the owner's SyncVarDic
//   hero->hp->Value(5);        // sent by the next check
//
// Threads: the variable guards its own value; the game may read and set it
// on any thread. OnValueChanged runs with no lock held: on the setting thread
// for Set, on the receiving thread after the map's lock is released for a
// received value.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

#include "core/stream/Segment.h"
#include "network/sync/SyncVarInfo.h"
#include "network/sync/internal/SyncVarCodec.h"
#include "network/sync/internal/SyncVarHooks.h"
#include "network/sync/internal/WeakTarget.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Member.h"

namespace Net::Share {

template <typename T>
class SyncVariable : public SyncVarInfo {
 public:
  using Callback = std::function<void(const T& oldValue, const T& newValue)>;

  SyncVariable() = default;
  explicit SyncVariable(T value) : value_(std::move(value)) {}
  explicit SyncVariable(Callback callback) : onValueChanged_(std::move(callback)) {}
  SyncVariable(T value, Callback callback)
      : value_(std::move(value)), onValueChanged_(std::move(callback)) {}

  T Value() const {
    std::lock_guard lock(lock_);
    return value_;
  }
  // Sets (and marks changed) only a value not equal to the current one.
  void Value(const T& value) { Store(value, true); }
  // Stores the value and marks it changed, equal or not; then calls
  // OnValueChanged(old, new).
  void Set(const T& value) { Store(value, false); }

  Callback OnValueChanged() const {
    std::lock_guard lock(lock_);
    return onValueChanged_;
  }
  void OnValueChanged(Callback callback) {
    std::lock_guard lock(lock_);
    onValueChanged_ = std::move(callback);
  }

  bool IsChanged() const {
    std::lock_guard lock(lock_);
    return isChanged_;
  }
  const Rt::Member* MemberInfo() const {
    std::lock_guard lock(lock_);
    return memberInfo_;
  }

  void SetMemberInfo(const Rt::Member* member) override {
    std::lock_guard lock(lock_);
    memberInfo_ = member;
  }
  void SetTarget(const Rt::Object& target) override {
    std::lock_guard lock(lock_);
    target_ = detail::WeakTarget(target);
  }
  bool EqualsTarget(const Rt::Object& target) const override {
    std::lock_guard lock(lock_);
    return target_.Is(target);
  }
  const Rt::Type* ValueType() const override { return Rt::TypeOf<T>(); }

  // The owner's answer to a copy asking for the current value: the next
  // check sends it again. The owner's value stays.
  void SetDefaultValue() override {
    std::lock_guard lock(lock_);
    isChanged_ = true;
  }

  // The target's own variable, reached through this template's member; it
  // learns its target and member. Null when the template has no member; a
  // member that holds no variable fails the registration.
  std::shared_ptr<SyncVarInfo> Clone(const Rt::Object& target) override {
    const Rt::Member* member = MemberInfo();
    if (member == nullptr) return nullptr;
    auto own = member->GetValue(target).template As<std::shared_ptr<SyncVariable<T>>>();
    if (!own)
      throw Rt::NullReferenceException(
          Rt::Format("{0}.{1} holds no SyncVariable", target.Type()->FullName(), member->Name()));
    {
      std::lock_guard lock(own->lock_);
      own->target_ = detail::WeakTarget(target);
      own->memberInfo_ = member;
    }
    return own;
  }

  void CheckHandlerValue(System::SegmentPtr& stream, bool isWrite) override {
    if (isWrite) {
      std::lock_guard lock(lock_);
      if (!isChanged_ || target_.Gone()) return;
      detail::WriteRecord(stream, id, value_, [this] { isChanged_ = false; });
      return;
    }
    T next = detail::ReadValue<T>(*stream);
    std::shared_ptr<void> keep;
    T old;
    Callback callback;
    {
      std::lock_guard lock(lock_);
      if (target_.Held()) {
        keep = target_.Lock();
        if (!keep) return;  // the target is gone: the value is read and dropped
      }
      old = std::exchange(value_, next);
      callback = onValueChanged_;
    }
    if (callback)
      detail::SyncVarHookBatch::Post([callback = std::move(callback), old = std::move(old),
                                      next = std::move(next),
                                      keep = std::move(keep)] { callback(old, next); });
  }

  std::string ToString() const override {
    std::lock_guard lock(lock_);
    return Rt::Format("ID: {0} authorize: {1} target: {2}.{3}", id, authorize, target_.TypeName(),
                      memberInfo_ ? memberInfo_->Name() : std::string());
  }

 private:
  void Store(const T& value, bool onlyWhenDifferent) {
    T old;
    Callback callback;
    {
      std::lock_guard lock(lock_);
      if (onlyWhenDifferent && detail::SameValue(value, value_)) return;
      old = std::exchange(value_, value);
      isChanged_ = true;
      callback = onValueChanged_;
    }
    if (callback) callback(old, value);
  }

  mutable std::mutex lock_;
  T value_{};
  bool isChanged_ = false;
  detail::WeakTarget target_;
  const Rt::Member* memberInfo_ = nullptr;
  Callback onValueChanged_;
};

}  // namespace Net::Share

template <typename T>
struct Net::Rt::TypeDescriber<Net::Share::SyncVariable<T>> {
  static void Describe(TypeBuilder<Net::Share::SyncVariable<T>>& b) {
    b.Generic("Net.Share.SyncVariable`1", {TypeOf<T>()}, TypeKind::Class)
        .template Base<Net::Share::SyncVarInfo>();
  }
};
