// The record of a plain marked member of a target of type T with value type
// V, read and written through its typed accessor (SyncVarInfoDelegate). The
// accessor cache (SyncVarGetSetHelper) holds one template per marked member;
// `Clone`(target) gives the target's record with the member's current value
// in `value`, so registration alone does not count as a change.
//
// Threads: the target, `value` and `action1` are used under the owner's map
// lock, as is the member itself when the record reads or writes it: the
// game reads and writes a plain marked member on the one thread that checks
// and applies its owner's map, or under that map's SyncRoot. The hook runs on
// the receiving thread after the lock is released, while the target lives;
// a marked property's setter, being the member's own code, runs under it.
#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <utility>

#include "core/log/NDebug.h"
#include "core/stream/BufferPool.h"
#include "core/stream/Segment.h"
#include "network/sync/SyncVarInfo.h"
#include "network/sync/SyncVarInfoDelegate.h"
#include "network/sync/internal/SyncVarCodec.h"
#include "network/sync/internal/SyncVarHooks.h"
#include "network/sync/internal/TargetPin.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Object.h"

namespace Net::Share {

template <typename T, typename V>
class SyncVarInfoPtr : public SyncVarInfo {
 public:
  using Callback = std::function<void(const V& oldValue, const V& newValue)>;

  // `memberName` is the accessor's name in the text form.
  explicit SyncVarInfoPtr(SyncVarInfoDelegate<T, V> accessor, std::string memberName = {})
      : action(std::move(accessor)), memberName_(std::move(memberName)) {}

  // The value last written or read.
  V value{};
  SyncVarInfoDelegate<T, V> action;
  // The hook bound to the target, or empty.
  Callback action1;

  const std::string& MemberName() const { return memberName_; }
  // The target, held without owning it (targets own their variables); set
  // by Clone and SetTarget only.
  const std::weak_ptr<T>& Target() const { return target_; }

  std::shared_ptr<SyncVarInfo> Clone(const Rt::Object& targetObject) override {
    std::shared_ptr<T> t = targetObject.template As<std::shared_ptr<T>>();
    if (!t) throw Rt::ArgumentNullException("target");
    Callback callback;
    if (const Rt::Method* hook = onValueChanged) {
      std::weak_ptr<T> weak = t;
      callback = [weak, hook](const V& oldValue, const V& newValue) {
        std::shared_ptr<T> alive = weak.lock();
        if (!alive) return;
        const Rt::Object args[] = {Rt::Object(oldValue), Rt::Object(newValue)};
        hook->Invoke(Rt::Object(alive), std::span<const Rt::Object>(args));
      };
    }
    V v{};
    System::SegmentPtr stream = System::BufferPool::Take();
    try {
      if (action) action(*t, v, id, stream, true, callback);
    } catch (const Rt::IndexOutOfRangeException&) {
      // Too large for one pooled stream: `v` stays the default, so the first
      // check sends it on a stream grown to fit.
    } catch (const std::exception& e) {
      Event::NDebug::LogError("序列化:" + ToString() + "出错 详细信息:" + Rt::Describe(e));
    }
    if (stream) stream->Dispose();
    auto copy = std::make_shared<SyncVarInfoPtr>(action, memberName_);
    copy->target_ = t;
    copy->id = id;
    copy->authorize = authorize;
    copy->onValueChanged = onValueChanged;
    copy->action1 = std::move(callback);
    copy->value = std::move(v);
    return copy;
  }

  void CheckHandlerValue(System::SegmentPtr& stream, bool isWrite) override {
    if (isWrite && action) {
      // Within a check the target may already be pinned by the record
      // before this one; else it is locked (and pinned for the next).
      detail::TargetPin* pin = detail::TargetPin::Current();
      T* alive = pin && last_ && pin->Holds(target_) ? last_ : nullptr;
      std::shared_ptr<T> locked;
      if (alive == nullptr) {
        locked = target_.lock();
        last_ = alive = locked.get();
        if (alive == nullptr) return;  // the target is gone: nothing to send
      }
      if (pin && locked) pin->Pin(std::move(locked));
      action(*alive, value, id, stream, true, action1);  // writing calls no callback
      return;
    }
    std::shared_ptr<T> t = target_.lock();
    if (!t || !action) {
      // The target is gone: nothing to send, and a received value is read
      // and dropped so that the records after it still apply.
      if (!isWrite) (void)detail::ReadValue<V>(*stream);
      return;
    }
    if (!action1) {
      action(*t, value, id, stream, false, action1);
      return;
    }
    // The hook runs once the map's lock is released.
    const std::function<void(const V&, const V&)> post = [this](const V& oldValue,
                                                                const V& newValue) {
      detail::SyncVarHookBatch::Post(
          [hook = action1, oldValue, newValue] { hook(oldValue, newValue); });
    };
    action(*t, value, id, stream, false, post);
  }

  void SetTarget(const Rt::Object& t) override {
    target_ = t.template As<std::shared_ptr<T>>();
    last_ = nullptr;
  }
  // The next check finds the member changed unless it holds the default.
  void SetDefaultValue() override { value = V{}; }
  bool EqualsTarget(const Rt::Object& t) const override {
    const std::weak_ptr<void> other = t.Weak();
    return !target_.owner_before(other) && !other.owner_before(target_);
  }
  const Rt::Type* ValueType() const override { return Rt::TypeOf<V>(); }

  std::shared_ptr<SyncVarInfo> CopyTemplate() const override {
    auto copy = std::make_shared<SyncVarInfoPtr>(action, memberName_);
    copy->id = id;
    copy->authorize = authorize;
    copy->onValueChanged = onValueChanged;
    return copy;
  }

  std::string ToString() const override {
    return Rt::Format("ID: {0} authorize: {1} target: {2}.{3}", id, authorize,
                      Rt::TypeOf<T>()->Name(), memberName_);
  }

 private:
  std::string memberName_;
  std::weak_ptr<T> target_;
  // The target as the last check found it alive; used only while a check's
  // pin holds that same object.
  T* last_ = nullptr;
};

}  // namespace Net::Share
