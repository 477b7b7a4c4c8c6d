/*
 * Copies objects through their run-time type descriptions. For a deep copy, the new top object is
 * made first and a DeepCopier then fills it: Fill walks the fields and comes back to itself for
 * nested objects, directly or through CopyArray and CopyCollection. The copier and its list of
 * visited addresses live for one DeepCopy call. Instance does not use that walk; it writes the
 * object to a pooled segment and reads it back.
 */
#include "serialization/CloneHelper.h"

#include <algorithm>
#include <vector>

#include "core/stream/BufferPool.h"
#include "platform/engine/Object.h"
#include "platform/runtime/Exceptions.h"
#include "serialization/NetConvertBinary.h"

namespace Net {
namespace {

[[noreturn]] void ThrowNull() {
  throw Rt::NullReferenceException("Object reference not set to an instance of an object.");
}

class DeepCopier {
 public:
  // The source's own address goes in first, so a field of the copy that already refers to the
  // source is skipped instead of being filled in place.
  explicit DeepCopier(const Rt::Object& target)
      : engineObject_(Rt::TypeOf<VentorEngine::Object>()) {
    visited_.push_back(target.Address());
  }

  // Fills d from s, field by field of d's run-time type.
  void Fill(const Rt::Object& d, const Rt::Object& s) {
    for (const Rt::Member& field : d.Type()->Members()) {
      if (!field.IsField()) continue;
      const Rt::Type* type = field.MemberType();
      const bool shared = IsShared(type);
      if (type->IsPrimitive() || shared) {
        field.SetValue(d, field.GetValue(s));
      } else if (type->IsArray()) {
        CopyArray(field, d, s);
      } else if (type->GenericArguments().size() == 1) {
        CopyCollection(field, d, s);
      } else if (type->GenericArguments().size() >= 2) {
        // A map stays as the constructor made it.
      } else if (field.HasMark(CloneHelper::PlatformNonSerializedMark)) {
        // Left as constructed.
      } else if (type->IsValueType()) {
        // Only value types without type arguments get here; generic ones were caught above by
        // their argument count.
        field.SetValue(d, field.GetValue(s));
      } else {
        const Rt::Object from = field.GetValue(s);
        const Rt::Object into = field.GetValue(d);
        if (from.IsNull() || into.IsNull() || Visited(into)) continue;
        // Recorded before the recursive call, so a chain of fields that leads back to this object
        // finds it visited and stops.
        visited_.push_back(into.Address());
        Fill(into, from);
      }
    }
  }

 private:
  bool IsShared(const Rt::Type* type) const {
    // The equality test covers a field declared as the engine object type itself, which is not its
    // own subclass.
    return type == engineObject_ || type->IsSubclassOf(engineObject_);
  }
  // Items that are copied as they are rather than rebuilt.
  bool IsPlain(const Rt::Type* item) const { return item->IsPrimitive() || IsShared(item); }
  bool Visited(const Rt::Object& o) const {
    return std::find(visited_.begin(), visited_.end(), o.Address()) != visited_.end();
  }

  void CopyArray(const Rt::Member& field, const Rt::Object& d, const Rt::Object& s) {
    const Rt::Object source = field.GetValue(s);
    // A null source does not clear the field; the constructor's array stays.
    if (source.IsNull()) return;
    const Rt::Type* type = field.MemberType();
    const Rt::Type* element = type->ElementType();
    const Rt::Type::CollectionOps* ops = type->Collection();
    if (IsPlain(element) || ops == nullptr) {
      field.SetValue(d, source);  // the field takes its own copy of the array
      return;
    }
    const int n = ops->Count(source.Address());
    const Rt::Object copy = ops->Create(n);
    for (int i = 0; i < n; ++i) {
      const Rt::Object item = ops->Get(source.Address(), i);
      // The slot keeps what Create put there: for {a, null, b}, slots 0 and 2 get new items and
      // slot 1 is not set.
      if (item.IsNull()) continue;
      // Made from the declared element type, and Fill goes by the new object's type, so that type
      // decides which fields are copied. An item that occurs twice in the source becomes two
      // separate objects.
      const Rt::Object made = element->CreateInstance();
      Fill(made, item);
      ops->Set(copy.Address(), i, made);
    }
    field.SetValue(d, copy);
  }

  void CopyCollection(const Rt::Member& field, const Rt::Object& d, const Rt::Object& s) {
    const Rt::Object source = field.GetValue(s);
    const Rt::Type* type = field.MemberType();
    const Rt::Type::CollectionOps* ops = type->Collection();
    // Only a collection can be rebuilt item by item; anything else with one
    // type argument stays as the constructor made it.
    if (source.IsNull() || ops == nullptr || !ops->ForEach || !ops->Add) return;
    const Rt::Type* item = type->GenericArguments()[0];
    const Rt::Object copy = type->HasFactory() ? type->CreateInstance() : ops->Create(0);
    const bool plain = IsPlain(item);
    ops->ForEach(source.Address(), [&](const Rt::Object& value) {
      if (plain) {
        ops->Add(copy.Address(), value);
        return;
      }
      const Rt::Object made = item->CreateInstance();
      if (!value.IsNull()) Fill(made, value);
      // Runs for null values too, so {a, null} still leads to two additions.
      ops->Add(copy.Address(), made);
    });
    // Stored only after the whole walk, so a failure midway leaves the field as it was.
    field.SetValue(d, copy);
  }

  const Rt::Type* engineObject_;
  std::vector<const void*> visited_;
};

}  // namespace

Rt::Object CloneHelper::DeepCopy(const Rt::Object& target) {
  if (target.IsNull()) ThrowNull();
  return DeepCopy(target.Type(), target);
}

Rt::Object CloneHelper::DeepCopy(const Rt::Type* type, const Rt::Object& target) {
  if (type == nullptr) throw Rt::ArgumentNullException("type");
  if (target.IsNull()) ThrowNull();
  const Rt::Object copy = type->CreateInstance();
  // Fill takes its field list from copy, so the type passed in, not target's run-time type,
  // decides what is copied.
  DeepCopier(target).Fill(copy, target);
  return copy;
}

Rt::Object CloneHelper::CopyFields(const Rt::Type* type, const Rt::Object& target) {
  if (target.IsNull()) ThrowNull();
  const Rt::Object copy = type->CreateInstance();
  for (const Rt::Member& field : type->Members())
    if (field.IsField()) field.SetValue(copy, field.GetValue(target));
  return copy;
}

Rt::Object CloneHelper::Instance(const Rt::Object& target) {
  if (target.IsNull()) ThrowNull();
  const Rt::Type* type = target.Type();
  const System::SegmentPtr segment = System::BufferPool::Take();
  // Back to the pool on every path, failures included.
  const struct Return {
    System::Segment& segment;
    ~Return() { segment.Dispose(); }
  } back{*segment};
  // A half-written body would read back as a quietly different object.
  if (!Serialize::NetConvertBinary::TrySerializeObject(*segment, target, false, true))
    throw Rt::InvalidOperationException("CloneHelper.Instance: " + type->FullName() +
                                        " could not be serialised whole");
  // The body was just written to this segment, so Position must go back to the start before
  // reading.
  segment->Position = 0;
  return Serialize::NetConvertBinary::DeserializeObject(*segment, type, false, false, true);
}

}  // namespace Net
