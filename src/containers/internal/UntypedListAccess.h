// An array list as callers see it that hold items as boxed values: writes
// check for a null where the item type admits none (the null-argument
// failure "value" for the indexer, "item" for Add and Insert) and for a
// value of another type ("Arg_WrongType"); reads with a value that is no
// item answer false, -1 or nothing. Shared by FastList and ListSafe, whose
// typed operations it calls, so it has their locking.
// Belongs to the threads that may use the list itself.
#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

#include "containers/ThrowHelper.h"
#include "containers/internal/ObjectTraits.h"
#include "containers/internal/UntypedArray.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/TypeBuilder.h"

namespace Net::System::detail {

template <typename List, typename T>
class UntypedListAccess {
 public:
  explicit UntypedListAccess(List& list) : list_(&list) {}

  Rt::Object Item(std::int32_t index) const { return Rt::detail::Box<T>(T(list_->Item(index))); }
  void Item(std::int32_t index, const Rt::Object& value) {
    list_->Item(index, Convert(value, ExceptionArgument::value));
  }
  // The index of the new item.
  std::int32_t Add(const Rt::Object& item) {
    list_->Add(Convert(item, ExceptionArgument::item));
    return list_->Count() - 1;
  }
  void Insert(std::int32_t index, const Rt::Object& item) {
    list_->Insert(index, Convert(item, ExceptionArgument::item));
  }
  bool Contains(const Rt::Object& item) const {
    return IsCompatible(item) && list_->Contains(Rt::detail::Unbox<T>(item));
  }
  std::int32_t IndexOf(const Rt::Object& item) const {
    return IsCompatible(item) ? list_->IndexOf(Rt::detail::Unbox<T>(item)) : -1;
  }
  void Remove(const Rt::Object& item) {
    if (IsCompatible(item)) list_->Remove(Rt::detail::Unbox<T>(item));
  }
  void RemoveAt(std::int32_t index) { list_->RemoveAt(index); }
  void Clear() { list_->Clear(); }
  std::int32_t Count() const noexcept { return list_->Count(); }
  bool IsReadOnly() const noexcept { return false; }
  bool IsFixedSize() const noexcept { return false; }
  bool IsSynchronized() const noexcept { return false; }
  std::recursive_mutex& SyncRoot() const { return list_->SyncRoot(); }

  // Into a boxed array of T, or of objects (each item boxed); any other
  // array is the argument failure "Argument_InvalidArrayType".
  void CopyTo(const Rt::Object& array, std::int32_t index) const {
    CheckUntypedNotNull(array);
    if (auto* typed = UntypedTarget<T>(array)) return list_->CopyTo(*typed, index);
    if (auto* objects = UntypedTarget<Rt::Object>(array)) {
      std::vector<T> items = list_->ToArray();
      if (index < 0) ThrowHelper::ThrowArgumentOutOfRangeException(ExceptionArgument::arrayIndex);
      if (static_cast<std::int64_t>(objects->size()) - index <
          static_cast<std::int64_t>(items.size()))
        ThrowHelper::ThrowArgumentException(ExceptionResource::Argument_InvalidOffLen);
      for (const T& item : items)
        (*objects)[static_cast<std::size_t>(index++)] = Rt::detail::Box<T>(item);
      return;
    }
    ThrowInvalidArrayType();
  }

 private:
  static bool IsCompatible(const Rt::Object& value) {
    return value.IsNull() ? detail::AdmitsNull<T> : value.Is<T>();
  }
  static T Convert(const Rt::Object& value, ExceptionArgument argument) {
    ThrowHelper::IfNullAndNullsAreIllegalThenThrow<T>(value, argument);
    try {
      return Rt::detail::Unbox<T>(value);
    } catch (const Rt::InvalidCastException&) {
      ThrowHelper::ThrowWrongValueTypeArgumentException(value, Rt::TypeOf<T>());
    }
  }

  List* list_;
};

}  // namespace Net::System::detail
