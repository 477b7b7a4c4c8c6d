/*
 * Turns described values into bytes and back by walking lists of members, with types named on the
 * wire by a small index. Every body is a bit mask followed by the members whose bit is set, in
 * list order, so writer and reader need the same lists and the same indexes. One process-wide set
 * of tables, guarded by a reader-writer lock and filled on first use, holds the indexes and cached
 * lists. WriteObject and ReadObject recurse into nested objects and sequences. The entry points
 * and the call framings add tags, logging and buffer handling around them.
 */
#include "serialization/NetConvertBinary.h"

#include <cmath>
#include <mutex>
#include <shared_mutex>
#include <unordered_map>

#include "containers/MyDictionary.h"
#include "core/log/NDebug.h"
#include "core/math/Color.h"
#include "core/math/Color32.h"
#include "core/math/Quaternion.h"
#include "core/math/Rect.h"
#include "core/math/Vector2.h"
#include "core/math/Vector3.h"
#include "core/math/Vector4.h"
#include "core/stream/BufferPool.h"
#include "network/share/OperationList.h"
#include "platform/engine/Color.h"
#include "platform/engine/Color32.h"
#include "platform/engine/Quaternion.h"
#include "platform/engine/Rect.h"
#include "platform/engine/Vector2.h"
#include "platform/engine/Vector3.h"
#include "platform/engine/Vector4.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/InputLimits.h"
#include "platform/runtime/TypeBuilder.h"
#include "serialization/DBNull.h"
#include "serialization/internal/BaseKinds.h"
#include "serialization/internal/CallFrame.h"

namespace Net::Serialize {
namespace {

using MemberPtr = std::shared_ptr<const NetConvertBinary::Member>;

// The size of the built-in table that InitLocked fills: 17 single types, 45 sequences (three
// shapes of 15) and 17 described types, 79 in all. BuiltInTypes reads this many entries, so the
// number has to move with the table.
constexpr std::uint16_t kBuiltInCount = 79;
// The position of DBNull in the built-in table, counted from 0: fifteen base types come before it.
// WriteReflectionFrame writes this number for a null argument, and the reader looks the index up
// and compares the type with DBNull, so the two must stay in step.
constexpr std::uint16_t kNullMarkerIndex = 15;
using Members = std::vector<MemberPtr>;

// serializeTypes and serializeType1s are the two directions of one mapping. serializeOnly and
// serializeIgnore keep the name lists given at registration. map caches member lists behind shared
// pointers, so a caller that got a list may go on using it after Init has cleared the map.
struct Tables {
  std::shared_mutex lock;
  System::MyDictionary<std::uint16_t, const Rt::Type*> serializeTypes;
  System::MyDictionary<const Rt::Type*, std::uint16_t> serializeType1s;
  std::unordered_map<const Rt::Type*, std::vector<std::string>> serializeOnly;
  std::unordered_map<const Rt::Type*, std::vector<std::string>> serializeIgnore;
  std::string nonSerialized = "NonSerialized";
  std::unordered_map<const Rt::Type*, NetConvertBinary::MemberList> map;
};

// Gives the tables without filling them. Code that runs during the fill has to come here: T()
// would enter call_once again from inside its own call and never return.
Tables& RawTables() {
  static Tables tables;
  return tables;
}

void InitTablesOnce();

// The way in for code outside the fill: the first caller fills the tables and others wait for it.
// The lock is not held on return, so callers take it themselves, shared for lookups and unique for
// changes.
Tables& T() {
  static std::once_flag once;
  std::call_once(once, InitTablesOnce);
  return RawTables();
}

// Nested bodies are bounded (hostile nesting, reference cycles) by the
// input limits' depth, with this text.
constexpr const char* kTooDeep = "序列化嵌套太深!";

// A collection's count from the peer, checked against the bytes left in the
// frame before anything is made for it: each entry takes at least
// 1 / entriesPerByte bytes. A negative count fails as one past the frame.
std::int32_t ReadCollectionCount(System::Segment& segment, std::int64_t entriesPerByte) {
  const std::int32_t count = segment.ReadInt32();
  if (count < 0) throw Rt::IndexOutOfRangeException("Index was outside the bounds of the array.");
  // The end of the frame is Offset + Count in the same terms as Position. The sum is made in 64
  // bits so that neither it nor the product below overflows. With 3 bytes left, a list of nested
  // elements (8 per byte) gets a bound of 24 and a map (1 per byte) a bound of 3.
  const std::int64_t left = std::int64_t{segment.Count} + segment.Offset - segment.Position;
  Rt::CheckCount(count, 1, left * entriesPerByte);
  return count;
}

// The zero test of a base kind, picked at compile time for the C++ type behind the code. A string
// answers false here, because WriteObject tests strings for emptiness itself.
bool IsDefaultBase(const Rt::Object& v, Rt::TypeCode code) {
  return detail::WithBaseType(code, [&]<typename E>() -> bool {
    if constexpr (std::is_void_v<E> || std::is_same_v<E, std::string>) {
      return false;
    } else if constexpr (std::is_same_v<E, float> || std::is_same_v<E, double>) {
      return v.As<E>() == 0;  // -0.0 counts as zero; NaN does not
    } else if constexpr (std::is_same_v<E, Rt::Decimal>) {
      return v.As<E>().IsZero();
    } else if constexpr (std::is_same_v<E, Rt::DateTime>) {
      return v.As<E>().Ticks == 0;
    } else {
      return v.As<E>() == E{};
    }
  });
}

// Whether a member may be left out of its owner's body: the reader starts
// from a default-constructed owner, so a value equal to that member's value
// there reads back as it is. When that value is the kind's zero (isZero)
// this is exactly the zero test; otherwise only an equal value is left out.
template <typename IsZero>
bool LeftOut(const NetConvertBinary::Member& m, const Rt::Object& v, IsZero isZero) {
  // With a member whose default is 100, a value of 100 is left out and a 0 is written. The zero
  // test alone would drop the 0, and the reader, starting from 100, would hand back 100.
  if (m.ownerDefault.IsNull() || isZero(m.ownerDefault)) return isZero(v);
  return v.Equals(m.ownerDefault);
}

// A registered type: the caller holds the lock.
bool IsRegisteredLocked(const Rt::Type* type) {
  return RawTables().serializeType1s.ContainsKey(type);
}

// Takes the shared lock itself, so it must not be called with the lock held: a shared_mutex is not
// recursive.
bool IsRegistered(const Rt::Type* type) {
  std::shared_lock guard(T().lock);
  return IsRegisteredLocked(type);
}

[[noreturn]] void ThrowNotMarked(const Rt::Type* type) {
  throw Rt::Exception(
      Rt::FormatNoThrow("你没有标记此类[{0}]为可序列化! "
                        "请使用NetConvertBinary.AddNetworkType<T>()方法进行添加此类为可序列化类型!",
                        type->FullName()));
}

// Boxes the items of a described collection in its own iteration order. WriteObject uses it to
// write nested elements and sets or queues, and ReadObject to move a list it has read into another
// kind of collection.
std::vector<Rt::Object> Elements(const Rt::Object& collection) {
  std::vector<Rt::Object> out;
  const auto* ops = collection.Type()->Collection();
  if (!ops || !ops->ForEach) throw Rt::NotSupportedException(collection.Type()->FullName());
  ops->ForEach(collection.Address(), [&](const Rt::Object& item) { out.push_back(item); });
  return out;
}

int CountOf(const Rt::Object& collection) {
  const auto* ops = collection.Type()->Collection();
  if (!ops || !ops->Count) throw Rt::NotSupportedException(collection.Type()->FullName());
  return ops->Count(collection.Address());
}

// A typed list of base elements built from boxed ones, for the byte
// stream's list writer (the elements of a set or queue).
Rt::Object BaseList(const Rt::Type* itemType, const std::vector<Rt::Object>& items) {
  // WithBaseType calls the lambda with the C++ type behind the code, so a typed list can be built
  // for a type known only at run time. A code without a base type arrives as void and fails.
  return detail::WithBaseType(itemType->Code(), [&]<typename E>() -> Rt::Object {
    if constexpr (std::is_void_v<E>) {
      throw Rt::NotSupportedException(itemType->FullName());
    } else {
      Rt::List<E> list;
      for (const auto& item : items) list.Add(item.As<E>());
      return Rt::Object(std::move(list));
    }
  });
}

// The compact index of a value's run-time type, written before nested
// bodies when recordType is set.
void WriteTypeIndex(System::Segment& segment, const Rt::Type* type) {
  segment.Write(NetConvertBinary::TypeToIndex(type));
}

const Rt::Type* ReadTypeIndex(System::Segment& segment) {
  const std::uint16_t index = segment.ReadUInt16();
  const Rt::Type* type = NetConvertBinary::IndexToType(index);
  // An unknown index is an error here, unlike an unknown argument tag in a call frame: without the
  // type, the nested body cannot be read or stepped over, and whatever follows it would be
  // misread.
  if (!type) throw Rt::KeyNotFoundException(Rt::FormatNoThrow("没有找到类型索引:{0}", index));
  return type;
}

void WriteNested(System::Segment& segment, const Rt::Type* declared, const Rt::Object& value,
                 bool recordType, bool ignore) {
  // With recordType, a derived object behind a declared base class is written by the derived
  // type's member list, after that type's index. Without it the declared type's list is used, and
  // members that only the derived type has are not carried. Both ends must pass the same flag,
  // since nothing in the body tells which form it has.
  if (recordType) {
    WriteTypeIndex(segment, value.Type());
    NetConvertBinary::WriteObject(segment, value.Type(), value, recordType, ignore);
  } else {
    NetConvertBinary::WriteObject(segment, declared, value, recordType, ignore);
  }
}

Rt::Object ReadNested(System::Segment& segment, const Rt::Type* declared, bool recordType,
                      bool ignore) {
  const Rt::Type* type = recordType ? ReadTypeIndex(segment) : declared;
  return NetConvertBinary::ReadObject(segment, type, recordType, ignore);
}

// A map's value type seen through one array or one-argument generic.
const Rt::Type* LookThrough(const Rt::Type* valueType) {
  // For a map from int to List<float> this gives float, so the value counts as a base sequence and
  // goes through the stream's own list writer. Only one level is looked through: List<List<float>>
  // gives List<float>.
  if (valueType->IsArray()) return valueType->ElementType();
  if (valueType->IsGenericType() && valueType->GenericArguments().size() == 1)
    return valueType->GenericArguments()[0];
  return valueType;
}

bool IsBase(const Rt::Type* t) { return t && t->IsPrimitive(); }

Members BuildMembers(const Rt::Type* type, const std::vector<std::string>* only,
                     const std::vector<std::string>* ignored, const std::string& nonSerialized);

// The one entry of an array or generic type. It is a plain Member, whose GetValue hands back the
// target itself, so the collection acts as its own only member.
MemberPtr WholeType(const Rt::Type* type) {
  return NetConvertBinary::GetFPMember(type, type, type->FullName(), false);
}

// The next index is the number of types so far, which makes the order of registration part of the
// format: two ends that register the same types in a different order take each other's indexes for
// other types.
void RegisterLocked(const Rt::Type* type) {
  auto& t = RawTables();
  const auto index = static_cast<std::uint16_t>(t.serializeTypes.Count());
  // The 65,537th type wraps onto an index in use and the add fails.
  t.serializeTypes.Add(index, type);
  t.serializeType1s.Add(type, index);
}

void AddSerializeTypeLocked(const Rt::Type* type, const std::vector<std::string>& only,
                            const std::vector<std::string>& ignored) {
  auto& t = RawTables();
  // Unlike in AddBaseType, a second registration fails, also for a type that so far only
  // AddBaseType or AddNetworkTypeAssembly has put in the table.
  if (IsRegisteredLocked(type))
    throw Rt::Exception(Rt::FormatNoThrow("已经添加{0}键，不需要添加了!", type->FullName()));
  RegisterLocked(type);
  t.serializeOnly[type] = only;
  t.serializeIgnore[type] = ignored;
  // A list already cached by GetMembers, or the whole-type entry of a base type, is kept; the
  // names given here shape the list only if none exists yet.
  if (!t.map.count(type)) {
    auto list =
        std::make_shared<const Members>(BuildMembers(type, &only, &ignored, t.nonSerialized));
    t.map.emplace(type, std::move(list));
  }
}

template <typename V>
void RegisterSerialize(const std::vector<std::string>& only = {},
                       const std::vector<std::string>& ignored = {}) {
  AddSerializeTypeLocked(Rt::TypeOf<V>(), only, ignored);
}

// Puts the tables back to the built-in state: types registered later, their name lists and a
// changed mark name are dropped. The caller holds the unique lock, and the helpers called from
// here work on RawTables or on no table at all.
void InitLocked() {
  auto& t = RawTables();
  t.serializeTypes.Clear();
  t.serializeType1s.Clear();
  t.serializeOnly.clear();
  t.serializeIgnore.clear();
  t.map.clear();
  t.nonSerialized = "NonSerialized";
  // Top-level base values are whole-type entries without a default, so a
  // top-level base value always counts as present.
  const Rt::Type* bases[] = {
      Rt::TypeOf<std::uint8_t>(),  Rt::TypeOf<std::int8_t>(),   Rt::TypeOf<bool>(),
      Rt::TypeOf<std::int16_t>(),  Rt::TypeOf<std::uint16_t>(), Rt::TypeOf<char16_t>(),
      Rt::TypeOf<std::int32_t>(),  Rt::TypeOf<std::uint32_t>(), Rt::TypeOf<std::int64_t>(),
      Rt::TypeOf<std::uint64_t>(), Rt::TypeOf<float>(),         Rt::TypeOf<double>(),
      Rt::TypeOf<Rt::DateTime>(),  Rt::TypeOf<Rt::Decimal>(),   Rt::TypeOf<std::string>(),
  };
  for (const Rt::Type* b : bases) {
    auto m = std::make_shared<NetConvertBinary::Member>();
    m->name = b->FullName();
    m->Type = b;
    m->IsPrimitive = true;
    m->TypeCode = b->Code();
    t.map[b] = std::make_shared<const Members>(Members{m});
  }
  // The built-in table: its order is part of the wire format.
  auto each = [&]<typename... Ts>() { (RegisterLocked(Rt::TypeOf<Ts>()), ...); };
  // The fold over the comma operator registers from left to right, so the place in this list is
  // the index: int16_t gets 0, int32_t 1, and so on to DBNull at 15 and the type handle at 16. A
  // type put in the middle would move all later indexes.
  each.template operator()<std::int16_t, std::int32_t, std::int64_t, std::uint16_t, std::uint32_t,
                           std::uint64_t, float, double, bool, char16_t, std::string, std::uint8_t,
                           std::int8_t, Rt::DateTime, Rt::Decimal, DBNull, const Rt::Type*>();
  auto sequences = [&]<template <typename> class S>() {
    each.template
    operator()<S<std::int16_t>, S<std::int32_t>, S<std::int64_t>, S<std::uint16_t>,
               S<std::uint32_t>, S<std::uint64_t>, S<float>, S<double>, S<bool>, S<char16_t>,
               S<std::string>, S<std::uint8_t>, S<std::int8_t>, S<Rt::DateTime>, S<Rt::Decimal>>();
  };
  // The three shapes take indexes 17 to 31, 32 to 46 and 47 to 61, each in the order of the
  // element types above.
  sequences.template operator()<detail::ArrayOf>();
  sequences.template operator()<Rt::List>();
  sequences.template operator()<detail::ListOfArrays>();
  const std::vector<std::string> none;
  // The described types follow from index 62 on and end with OperationList at 78. Their member
  // lists are built here, whereas those of the sequences above wait for the first use.
  RegisterSerialize<Net::Vector2>();
  RegisterSerialize<Net::Vector3>();
  RegisterSerialize<Net::Vector4>();
  // The ignore list takes eulerAngles out and leaves the members that pass the other tests. The
  // Rect below works the other way round and carries only the four names given.
  RegisterSerialize<Net::Quaternion>(none, {"eulerAngles"});
  RegisterSerialize<Net::Rect>({"x", "y", "width", "height"});
  RegisterSerialize<Net::Color>(none, {"hex"});
  RegisterSerialize<Net::Color32>(none, {"hex"});
  RegisterSerialize<VentorEngine::Vector2>();
  RegisterSerialize<VentorEngine::Vector3>();
  RegisterSerialize<VentorEngine::Vector4>();
  RegisterSerialize<VentorEngine::Quaternion>(none, {"eulerAngles"});
  RegisterSerialize<VentorEngine::Rect>({"x", "y", "width", "height"});
  RegisterSerialize<VentorEngine::Color>(none, {"hex"});
  RegisterSerialize<VentorEngine::Color32>(none, {"hex"});
  RegisterSerialize<Share::Operation>();
  RegisterSerialize<std::vector<Share::Operation>>();
  RegisterSerialize<Share::OperationList>();
}

void InitTablesOnce() {
  std::unique_lock guard(RawTables().lock);
  InitLocked();
}

// A plain test for the name being in the list, which BuildMembers uses for both lists, negated for
// the only list. A null list contains nothing.
bool Excluded(const std::vector<std::string>* list, const std::string& name) {
  if (!list) return false;
  for (const auto& n : *list)
    if (n == name) return true;
  return false;
}

// Member type passes the serialisability test through arrays and generics.
bool MemberTypePasses(const Rt::Type* m) {
  // A List<T> member passes if T does, and a map if both its key and its value type do.
  if (m->IsArray()) return NetConvertBinary::CanSerialized(m->ElementType());
  if (!m->IsGenericType()) return NetConvertBinary::CanSerialized(m);
  const auto& args = m->GenericArguments();
  if (args.size() == 1) return NetConvertBinary::CanSerialized(args[0]);
  if (args.size() == 2)
    return NetConvertBinary::CanSerialized(args[0]) && NetConvertBinary::CanSerialized(args[1]);
  return true;
}

// A default-constructed value of type, whose members reading starts from;
// null when there is none (no factory, or constructing fails: the zero rule
// then applies and the read reports the failure).
Rt::Object DefaultSample(const Rt::Type* type) {
  if (!type->HasFactory()) return {};
  try {
    // On the registration path this runs the type's constructor while the unique lock is held, so
    // that constructor must not call back into functions here that take the lock.
    return type->CreateInstance();
  } catch (const std::exception&) {
    return {};
  }
}

Members BuildMembers(const Rt::Type* type, const std::vector<std::string>* only,
                     const std::vector<std::string>* ignored, const std::string& nonSerialized) {
  if (type->IsArray() || type->IsGenericType()) return {WholeType(type)};
  Members out;
  if (type->IsEnum()) {
    // An enumeration is one member: its number as the underlying integer.
    const Rt::Type* underlying = type->UnderlyingType();
    // The entry is given the underlying type, so its IsEnum is false and the number goes through
    // the base-value branch, where a 0 is left out. An enumeration's own body is therefore one
    // mask byte plus, for a value other than 0, the number.
    auto m = NetConvertBinary::GetFPMember(type, underlying, "value__", true);
    m->getValue = [type, underlying](const Rt::Object& target) {
      const std::int64_t n = type->EnumToInt64(target);
      return detail::WithBaseType(underlying->Code(), [&]<typename E>() -> Rt::Object {
        if constexpr (std::is_integral_v<E>)
          return Rt::Object(static_cast<E>(n));
        else
          return {};
      });
    };
    // The target is replaced as a whole by a new boxed value made from the number. ReadObject
    // passes its result by reference, so the replacement reaches it.
    m->setValue = [type](Rt::Object& target, const Rt::Object& value) {
      std::int64_t n = 0;
      detail::WithBaseType(value.Type()->Code(), [&]<typename E>() {
        if constexpr (std::is_integral_v<E>) n = static_cast<std::int64_t>(value.As<E>());
      });
      target = type->EnumFromInt64(n);
    };
    out.push_back(std::move(m));
    return out;
  }
  const bool hasOnly = only && !only->empty();
  // One default instance serves the whole build. Its member values become the ownerDefault that
  // LeftOut compares with, so they must match what CreateInstance gives the reader later; a
  // constructor with varying results would make left-out values come back different.
  const Rt::Object sample = DefaultSample(type);
  // The order of this list is the order of bits and bytes in a body: fields in the type's own
  // order, then properties. Moving a member changes the format.
  for (int pass = 0; pass < 2; ++pass) {
    for (const Rt::Member& member : type->Members()) {
      if (member.IsField() != (pass == 0)) continue;  // fields, then properties
      if (!member.IsPublic()) continue;
      if (member.HasMark(nonSerialized)) continue;
      // An only list narrows the choice and does not override the other tests: a member named in
      // it still has to be public, unmarked and of a type that passes.
      if (hasOnly && !Excluded(only, member.Name())) continue;
      if (Excluded(ignored, member.Name())) continue;
      if (member.IsProperty() && !(member.CanRead() && member.CanWrite())) continue;
      if (!MemberTypePasses(member.MemberType())) continue;
      auto m = NetConvertBinary::GetFPMember(type, member.MemberType(), member.Name(), true);
      // The lambdas keep a pointer to the described member, which has to stay in place for as long
      // as the cached list is used.
      const Rt::Member* accessor = &member;
      if (!sample.IsNull()) m->ownerDefault = accessor->GetValue(sample);
      m->getValue = [accessor](const Rt::Object& target) { return accessor->GetValue(target); };
      m->setValue = [accessor](Rt::Object& target, const Rt::Object& value) {
        accessor->SetValue(target, value);
      };
      out.push_back(std::move(m));
    }
  }
  return out;
}

}  // namespace

// ---- members ----------------------------------------------------------------

std::string NetConvertBinary::Member::ToString() const {
  return Rt::FormatNoThrow("{0} {1}", name, Type ? Type->FullName() : std::string());
}

// The plain Member stands for the whole value: reading it gives the target, and setting it
// replaces the target. ReadObject relies on that to turn its null start into the array it has
// read.
Rt::Object NetConvertBinary::Member::GetValue(const Rt::Object& target) const { return target; }

void NetConvertBinary::Member::SetValue(Rt::Object& target, const Rt::Object& value) const {
  target = value;
}

// Goes through the accessor that BuildMembers sets. GetFPMember leaves the accessors unset, so its
// caller must fill them in before the member is used.
Rt::Object NetConvertBinary::FPMember::GetValue(const Rt::Object& target) const {
  return getValue(target);
}

void NetConvertBinary::FPMember::SetValue(Rt::Object& target, const Rt::Object& value) const {
  setValue(target, value);
}

// ---- registration -------------------------------------------------------------

void NetConvertBinary::AddSerializeType(const Rt::Type* type,
                                        const std::vector<std::string>& onlyFields,
                                        const std::vector<std::string>& ignoreFields) {
  if (!type) throw Rt::ArgumentNullException("type");
  auto& t = T();
  std::unique_lock guard(t.lock);
  AddSerializeTypeLocked(type, onlyFields, ignoreFields);
}

void NetConvertBinary::AddBaseType(const Rt::Type* type) {
  if (!type) throw Rt::ArgumentNullException("type");
  auto& t = T();
  std::unique_lock guard(t.lock);
  // Adding a type twice is allowed here and keeps the first index. Only an index is given; the
  // member list is built on first use, without name lists.
  if (!IsRegisteredLocked(type)) RegisterLocked(type);
}

void NetConvertBinary::AddNetworkType(const std::vector<const Rt::Type*>& types) {
  // Each type takes and releases the lock by itself. If one is already registered the call throws
  // there, with the types before it registered and those after it not.
  for (const Rt::Type* type : types) AddSerializeType(type, {}, {});
}

void NetConvertBinary::AddNetworkTypeAssembly(const std::vector<const Rt::Type*>& moduleTypes) {
  auto& t = T();
  std::unique_lock guard(t.lock);
  // Indexes follow the order of moduleTypes, so both ends must pass their types in the same order.
  // Entries that do not qualify are passed over without an error and use up no index.
  for (const Rt::Type* type : moduleTypes) {
    if (!type || type->IsGenericType() || type->IsGenericTypeDefinition() || type->IsNested())
      continue;
    const bool composite =
        type->Kind() == Rt::TypeKind::Class || type->Kind() == Rt::TypeKind::Struct;
    if (!composite || !type->HasFactory()) continue;
    if (!IsRegisteredLocked(type)) RegisterLocked(type);
  }
}

// Works for lists built from now on; lists in the cache keep the choice made with the old mark.
// Init sets the name back to "NonSerialized".
void NetConvertBinary::MakeNonSerializedAttribute(std::string markName) {
  auto& t = T();
  std::unique_lock guard(t.lock);
  t.nonSerialized = std::move(markName);
}

bool NetConvertBinary::Init() {
  // T() comes before the lock because the first fill takes the same lock. Member lists that other
  // threads are still using stay alive through their shared pointers.
  auto& t = T();
  std::unique_lock guard(t.lock);
  InitLocked();
  return true;
}

const Rt::Type* NetConvertBinary::IndexToType(std::uint16_t index) {
  auto& t = T();
  std::shared_lock guard(t.lock);
  // Null means an unknown index, and each caller decides what follows: ReadTypeIndex throws, the
  // frame reader stops, and Deserialize gives back null.
  const Rt::Type* type = nullptr;
  return t.serializeTypes.TryGetValue(index, type) ? type : nullptr;
}

std::uint16_t NetConvertBinary::TypeToIndex(const Rt::Type* type) {
  auto& t = T();
  std::shared_lock guard(t.lock);
  std::uint16_t index = 0;
  if (type && t.serializeType1s.TryGetValue(type, index)) return index;
  const std::string name = type ? type->FullName() : std::string("null");
  throw Rt::KeyNotFoundException(Rt::FormatNoThrow(
      "没有注册[{0}]类为序列化对象, 请使用NetConvertBinary.AddSerializeType<{1}>()进行注册类型!",
      name, name));
}

int NetConvertBinary::TypeCount() {
  auto& t = T();
  std::shared_lock guard(t.lock);
  return t.serializeTypes.Count();
}

// ---- member lists ---------------------------------------------------------------

NetConvertBinary::MemberList NetConvertBinary::GetMembers(const Rt::Type* type) {
  // Looks in the cache under the shared lock and, on a miss, copies the settings, lets the lock go
  // and builds the list without it, since BuildMembers may run the type's constructor and a shared
  // lock cannot be turned into a unique one. Two threads may build the same list at once; emplace
  // keeps the first and the other is dropped.
  auto& t = T();
  std::vector<std::string> only, ignored;
  std::string nonSerialized;
  {
    std::shared_lock guard(t.lock);
    if (auto it = t.map.find(type); it != t.map.end()) return it->second;
    if (auto it = t.serializeOnly.find(type); it != t.serializeOnly.end()) only = it->second;
    if (auto it = t.serializeIgnore.find(type); it != t.serializeIgnore.end()) ignored = it->second;
    nonSerialized = t.nonSerialized;
  }
  auto list = std::make_shared<const Members>(BuildMembers(type, &only, &ignored, nonSerialized));
  std::unique_lock guard(t.lock);
  // The first list built wins: a list, once cached, never changes.
  return t.map.emplace(type, std::move(list)).first->second;
}

std::shared_ptr<NetConvertBinary::Member> NetConvertBinary::GetFPMember(const Rt::Type*,
                                                                        const Rt::Type* fpType,
                                                                        std::string_view name,
                                                                        bool isClassField) {
  // The flag picks FPMember for a field or property of an owner and plain Member for a whole
  // value. WriteObject later uses the kind to tell whether a zero base value may be left out.
  std::shared_ptr<Member> m =
      isClassField ? std::make_shared<FPMember>() : std::make_shared<Member>();
  const Rt::Type* t = fpType;
  // The shape is worked out once here, and WriteObject and ReadObject branch on these flags in the
  // same order. ItemType1 is set only for two type arguments, which is how both tell a map from a
  // sequence.
  if (t->IsArray()) {
    m->ItemType = t->ElementType();
    m->IsPrimitive1 = IsBase(m->ItemType);
  } else if (t->IsGenericType() && t->GenericArguments().size() == 1) {
    m->ItemType = t->GenericArguments()[0];
    // Intricate marks a collection that is not filled by position, such as a set or a queue;
    // ReadObject then adds the items one by one.
    m->Intricate = !(t->Collection() && t->Collection()->Indexable);
    m->IsPrimitive1 = IsBase(m->ItemType);
  } else if (t->IsGenericType() && t->GenericArguments().size() == 2) {
    m->ItemType = t->GenericArguments()[0];
    m->ItemType1 = t->GenericArguments()[1];
    m->IsPrimitive1 = IsBase(m->ItemType);
    // For a map with List<float> values, ItemType1 is List<float> while ItemTypes[0] is float, the
    // element type that ReadObject hands to ReadList.
    const Rt::Type* through = LookThrough(m->ItemType1);
    m->IsPrimitive2 = IsBase(through);
    m->ItemTypes = {through};
  }
  m->name = std::string(name);
  m->IsPrimitive = t->IsPrimitive();
  m->IsEnum = t->IsEnum();
  m->IsArray = t->IsArray();
  m->IsGenericType = t->IsGenericType();
  m->Type = t;
  m->TypeCode = t->Code();
  if (m->IsPrimitive && !m->IsEnum && t->Code() != Rt::TypeCode::String)
    m->defaultV = t->CreateInstance();
  return m;
}

bool NetConvertBinary::CanSerialized(const Rt::Type* type) {
  if (!type) return false;
  if (type == Rt::TypeOf<const Rt::Type*>() || type == Rt::TypeOf<Rt::Object>()) return false;
  // Engine scene objects, components and assets are never values.
  if (type->FullName() == "VentorEngine.Object" || type->HasMark("EngineObject")) return false;
  // The whole chain of base types is walked, so a class several levels below VentorEngine.Object
  // is refused too.
  for (const Rt::Type* b = type->BaseType(); b; b = b->BaseType())
    if (b->FullName() == "VentorEngine.Object") return false;
  // Types that are neither classes nor containers, such as structs, are accepted here without a
  // look at their members; classes and containers go on to the tests below.
  if (!type->IsClass() && type->Kind() != Rt::TypeKind::Map && type->Kind() != Rt::TypeKind::Set &&
      type->Kind() != Rt::TypeKind::Collection)
    return true;
  if (type->IsArray()) return CanSerialized(type->ElementType());
  if (type->IsGenericType()) {
    const auto& args = type->GenericArguments();
    // A one-argument collection is judged by its element type alone, without the factory test at
    // the end, and List<List<T>> comes down to T by recursion.
    if (args.size() == 1) return CanSerialized(args[0]);
    if (args.size() == 2 && !(CanSerialized(args[0]) && CanSerialized(args[1]))) return false;
  }
  return type->HasFactory();
}

// ---- bodies ---------------------------------------------------------------------

void NetConvertBinary::WriteObject(System::Segment& segment, const Rt::Type* type,
                                   const Rt::Object& target, bool recordType, bool ignore) {
  // Which members are present is known only after each has been looked at, so the mask is first
  // written as zeros to reserve its place, the members follow, and the finished mask is written
  // over it at the end. The depth guard stops an object that refers to itself.
  const Rt::DepthGuard depth(kTooDeep);
  const MemberList members = GetMembers(type);
  const int n = static_cast<int>(members->size());
  // One bit per member, rounded up to whole bytes: 8 members take 1 byte and 9 take 2. A type with
  // no members still takes one zero byte, and ReadObject counts by the same rule.
  const int maskBytes = n == 0 ? 1 : (n + 7) / 8;
  const std::int32_t start = segment.Position;
  std::vector<std::uint8_t> mask(static_cast<std::size_t>(maskBytes), 0);
  segment.Write(mask.data(), maskBytes);
  for (int i = 0; i < n; ++i) {
    const Member& m = *(*members)[static_cast<std::size_t>(i)];
    const Rt::Object v = m.GetValue(target);
    if (v.IsNull()) continue;
    // An int of 0 inside an owner costs only its clear bit, because the reader's new owner already
    // has it. A top-level int of 0 is not an FPMember, so its bit is set and its value written.
    const bool isMember = dynamic_cast<const FPMember*>(&m) != nullptr;
    if (m.IsEnum) {
      if (LeftOut(m, v, [&m](const Rt::Object& e) {
            return static_cast<std::uint32_t>(m.Type->EnumToInt64(e)) == 0;
          }))
        continue;
      segment.WriteValue(v);
    } else if (m.IsPrimitive) {
      if (isMember) {
        if (LeftOut(m, v, [&m](const Rt::Object& e) {
              return m.TypeCode == Rt::TypeCode::String ? e.As<std::string>().empty()
                                                        : IsDefaultBase(e, m.TypeCode);
            }))
          continue;
      }
      segment.WriteValue(v);
    } else if ((m.IsArray || m.IsGenericType) && m.ItemType1 == nullptr) {
      const bool indexable = !m.Intricate;
      if (LeftOut(m, v, [](const Rt::Object& e) { return CountOf(e) == 0; })) continue;
      // Base elements go through the stream's typed writers, a set or queue being copied into a
      // typed list first. Other elements go through WriteArray, which adds a null mask and a body
      // for each one present. ReadObject picks its reader by the same flag.
      if (m.IsPrimitive1) {
        if (m.IsArray)
          segment.WriteArray(v);
        else if (indexable)
          segment.WriteList(v);
        else
          segment.WriteList(BaseList(m.ItemType, Elements(v)));
      } else {
        WriteArray(segment, Elements(v), m.ItemType, recordType, ignore);
      }
    } else if (m.ItemType1 != nullptr) {
      const auto* ops = v.Type()->Collection();
      if (!ops || !ops->ForEachPair) throw Rt::NotSupportedException(v.Type()->FullName());
      const int count = ops->Count(v.Address());
      if (LeftOut(m, v, [ops](const Rt::Object& e) { return ops->Count(e.Address()) == 0; }))
        continue;
      // A key is written as a bare value, with no body of its own, so it has to be a base type.
      // The test comes after the left-out test, so a map that is left out does not fail on its key
      // type.
      if (!m.IsPrimitive1) throw Rt::Exception("字典Key必须是基础类型！");
      // The layout is the count, then key and value in turn, in the order the map gives them.
      // There is no null mask, so a null among nested values cannot be expressed and fails the
      // write.
      segment.Write(static_cast<std::int32_t>(count));
      const Rt::Type* valueType = m.ItemType1;
      ops->ForEachPair(v.Address(), [&](const Rt::Object& key, const Rt::Object& value) {
        segment.WriteValue(key);
        if (m.IsPrimitive2) {
          if (valueType->IsArray())
            segment.WriteArray(value);
          else if (valueType->IsGenericType())
            segment.WriteList(value);
          else
            segment.WriteValue(value);
        } else if (value.IsNull()) {
          throw Rt::NullReferenceException("Object reference not set to an instance of an object.");
        } else {
          WriteNested(segment, valueType, value, recordType, ignore);
        }
      });
    } else {
      // ignore switches off this check of the declared type only. With recordType set, WriteNested
      // still looks up an index for the run-time type and throws when there is none.
      if (!ignore && !IsRegistered(m.Type)) ThrowNotMarked(m.Type);
      WriteNested(segment, m.Type, v, recordType, ignore);
    }
    // Reached only when the member was written, as the left-out cases have jumped on with
    // continue. Index 9 sets bit 1 of the second byte: 9 / 8 = 1 and 9 % 8 = 1.
    mask[static_cast<std::size_t>(i / 8)] |= static_cast<std::uint8_t>(1u << (i % 8));
  }
  const std::int32_t end = segment.Position;
  // Position goes back to the reserved place for the mask and then returns to the end; left behind
  // the mask, the next write would overwrite this body.
  segment.Position = start;
  segment.Write(mask.data(), maskBytes);
  segment.Position = end;
}

Rt::Object NetConvertBinary::ReadObject(System::Segment& segment, const Rt::Type* type,
                                        bool recordType, bool ignore) {
  // Mirror of WriteObject: starts from a default-constructed value, reads the mask and sets just
  // the members whose bit is set, so a left-out member keeps what the constructor gave it. The
  // body carries no member names, so both ends must build the same member list for bits and bytes
  // to line up.
  const Rt::DepthGuard depth(kTooDeep);
  if (!type) throw Rt::ArgumentNullException("type");
  Rt::Object result;
  // A string and an array are not made by CreateInstance: the string starts empty, and the array
  // stays null until its whole-type entry puts the one read from the segment in its place.
  if (type->Code() == Rt::TypeCode::String)
    result = std::string();
  else if (!type->IsArray())
    result = type->CreateInstance();
  const MemberList members = GetMembers(type);
  const int n = static_cast<int>(members->size());
  const std::vector<std::uint8_t> mask = segment.Read(n == 0 ? 1 : (n + 7) / 8);
  for (int i = 0; i < n; ++i) {
    // Bits are taken lowest first, as the writer set them. A clear bit takes no bytes from the
    // segment, so the next member is read from the same position.
    if (!((mask[static_cast<std::size_t>(i / 8)] >> (i % 8)) & 1)) continue;
    const Member& m = *(*members)[static_cast<std::size_t>(i)];
    Rt::Object value;
    if (m.IsEnum) {
      value = segment.ReadEnum(m.Type);
    } else if (m.IsPrimitive) {
      value = segment.ReadValue(m.TypeCode);
    } else if ((m.IsArray || m.IsGenericType) && m.ItemType1 == nullptr) {
      if (m.IsPrimitive1) {
        // A set or queue was written as a list, so it is read as one, and its items are then added
        // in that order to a new collection of the member's type.
        value = m.IsArray ? segment.ReadArray(m.ItemType) : segment.ReadList(m.ItemType);
        if (m.Intricate) {
          Rt::Object collection = m.Type->CreateInstance();
          const auto* ops = m.Type->Collection();
          for (const auto& item : Elements(value)) ops->Add(collection.Address(), item);
          value = collection;
        }
      } else {
        // Each element takes at least its bit of the null mask.
        const std::int32_t count = ReadCollectionCount(segment, 8);
        // One null slot per element; the size of this vector is how ReadArray knows the number of
        // elements to expect.
        std::vector<Rt::Object> carrier(static_cast<std::size_t>(count));
        ReadArray(segment, carrier, m.ItemType, recordType, ignore);
        const Rt::Type* carrierType = m.Intricate ? nullptr : m.Type;
        // An indexable collection is created at its full size and filled by position, and the
        // slots of null elements keep what Create put there. Other collections take the items
        // through Add one after another, nulls included.
        if (carrierType) {
          const auto* ops = carrierType->Collection();
          value = ops->Create(count);
          for (int k = 0; k < count; ++k)
            if (!carrier[static_cast<std::size_t>(k)].IsNull())
              ops->Set(value.Address(), k, carrier[static_cast<std::size_t>(k)]);
        } else {
          value = m.Type->CreateInstance();
          const auto* ops = m.Type->Collection();
          for (const auto& item : carrier) ops->Add(value.Address(), item);
        }
      }
    } else if (m.ItemType1 != nullptr) {
      // Each entry takes at least its key's byte.
      const std::int32_t count = ReadCollectionCount(segment, 1);
      value = m.Type->CreateInstance();
      const auto* ops = m.Type->Collection();
      const Rt::Type* valueType = m.ItemType1;
      for (int k = 0; k < count; ++k) {
        Rt::Object key = segment.ReadValue(m.ItemType);
        Rt::Object item;
        // The same three forms as in WriteObject, chosen from the declared value type, since the
        // entry has no tag telling which was used.
        if (m.IsPrimitive2) {
          if (valueType->IsArray())
            item = segment.ReadArray(m.ItemTypes[0]);
          else if (valueType->IsGenericType())
            item = segment.ReadList(m.ItemTypes[0]);
          else
            item = segment.ReadValue(valueType);
        } else {
          item = ReadNested(segment, valueType, recordType, ignore);
        }
        ops->AddPair(value.Address(), key, item);
      }
    } else {
      if (!ignore && !IsRegistered(m.Type)) ThrowNotMarked(m.Type);
      value = ReadNested(segment, m.Type, recordType, ignore);
    }
    // A whole-type entry replaces result here, while a field or property is set inside it.
    m.SetValue(result, value);
  }
  return result;
}

void NetConvertBinary::WriteArray(System::Segment& segment, const std::vector<Rt::Object>& list,
                                  const Rt::Type* itemType, bool recordType, bool ignore) {
  // Writes the count, a null mask of one bit per element and the bodies of the elements that are
  // not null. Ten elements take a mask of (10 + 7) / 8 = 2 bytes, which is filled in at the end
  // like the one in WriteObject.
  const auto n = static_cast<std::int32_t>(list.size());
  if (n == 0) return;
  segment.Write(n);
  const std::int32_t start = segment.Position;
  std::vector<std::uint8_t> mask(static_cast<std::size_t>((n + 7) / 8), 0);
  segment.Write(mask.data(), static_cast<std::int32_t>(mask.size()));
  for (std::int32_t i = 0; i < n; ++i) {
    const Rt::Object& item = list[static_cast<std::size_t>(i)];
    if (item.IsNull()) continue;
    mask[static_cast<std::size_t>(i / 8)] |= static_cast<std::uint8_t>(1u << (i % 8));
    WriteNested(segment, itemType, item, recordType, ignore);
  }
  const std::int32_t end = segment.Position;
  segment.Position = start;
  segment.Write(mask.data(), static_cast<std::int32_t>(mask.size()));
  segment.Position = end;
}

void NetConvertBinary::ReadArray(System::Segment& segment, std::vector<Rt::Object>& list,
                                 const Rt::Type* itemType, bool recordType, bool ignore) {
  // The count is not read here: the caller has read it and sized the list by it. Elements with a
  // clear bit are left as they are, which is null in the carrier that ReadObject passes.
  const auto n = static_cast<std::int32_t>(list.size());
  const std::vector<std::uint8_t> mask = segment.Read((n + 7) / 8);
  for (std::int32_t i = 0; i < n; ++i)
    if ((mask[static_cast<std::size_t>(i / 8)] >> (i % 8)) & 1)
      list[static_cast<std::size_t>(i)] = ReadNested(segment, itemType, recordType, ignore);
}

// ---- entry points -----------------------------------------------------------------

bool NetConvertBinary::TrySerializeObject(System::Segment& segment, const Rt::Object& obj,
                                          bool recordType, bool ignore) {
  // Writes the body alone, with no type index, so the reader has to know the type. A null object
  // writes nothing and counts as whole. A failure is logged and reported by false, and Count then
  // covers the bytes written up to it.
  bool whole = true;
  try {
    if (!obj.IsNull()) WriteObject(segment, obj.Type(), obj, recordType, ignore);
  } catch (const std::exception& e) {
    Event::NDebug::LogError("序列化:" + obj.ToString() + "出错 详细信息:" + Rt::Describe(e));
    whole = false;
  }
  segment.Count = segment.Position;
  return whole;
}

void NetConvertBinary::SerializeObject(System::Segment& segment, const Rt::Object& obj,
                                       bool recordType, bool ignore) {
  // The result is dropped here; only TrySerializeObject tells a caller whether the body is
  // complete.
  TrySerializeObject(segment, obj, recordType, ignore);
}

System::SegmentPtr NetConvertBinary::SerializeObject(const Rt::Object& obj, bool recordType,
                                                     bool ignore) {
  System::SegmentPtr segment = System::BufferPool::Take();
  SerializeObject(*segment, obj, recordType, ignore);
  segment->Count = segment->Position;
  // The segment is handed back at its start, ready to be read, whereas Serialize leaves Position
  // at the end.
  segment->Position = 0;
  return segment;
}

System::SegmentPtr NetConvertBinary::Serialize(const Rt::Object& obj, bool recordType,
                                               bool ignore) {
  if (obj.IsNull()) return nullptr;
  System::SegmentPtr segment = System::BufferPool::Take();
  try {
    // The index goes ahead of the body so that Deserialize can find the type by itself.
    // SerializeObject writes no index, so its output has to be read with DeserializeObject.
    segment->Write(TypeToIndex(obj.Type()));
    WriteObject(*segment, obj.Type(), obj, recordType, ignore);
  } catch (const std::exception& e) {
    Event::NDebug::LogError("序列化:" + obj.ToString() + "出错 详细信息:" + Rt::Describe(e));
  }
  segment->Count = segment->Position;
  return segment;
}

Rt::Object NetConvertBinary::DeserializeObject(System::Segment& segment, const Rt::Type* type,
                                               bool isPush, bool recordType, bool ignore) {
  Rt::Object value = ReadObject(segment, type, recordType, ignore);
  if (isPush) segment.Dispose();
  return value;
}

Rt::Object NetConvertBinary::DeserializeObject(const std::vector<std::uint8_t>& buffer, int index,
                                               int count, const Rt::Type* type, bool recordType,
                                               bool ignore) {
  System::Segment segment(System::MakeSharedBytes(buffer), index, count, false);
  return ReadObject(segment, type, recordType, ignore);
}

Rt::Object NetConvertBinary::Deserialize(System::Segment& segment, bool isPush, bool recordType,
                                         bool ignore) {
  Rt::Object value;
  try {
    // An empty segment gives null, and so does an index with no type, in which case the body after
    // it stays unread.
    if (segment.Position < segment.Offset + segment.Count) {
      const Rt::Type* type = IndexToType(segment.ReadUInt16());
      if (type) value = ReadObject(segment, type, recordType, ignore);
    }
  } catch (...) {
    // With isPush the segment is given up on a failure too, before the exception goes on to the
    // caller.
    if (isPush) segment.Dispose();
    throw;
  }
  if (isPush) segment.Dispose();
  return value;
}

// A snapshot taken once, on the first call. It stays right for the whole run because the fill and
// Init both put the built-in types first, ahead of whatever is registered later.
const std::vector<const Rt::Type*>& NetConvertBinary::BuiltInTypes() {
  static const std::vector<const Rt::Type*> types = [] {
    // This must come before the lock: the first fill takes the unique lock on the same mutex and
    // would wait forever for the shared lock held here.
    T();  // the table is filled on first use
    std::shared_lock guard(RawTables().lock);
    std::vector<const Rt::Type*> out;
    for (std::uint16_t i = 0; i < kBuiltInCount; ++i)
      out.push_back(RawTables().serializeTypes.Item(i));
    return out;
  }();
  return types;
}

// ---- call framing -------------------------------------------------------------------

namespace {

// Both reflection framings: with a header, nulls are the null marker; the
// older one has only the name and leaves nulls out. A failure is logged and
// the frame is cut before the failing argument, so it stays readable.
std::vector<std::uint8_t> WriteReflectionFrame(const Share::RPCModel& model, bool withHead,
                                               bool recordType) {
  System::SegmentPtr segment = System::BufferPool::Take();
  // Stays 0 while the head or name is written, so a failure there sets the frame back to position
  // 0.
  std::int32_t argumentStart = 0;
  try {
    if (withHead)
      detail::WriteCallHead(*segment, model);
    else
      segment->Write(std::string_view(model.func));
    for (const Rt::Object& argument : model.pars) {
      // Noted ahead of the tag, so a cut removes the tag and the partial body together. If the
      // second of three arguments fails, the frame ends after the first and the third is not
      // tried.
      argumentStart = segment->Position;
      if (argument.IsNull()) {
        // Without the head nothing stands for a null: the arguments (1, null, 2) are read back as
        // (1, 2).
        if (withHead) segment->Write(std::uint16_t{kNullMarkerIndex});
        continue;
      }
      segment->Write(NetConvertBinary::TypeToIndex(argument.Type()));
      NetConvertBinary::WriteObject(*segment, argument.Type(), argument, recordType, false);
    }
  } catch (const std::exception& e) {
    Event::NDebug::LogError("序列化:函数:" + model.func +
                            " 参数:" + detail::ArgumentsText(model.pars) +
                            "方法出错 详细信息:" + Rt::Describe(e));
    segment->Position = argumentStart;
  }
  return segment->ToArray(true, false);
}

// An unknown tag ends the arguments with the error flag clear.
Share::FuncData ReadReflectionFrame(const System::SharedBytes& buffer, int index, int count,
                                    bool withHead, bool recordType, bool ignore) {
  Share::FuncData call;
  try {
    System::Segment segment(buffer, index, count, false);
    if (withHead)
      detail::ReadCallHead(segment, call);
    else
      call.name = segment.ReadString();
    while (detail::HasMore(segment)) {
      const Rt::Type* type = NetConvertBinary::IndexToType(segment.ReadUInt16());
      if (!type) break;
      // The marker is a tag with no body, so reading an object here would take bytes of the next
      // argument. Without the head the writer makes no marker for nulls, and the test is off.
      if (withHead && type == Rt::TypeOf<DBNull>()) {
        call.pars.emplace_back();
        continue;
      }
      call.pars.push_back(NetConvertBinary::ReadObject(segment, type, recordType, ignore));
    }
  } catch (const std::exception& e) {
    Event::NDebug::LogError("解析[" + call.name + "]出错 详细信息:" + Rt::Describe(e));
    call.error = true;
    // A failed read hands on no partial arguments; call.name is kept if it had been read.
    call.pars.clear();
  }
  return call;
}

}  // namespace

std::vector<std::uint8_t> NetConvertBinary::SerializeModel(const Share::RPCModel& model,
                                                           bool recordType) {
  return WriteReflectionFrame(model, true, recordType);
}

Share::FuncData NetConvertBinary::DeserializeModel(const System::SharedBytes& buffer, int index,
                                                   int count, bool recordType, bool ignore) {
  return ReadReflectionFrame(buffer, index, count, true, recordType, ignore);
}

std::vector<std::uint8_t> NetConvertBinary::Serialize(const std::string& func,
                                                      const std::vector<Rt::Object>& pars) {
  // Only the name and the arguments are set, because WriteReflectionFrame uses nothing else of the
  // model when there is no head.
  Share::RPCModel model;
  model.func = func;
  model.pars = pars;
  return WriteReflectionFrame(model, false, false);
}

Share::FuncData NetConvertBinary::Deserialize(const System::SharedBytes& buffer, int index,
                                              int count, bool recordType, bool ignore) {
  // Fits the frames of Serialize(func, pars). The bytes do not say which framing they use, so a
  // frame from SerializeModel has to go to DeserializeModel.
  return ReadReflectionFrame(buffer, index, count, false, recordType, ignore);
}

}  // namespace Net::Serialize
