// NetConvertFast2: the binding codec's registry. A process-wide table gives
// every serialisable type a 16-bit index (in registration order) and one
// binding (ISerialize); on top of it sit the single-value entry points
// SerializeObject and DeserializeObject, which write and read one value's
// body with no tag, and the lookups the binding codec's call framing tags
// its arguments with (TypeToIndex, IndexToType, GetTypeBind).
//
// Indices travel on the wire, so both ends must register the same types in
// the same order. The order is fixed by explicit calls, never by static
// initialisation: Init registers the 48 base entries (AddBaseType), then
// applies the providers (InitBindInterfaces): the framework's BindingType
// (indices 48 to 95) and those given to AddProvider, sorted by SortingOrder
// ascending; providers with equal SortingOrder keep the order in which they
// were added, the framework's own first. Explicit registrations follow.
//
// The registry initialises itself on first use of any member other than
// AddProvider and RemoveProvider. A failure of that first initialisation is
// kept: it reaches the first user and is raised again by every later use,
// until a rebuild by Init succeeds (the providers mended).
// Init may be called again to rebuild from scratch (registrations made in
// the meantime are lost); a failure of such a rebuild reaches its caller.
//
// Threads: every member may be called from any thread. Registration and Init
// are meant to happen before traffic; they take the table's lock
// exclusively, so users on other threads wait instead of racing. Bindings
// run outside the lock.
#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "core/stream/BufferPool.h"
#include "core/stream/Segment.h"
#include "network/share/FuncData.h"
#include "network/share/RPCModel.h"
#include "platform/runtime/DateTime.h"
#include "platform/runtime/Decimal.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/List.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Type.h"
#include "platform/runtime/TypeBuilder.h"
#include "serialization/BaseArrayBind.h"
#include "serialization/BaseBind.h"
#include "serialization/BaseListBind.h"
#include "serialization/BindType.h"
#include "serialization/IBindingType.h"
#include "serialization/ISerialize.h"
#include "serialization/NetConvertBase.h"
#include "serialization/TypeBind.h"

namespace Net::Serialize {

class NetConvertFast2 : public NetConvertBase {
 public:
  // ---- building the table ---------------------------------------------

  // Clears the table, registers the base entries, applies the providers.
  static bool Init();
  // The 48 base entries: for the unsigned and signed 8-bit integers,
  // boolean, signed and unsigned 16-bit integers, character, signed and
  // unsigned 32-bit integers, float, signed and unsigned 64-bit integers,
  // double, string, date-time, decimal and the null marker, in this order:
  // the type (index 3k), its array (3k + 1), its list (3k + 2).
  static void AddBaseType();
  // Registers the type with a base binding over it; nothing when it is
  // already registered.
  static void AddBaseType(const Rt::Type* type);
  // An array type, with a base array binding over its element type.
  static void AddBaseArrayType(const Rt::Type* type);
  // A list type, with a base list binding over its argument.
  static void AddBaseListType(const Rt::Type* type);
  template <typename T>
  static void AddBaseType() {
    AddBaseWith(Rt::TypeOf<T>(), &MakeBind<Binding::BaseBind<T>>);
  }
  template <typename T>
  static void AddBaseArrayType() {
    AddBaseWith(Rt::TypeOf<std::vector<T>>(), &MakeBind<Binding::BaseArrayBind<T>>);
  }
  template <typename T>
  static void AddBaseListType() {
    AddBaseWith(Rt::TypeOf<Rt::List<T>>(), &MakeBind<Binding::BaseListBind<T>>);
  }
  template <typename T>
  static void AddBaseType3() {
    AddBaseType<T>();
    AddBaseArrayType<T>();
    AddBaseListType<T>();
  }

  // Applies the providers: each pair goes into BindTypes (a type listed
  // twice fails with "已经有{0}键存在!, 添加失败!"), then AddSerializeType.
  static void InitBindInterfaces();

  // Registers one type: an enumeration, or an array or one-argument generic
  // of an enumeration, with the base bindings; any other type with a new
  // instance of the binding that a provider paired it with. Fails with
  // "已经添加{0}键，不需要添加了!" for a registered type and with
  // "类型{0}尚未实现绑定类型,请使用工具生成绑定类型!" for a type no provider
  // binds. A 65,537th type fails: its index would repeat index 0.
  static void AddSerializeType(const Rt::Type* type);
  static void AddSerializeType(const std::vector<const Rt::Type*>& types);
  // The type, its array and its list (each must be described: a type that
  // was never described has no binding).
  static void AddSerializeType3(const Rt::Type* type);
  // Generic types alone, others with their arrays and lists.
  static void AddSerializeType3s(const std::vector<const Rt::Type*>& types);
  template <typename T>
  static void AddSerializeType() {
    AddSerializeWith(Rt::TypeOf<T>(), EnumBindOf<T>());
  }
  template <typename T>
  static void AddSerializeType3() {
    AddSerializeType<T>();
    AddSerializeType<std::vector<T>>();
    AddSerializeType<Rt::List<T>>();
  }

  // ---- providers ----------------------------------------------------------

  // A further provider (a game's generated table), applied from the next
  // initialisation on: call before first use, or call Init afterwards. The
  // framework's own provider is always there and always first in its order.
  // InvalidOperationException for a provider added already, or one listing
  // the same pairs in the same order as one added already or as the
  // framework's own (the same provider twice, which would break the
  // rebuild).
  static void AddProvider(std::shared_ptr<const IBindingType> provider);
  // Takes a provider added before out again; false when it was not there.
  static bool RemoveProvider(const std::shared_ptr<const IBindingType>& provider);

  // ---- lookups --------------------------------------------------------------

  // The registered type of that index, or null.
  static const Rt::Type* IndexToType(std::uint16_t typeIndex);
  // The type's index; KeyNotFoundException "没有注册[{0}]类为序列化对象,
  // 请使用序列化生成工具生成{1}绑定类! (如果是基类,请联系作者修复!谢谢)"
  // when it is not registered.
  static std::uint16_t TypeToIndex(const Rt::Type* type);
  // The type's entry (its binding and index), or null.
  static std::shared_ptr<const TypeBind> GetTypeBind(const Rt::Type* type);
  // The binding type a provider paired the type with, if any.
  static bool TryGetBindType(const Rt::Type* type, BindType& bindType);
  // Number of registered types.
  static int TypeCount();

  // ---- single values ------------------------------------------------------

  // A new pooled segment (BufferPool::Take) holding the value's body: Count
  // the body's length, Position 0. The binding is the one registered for the
  // value's run-time type, used as ISerialize<T>. Never fails: a failure is
  // logged ("序列化:" + the value's text + "出错 详细信息:" + the failure)
  // and gives an empty segment.
  template <typename T>
  static System::SegmentPtr SerializeObject(const T& value) {
    EnsureInitialized();
    System::SegmentPtr segment = System::BufferPool::Take();
    SerializeObject(value, *segment);
    segment->Count = segment->Position;
    segment->Position = 0;
    return segment;
  }
  // The body appended at stream's Position; on failure Position is set to 0
  // and the failure logged; Count is not touched.
  template <typename T>
  static void SerializeObject(const T& value, System::Segment& stream) {
    EnsureInitialized();
    try {
      WriteTyped(value, stream);
    } catch (...) {
      stream.Position = 0;
      LogSerializeFailure(TextOf(value), std::current_exception());
    }
  }
  // As above through the type-erased binding operations.
  static System::SegmentPtr SerializeObject(const Rt::Object& value);

  // One T read at segment's Position through the binding registered for T;
  // with isPush the segment then goes back to the pool (BufferPool::Push,
  // which keeps only the pool's own segments). Failures reach the caller and
  // the segment is then not pushed; an unregistered T fails with
  // "请注册或绑定:{0}类型后才能反序列化!".
  template <typename T>
  static T DeserializeObject(System::Segment& segment, bool isPush) {
    const Rt::Type* type = Rt::TypeOf<T>();
    const std::shared_ptr<const TypeBind> entry = EntryForRead(type);
    T value = ReadTyped<T>(*entry, segment);
    if (isPush) System::BufferPool::Push(segment);
    return value;
  }
  // The same for a type known at run time, boxed.
  static Rt::Object DeserializeObject(const Rt::Type* type, System::Segment& segment, bool isPush);

  // ---- call framing ---------------------------------------------------------

  // The frame of the call: header, name, hash, then per argument its
  // registry index and its binding's bytes (the null marker, index 45, for
  // a null argument). Never fails: a failure is logged ("序列化func:[{0}]
  // hash:[{1}]出错 详细信息:...") and gives an empty array.
  static std::vector<std::uint8_t> SerializeModel(const Share::RPCModel& model);
  // Reads a frame from Position up to Offset + Count. An unknown index ends
  // the arguments with the error flag set; with isPush the segment then goes
  // back to the pool. A broken frame is logged ("解析func:[{0}]hash:[{1}]出错
  // 详细信息:..."), flagged, and its segment is not pushed.
  static Share::FuncData DeserializeModel(System::Segment& segment, bool isPush);

 private:
  using BindFactory = std::shared_ptr<const ISerialize<>> (*)();

  template <typename B>
  static std::shared_ptr<const ISerialize<>> MakeBind() {
    return std::make_shared<B>();
  }

  // The compile-time base binding of an enumeration T, or of an array or
  // list of one; null for any other T.
  template <typename T>
  static BindFactory EnumBindOf() {
    if constexpr (std::is_enum_v<T>) {
      return &MakeBind<Binding::BaseBind<T>>;
    } else if constexpr (Rt::detail::SequenceOf<T>::value) {
      using E = typename Rt::detail::SequenceOf<T>::Element;
      if constexpr (!std::is_enum_v<E>)
        return nullptr;
      else if constexpr (std::is_same_v<T, std::vector<E>>)
        return &MakeBind<Binding::BaseArrayBind<E>>;
      else
        return &MakeBind<Binding::BaseListBind<E>>;
    } else {
      return nullptr;
    }
  }

  // Runs the first initialisation once; raises its failure on every call.
  static void EnsureInitialized();
  static void AddBaseWith(const Rt::Type* type, BindFactory make);
  // AddSerializeType; enumBind, when given, serves the enumeration cases.
  static void AddSerializeWith(const Rt::Type* type, BindFactory enumBind);
  // The entry for writing a value of that run-time type; fails with
  // "请注册或绑定:{0}类型后才能序列化!".
  static std::shared_ptr<const TypeBind> EntryForWrite(const Rt::Type* type);
  // The entry for reading; fails with "请注册或绑定:{0}类型后才能反序列化!".
  static std::shared_ptr<const TypeBind> EntryForRead(const Rt::Type* type);
  [[noreturn]] static void ThrowNullReference();
  [[noreturn]] static void ThrowInvalidCast(const Rt::Type* from, const Rt::Type* to);
  static void LogSerializeFailure(const std::string& valueText,
                                  std::exception_ptr failure) noexcept;

  template <typename T>
  static const Rt::Type* RunTimeTypeOf(const T& value) {
    if constexpr (std::is_same_v<T, Rt::Object>) {
      if (value.IsNull()) ThrowNullReference();
      return value.Type();
    } else if constexpr (Rt::detail::IsSharedPtr<T>) {
      if (!value) ThrowNullReference();
      return Rt::Object(value).Type();
    } else {
      return Rt::TypeOf<T>();
    }
  }

  // The value's text form for the failure line; empty for null.
  template <typename T>
  static std::string TextOf(const T& value) noexcept {
    try {
      return Rt::Object(value).ToString();
    } catch (...) {
      return {};
    }
  }

  template <typename T>
  static void WriteTyped(const T& value, System::Segment& stream) {
    const Rt::Type* type = RunTimeTypeOf(value);
    const std::shared_ptr<const TypeBind> entry = EntryForWrite(type);
    if constexpr (std::is_same_v<T, Rt::Object>) {
      entry->bind->WriteValue(value, stream);
    } else if (const auto* typed = dynamic_cast<const ISerialize<T>*>(entry->bind.get())) {
      typed->Write(value, stream);
    } else if (type == Rt::TypeOf<T>()) {
      // A binding made for a type known only at run time (an enumeration
      // registered by its descriptor) serves T through its boxed pair.
      entry->bind->WriteValue(Rt::Object(value), stream);
    } else {
      ThrowInvalidCast(type, Rt::TypeOf<T>());
    }
  }

  template <typename T>
  static T ReadTyped(const TypeBind& entry, System::Segment& segment) {
    if (const auto* typed = dynamic_cast<const ISerialize<T>*>(entry.bind.get()))
      return typed->Read(segment);
    return entry.bind->ReadValue(segment).template As<T>();
  }
};

}  // namespace Net::Serialize
