// Fast2Access: how generated bindings reach the members they write and read,
// whatever C++ form a member has. A described member of type X may be held
// as X itself or through a std::shared_ptr<X> (the runtime's convention for
// arrays and class instances that can be null); the generated source is the
// same for both:
//   IsNull(m)     a shared pointer that holds nothing; never a plain value
//   Deref(m)      the value itself
//   Assign(m, v)  stores a value read back (a new object for a pointer)
// WriteStruct writes a structure member and keeps it only when its binding
// wrote a field: a structure is present exactly when one of its own fields
// is, so a value close to zero (a short framework Vector3, which its loose
// equality calls zero) is never dropped.
//
// Stateless; any thread. The segment belongs to the caller.
#pragma once

#include <concepts>
#include <cstdint>
#include <exception>
#include <memory>
#include <utility>

#include "core/stream/Segment.h"
#include "core/stream/SharedBytes.h"
#include "platform/runtime/DebugCheck.h"

namespace Net::Serialize {

struct Fast2Access {
  template <typename T>
  static bool IsNull(const T&) {
    return false;
  }
  template <typename T>
  static bool IsNull(const std::shared_ptr<T>& member) {
    return member == nullptr;
  }

  template <typename T>
  static const T& Deref(const T& member) {
    return member;
  }
  // REQUIRES: !IsNull(member).
  template <typename T>
  static const T& Deref(const std::shared_ptr<T>& member) {
    NET_DCHECK(member != nullptr);
    return *member;
  }

  template <typename M, typename V>
  static void Assign(M& member, V&& value) {
    member = std::forward<V>(value);
  }
  template <typename T, typename V>
  static void Assign(std::shared_ptr<T>& member, V&& value) {
    member = std::make_shared<T>(std::forward<V>(value));
  }

  // Writes the structure through bind at Position and keeps it when its
  // bytes differ from those of fallback, the member of a default-constructed
  // owner where the reader starts; otherwise Position goes back and false is
  // returned. A fallback of S() writes an all-zero record (its mask with no
  // field present), so for it the test is "some byte is not zero".
  template <typename Bind, typename S>
  static bool WriteStruct(const Bind& bind, const S& value, const S& fallback,
                          System::Segment& stream) {
    const std::int32_t start = stream.Position;
    bind.Write(value, stream);
    const std::int32_t length = stream.Position - start;
    bool zero = true;
    for (std::int32_t i = start; i < stream.Position && zero; ++i) zero = stream[i] == 0;
    bool same = zero;
    if constexpr (std::equality_comparable<S>) {
      if (!(fallback == S())) same = SameBytes(bind, fallback, stream, start, length);
    }
    if (!same) return true;
    stream.Position = start;
    return false;
  }
  // A structure held through a shared pointer is present exactly when it is
  // not null (a zero value must not read back as null), unless the reader's
  // starting value holds one with the same bytes.
  template <typename Bind, typename S>
  static bool WriteStruct(const Bind& bind, const std::shared_ptr<S>& value,
                          const std::shared_ptr<S>& fallback, System::Segment& stream) {
    if (value == nullptr) return false;
    const std::int32_t start = stream.Position;
    bind.Write(*value, stream);
    if (fallback == nullptr || !SameBytes(bind, *fallback, stream, start, stream.Position - start))
      return true;
    stream.Position = start;
    return false;
  }

 private:
  // Whether fallback's record is the `length` bytes at start.
  template <typename Bind, typename S>
  static bool SameBytes(const Bind& bind, const S& fallback, System::Segment& stream,
                        std::int32_t start, std::int32_t length) {
    System::Segment scratch(System::MakeSharedBytes(length));
    try {
      bind.Write(fallback, scratch);
    } catch (const std::exception&) {
      return false;  // longer than the value's record
    }
    if (scratch.Position != length) return false;
    for (std::int32_t i = 0; i < length; ++i)
      if (scratch[i] != stream[start + i]) return false;
    return true;
  }
};

}  // namespace Net::Serialize
