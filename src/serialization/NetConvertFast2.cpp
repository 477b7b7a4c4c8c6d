#include "serialization/NetConvertFast2.h"

#include <algorithm>
#include <mutex>
#include <shared_mutex>
#include <utility>

#include "containers/MyDictionary.h"
#include "core/log/NDebug.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/TypeRegistry.h"
#include "serialization/BindingType.h"
#include "serialization/DBNull.h"
#include "serialization/internal/BaseKinds.h"
#include "serialization/internal/CallFrame.h"

namespace Net::Serialize {
namespace {

// Index of the null marker: a missing argument's tag.
constexpr std::uint16_t kNullMarkerIndex = 45;

using TypePtr = const Rt::Type*;

// The table. Readers take the lock shared; registration and Init take it
// exclusively. Bindings never run under it.
struct Table {
  std::shared_mutex lock;
  System::MyDictionary<std::uint16_t, TypePtr> Types;
  System::MyDictionary<TypePtr, std::uint16_t> Types1;
  System::MyDictionary<TypePtr, std::shared_ptr<const TypeBind>> Types2;
  System::MyDictionary<TypePtr, BindType> BindTypes;
};

// Never destroyed: a thread still serialising while the process exits must
// not meet a destroyed table.
Table& TheTable() {
  static Table* const table = new Table();
  return *table;
}

// Appended to the failure of a type without a binding: what a user does.
constexpr std::string_view kHowToRegister =
    " (generate its binding with bindgen and hand the generated provider to "
    "NetConvertFast2::AddProvider before the registry's first use, or call "
    "NetConvertFast2::Init() again after adding it; see docs/BINDINGS.md)";

// Whether two providers list the same pairs (types and binding names) in
// the same order: the same provider twice.
bool SameTypes(const IBindingType& a, const IBindingType& b) {
  const BindTypeList& x = a.BindTypes();
  const BindTypeList& y = b.BindTypes();
  if (x.empty() || x.size() != y.size()) return false;
  for (std::size_t i = 0; i < x.size(); ++i)
    if (x[i].first != y[i].first || x[i].second.FullName() != y[i].second.FullName()) return false;
  return true;
}

// Providers given to AddProvider, in the order they came.
struct Providers {
  std::mutex lock;
  std::vector<std::shared_ptr<const IBindingType>> list;
};

Providers& TheProviders() {
  static Providers* const providers = new Providers();
  return *providers;
}

[[noreturn]] void ThrowAlreadyAdded(TypePtr type) {
  throw Rt::Exception(Rt::FormatNoThrow("已经添加{0}键，不需要添加了!", type->FullName()));
}

[[noreturn]] void ThrowNoBinding(std::string_view typeName) {
  throw Rt::Exception(
      Rt::FormatNoThrow("类型{0}尚未实现绑定类型,请使用工具生成绑定类型!", typeName));
}

void CheckType(TypePtr type) {
  if (type == nullptr) throw Rt::ArgumentNullException("type");
}

// ---- registration; the caller holds the lock exclusively --------------------

void Register(Table& t, TypePtr type, std::shared_ptr<const ISerialize<>> bind) {
  const auto index = static_cast<std::uint16_t>(t.Types.Count());
  t.Types.Add(index, type);  // the 65,537th type repeats index 0 and stops here
  t.Types1.Add(type, index);
  t.Types2.Add(type, std::make_shared<const TypeBind>(std::move(bind), index));
}

// A base binding of the byte stream for a type known only by its
// descriptor: the base kinds and the null marker get their typed bindings,
// anything else the run-time one.
template <template <typename> class Bind>
std::shared_ptr<const ISerialize<>> BaseBindOver(TypePtr element) {
  if (element == Rt::TypeOf<DBNull>()) return std::make_shared<Bind<DBNull>>();
  if (!element->IsEnum()) {
    auto typed = detail::WithBaseType(element->Code(), [&]<typename E>() {
      if constexpr (std::is_void_v<E>)
        return std::shared_ptr<const ISerialize<>>();
      else
        return std::shared_ptr<const ISerialize<>>(std::make_shared<Bind<E>>());
    });
    if (typed) return typed;
  }
  return std::make_shared<Bind<Rt::Object>>(element);
}

TypePtr ArrayElement(TypePtr type) {
  CheckType(type);
  if (!type->IsArray()) throw Rt::ArgumentException("The type is not an array type.", "type");
  return type->ElementType();
}

TypePtr ListArgument(TypePtr type) {
  CheckType(type);
  if (type->GenericArguments().size() != 1)
    throw Rt::ArgumentException("The type is not a generic type of one argument.", "type");
  return type->GenericArguments()[0];
}

void AddBaseLocked(Table& t, TypePtr type, std::shared_ptr<const ISerialize<>> (*make)()) {
  if (t.Types2.ContainsKey(type)) return;
  Register(t, type, make());
}

template <typename T>
void AddBase3Locked(Table& t) {
  AddBaseLocked(t, Rt::TypeOf<T>(), [] {
    return std::shared_ptr<const ISerialize<>>(std::make_shared<Binding::BaseBind<T>>());
  });
  AddBaseLocked(t, Rt::TypeOf<std::vector<T>>(), [] {
    return std::shared_ptr<const ISerialize<>>(std::make_shared<Binding::BaseArrayBind<T>>());
  });
  AddBaseLocked(t, Rt::TypeOf<Rt::List<T>>(), [] {
    return std::shared_ptr<const ISerialize<>>(std::make_shared<Binding::BaseListBind<T>>());
  });
}

void AddBaseTypesLocked(Table& t) {
  // The registry's own order: the 8-bit types first, the float between the
  // 32-bit and the 64-bit integers.
  AddBase3Locked<std::uint8_t>(t);
  AddBase3Locked<std::int8_t>(t);
  AddBase3Locked<bool>(t);
  AddBase3Locked<std::int16_t>(t);
  AddBase3Locked<std::uint16_t>(t);
  AddBase3Locked<char16_t>(t);
  AddBase3Locked<std::int32_t>(t);
  AddBase3Locked<std::uint32_t>(t);
  AddBase3Locked<float>(t);
  AddBase3Locked<std::int64_t>(t);
  AddBase3Locked<std::uint64_t>(t);
  AddBase3Locked<double>(t);
  AddBase3Locked<std::string>(t);
  AddBase3Locked<Rt::DateTime>(t);
  AddBase3Locked<Rt::Decimal>(t);
  AddBase3Locked<DBNull>(t);
}

using BindFactory = std::shared_ptr<const ISerialize<>> (*)();

void AddSerializeLocked(Table& t, TypePtr type, BindFactory enumBind) {
  CheckType(type);
  if (t.Types2.ContainsKey(type)) ThrowAlreadyAdded(type);
  const auto& arguments = type->GenericArguments();
  if (type->IsArray() && type->ElementType()->IsEnum()) {
    Register(t, type,
             enumBind ? enumBind() : BaseBindOver<Binding::BaseArrayBind>(type->ElementType()));
  } else if (arguments.size() == 1 && arguments[0]->IsEnum()) {
    Register(t, type, enumBind ? enumBind() : BaseBindOver<Binding::BaseListBind>(arguments[0]));
  } else if (type->IsEnum() && !type->IsGenericType()) {
    Register(t, type, enumBind ? enumBind() : BaseBindOver<Binding::BaseBind>(type));
  } else if (BindType bindType; t.BindTypes.TryGetValue(type, bindType)) {
    Register(t, type, bindType.CreateInstance());
  } else {
    ThrowNoBinding(type->FullName());
  }
}

// The array or list type of an element, when it has been described.
TypePtr ArrayOf(TypePtr type) {
  TypePtr array = Rt::TypeRegistry::Find(type->FullName() + "[]");
  if (array == nullptr || !array->IsArray() || array->ElementType() != type)
    ThrowNoBinding(type->FullName() + "[]");
  return array;
}

TypePtr ListOf(TypePtr type) {
  const std::string name = "System.Collections.Generic.List`1[" + type->FullName() + "]";
  TypePtr list = Rt::TypeRegistry::Find(name);
  if (list == nullptr || list->Kind() != Rt::TypeKind::List ||
      list->GenericArguments().size() != 1 || list->GenericArguments()[0] != type)
    ThrowNoBinding(name);
  return list;
}

void AddSerialize3Locked(Table& t, TypePtr type) {
  CheckType(type);
  AddSerializeLocked(t, type, nullptr);
  AddSerializeLocked(t, ArrayOf(type), nullptr);
  AddSerializeLocked(t, ListOf(type), nullptr);
}

// The framework's provider first, then the added ones, each order's
// providers in the order they were added.
const std::shared_ptr<const IBindingType>& FrameworkProvider() {
  static const auto* const framework =
      new std::shared_ptr<const IBindingType>(std::make_shared<const Binding::BindingType>());
  return *framework;
}

std::vector<std::shared_ptr<const IBindingType>> SortedProviders() {
  std::vector<std::shared_ptr<const IBindingType>> providers{FrameworkProvider()};
  {
    auto& p = TheProviders();
    std::lock_guard guard(p.lock);
    providers.insert(providers.end(), p.list.begin(), p.list.end());
  }
  std::stable_sort(providers.begin(), providers.end(), [](const auto& a, const auto& b) {
    return a->SortingOrder() < b->SortingOrder();
  });
  return providers;
}

void InitBindInterfacesLocked(Table& t) {
  for (const auto& provider : SortedProviders()) {
    for (const auto& [type, bindType] : provider->BindTypes()) {
      CheckType(type);
      // The map's own failure, with the type's name for the key.
      if (t.BindTypes.ContainsKey(type))
        throw Rt::Exception(Rt::FormatNoThrow("已经有{0}键存在!, 添加失败!", type->FullName()));
      t.BindTypes.Add(type, bindType);
      AddSerializeLocked(t, type, nullptr);
    }
  }
}

void InitLocked(Table& t) {
  t.Types.Clear();
  t.Types1.Clear();
  t.Types2.Clear();
  t.BindTypes.Clear();
  AddBaseTypesLocked(t);
  InitBindInterfacesLocked(t);
}

std::shared_ptr<const TypeBind> FindEntry(TypePtr type) {
  auto& t = TheTable();
  std::shared_lock guard(t.lock);
  std::shared_ptr<const TypeBind> entry;
  if (type != nullptr) t.Types2.TryGetValue(type, entry);
  return entry;
}

// Runs f with the table held exclusively, after the first initialisation.
template <typename F>
decltype(auto) Exclusive(F&& f) {
  auto& t = TheTable();
  std::unique_lock guard(t.lock);
  return f(t);
}

}  // namespace

// ---- initialisation ------------------------------------------------------------

namespace {

// The first initialisation's outcome; a failure stays until a rebuild by
// Init succeeds (after the caller mended its providers).
struct FirstInit {
  std::once_flag once;
  std::mutex lock;
  std::exception_ptr failure;
};

FirstInit& First() {
  static FirstInit* const first = new FirstInit();
  return *first;
}

std::exception_ptr KeptFailure() {
  std::lock_guard guard(First().lock);
  return First().failure;
}

void KeepFailure(std::exception_ptr failure) {
  std::lock_guard guard(First().lock);
  First().failure = std::move(failure);
}

}  // namespace

void NetConvertFast2::EnsureInitialized() {
  std::call_once(First().once, [] {
    try {
      Exclusive([](Table& t) { InitLocked(t); });
    } catch (...) {
      KeepFailure(std::current_exception());
    }
  });
  if (const std::exception_ptr failure = KeptFailure()) std::rethrow_exception(failure);
}

bool NetConvertFast2::Init() {
  try {
    EnsureInitialized();
  } catch (...) {
    // The first initialisation failed: a rebuild that succeeds ends that.
    Exclusive([](Table& t) { InitLocked(t); });
    KeepFailure(nullptr);
    return true;
  }
  Exclusive([](Table& t) { InitLocked(t); });
  return true;
}

void NetConvertFast2::AddBaseType() {
  EnsureInitialized();
  Exclusive([](Table& t) { AddBaseTypesLocked(t); });
}

void NetConvertFast2::AddBaseWith(const Rt::Type* type, BindFactory make) {
  EnsureInitialized();
  CheckType(type);
  Exclusive([&](Table& t) { AddBaseLocked(t, type, make); });
}

void NetConvertFast2::AddBaseType(const Rt::Type* type) {
  EnsureInitialized();
  CheckType(type);
  Exclusive([&](Table& t) {
    if (!t.Types2.ContainsKey(type)) Register(t, type, BaseBindOver<Binding::BaseBind>(type));
  });
}

void NetConvertFast2::AddBaseArrayType(const Rt::Type* type) {
  EnsureInitialized();
  const TypePtr element = ArrayElement(type);
  Exclusive([&](Table& t) {
    if (!t.Types2.ContainsKey(type))
      Register(t, type, BaseBindOver<Binding::BaseArrayBind>(element));
  });
}

void NetConvertFast2::AddBaseListType(const Rt::Type* type) {
  EnsureInitialized();
  const TypePtr element = ListArgument(type);
  Exclusive([&](Table& t) {
    if (!t.Types2.ContainsKey(type))
      Register(t, type, BaseBindOver<Binding::BaseListBind>(element));
  });
}

void NetConvertFast2::InitBindInterfaces() {
  EnsureInitialized();
  Exclusive([](Table& t) { InitBindInterfacesLocked(t); });
}

void NetConvertFast2::AddSerializeWith(const Rt::Type* type, BindFactory enumBind) {
  EnsureInitialized();
  Exclusive([&](Table& t) { AddSerializeLocked(t, type, enumBind); });
}

void NetConvertFast2::AddSerializeType(const Rt::Type* type) { AddSerializeWith(type, nullptr); }

void NetConvertFast2::AddSerializeType(const std::vector<const Rt::Type*>& types) {
  EnsureInitialized();
  Exclusive([&](Table& t) {
    for (TypePtr type : types) AddSerializeLocked(t, type, nullptr);
  });
}

void NetConvertFast2::AddSerializeType3(const Rt::Type* type) {
  EnsureInitialized();
  Exclusive([&](Table& t) { AddSerialize3Locked(t, type); });
}

void NetConvertFast2::AddSerializeType3s(const std::vector<const Rt::Type*>& types) {
  EnsureInitialized();
  Exclusive([&](Table& t) {
    for (TypePtr type : types) {
      CheckType(type);
      if (type->IsGenericType())
        AddSerializeLocked(t, type, nullptr);
      else
        AddSerialize3Locked(t, type);
    }
  });
}

// ---- providers ---------------------------------------------------------------------

void NetConvertFast2::AddProvider(std::shared_ptr<const IBindingType> provider) {
  if (!provider) throw Rt::ArgumentNullException("provider");
  // The same provider twice would list every type again and fail the next
  // rebuild (and a first initialisation for good): refuse it here.
  if (SameTypes(*provider, *FrameworkProvider()))
    throw Rt::InvalidOperationException(
        "NetConvertFast2::AddProvider: this provider lists exactly the framework's own pairs; "
        "the registry applies the framework's provider (serialization/BindingType.h) itself. "
        "Hand it the provider bindgen generated for the game's types");
  auto& p = TheProviders();
  std::lock_guard guard(p.lock);
  for (const auto& added : p.list)
    if (added == provider || SameTypes(*added, *provider))
      throw Rt::InvalidOperationException(
          "NetConvertFast2::AddProvider: this provider was added already (the same pairs in the "
          "same order); add each provider once");
  p.list.push_back(std::move(provider));
}

bool NetConvertFast2::RemoveProvider(const std::shared_ptr<const IBindingType>& provider) {
  auto& p = TheProviders();
  std::lock_guard guard(p.lock);
  const auto it = std::find(p.list.begin(), p.list.end(), provider);
  if (it == p.list.end()) return false;
  p.list.erase(it);
  return true;
}

// ---- lookups ------------------------------------------------------------------------

const Rt::Type* NetConvertFast2::IndexToType(std::uint16_t typeIndex) {
  EnsureInitialized();
  auto& t = TheTable();
  std::shared_lock guard(t.lock);
  TypePtr type = nullptr;
  return t.Types.TryGetValue(typeIndex, type) ? type : nullptr;
}

std::uint16_t NetConvertFast2::TypeToIndex(const Rt::Type* type) {
  EnsureInitialized();
  {
    auto& t = TheTable();
    std::shared_lock guard(t.lock);
    std::uint16_t index = 0;
    if (type != nullptr && t.Types1.TryGetValue(type, index)) return index;
  }
  const std::string name = type ? type->FullName() : std::string();
  throw Rt::KeyNotFoundException(
      Rt::FormatNoThrow("没有注册[{0}]类为序列化对象, 请使用序列化生成工具生成{1}绑定类! "
                        "(如果是基类,请联系作者修复!谢谢)",
                        name, name));
}

std::shared_ptr<const TypeBind> NetConvertFast2::GetTypeBind(const Rt::Type* type) {
  EnsureInitialized();
  return FindEntry(type);
}

bool NetConvertFast2::TryGetBindType(const Rt::Type* type, BindType& bindType) {
  EnsureInitialized();
  auto& t = TheTable();
  std::shared_lock guard(t.lock);
  return type != nullptr && t.BindTypes.TryGetValue(type, bindType);
}

int NetConvertFast2::TypeCount() {
  EnsureInitialized();
  auto& t = TheTable();
  std::shared_lock guard(t.lock);
  return t.Types.Count();
}

// ---- single values ----------------------------------------------------------------

System::SegmentPtr NetConvertFast2::SerializeObject(const Rt::Object& value) {
  EnsureInitialized();
  System::SegmentPtr segment = System::BufferPool::Take();
  try {
    if (value.IsNull()) ThrowNullReference();
    EntryForWrite(value.Type())->bind->WriteValue(value, *segment);
  } catch (...) {
    segment->Position = 0;
    LogSerializeFailure(TextOf(value), std::current_exception());
  }
  segment->Count = segment->Position;
  segment->Position = 0;
  return segment;
}

Rt::Object NetConvertFast2::DeserializeObject(const Rt::Type* type, System::Segment& segment,
                                              bool isPush) {
  const std::shared_ptr<const TypeBind> entry = EntryForRead(type);
  Rt::Object value = entry->bind->ReadValue(segment);
  if (isPush) System::BufferPool::Push(segment);
  return value;
}

std::shared_ptr<const TypeBind> NetConvertFast2::EntryForWrite(const Rt::Type* type) {
  EnsureInitialized();
  auto entry = FindEntry(type);
  if (!entry)
    throw Rt::Exception(Rt::FormatNoThrow("请注册或绑定:{0}类型后才能序列化!",
                                          type ? type->FullName() : std::string()) +
                        std::string(kHowToRegister));
  return entry;
}

std::shared_ptr<const TypeBind> NetConvertFast2::EntryForRead(const Rt::Type* type) {
  EnsureInitialized();
  auto entry = FindEntry(type);
  if (!entry)
    throw Rt::Exception(Rt::FormatNoThrow("请注册或绑定:{0}类型后才能反序列化!",
                                          type ? type->FullName() : std::string()));
  return entry;
}

void NetConvertFast2::ThrowNullReference() {
  throw Rt::NullReferenceException("Object reference not set to an instance of an object.");
}

void NetConvertFast2::ThrowInvalidCast(const Rt::Type* from, const Rt::Type* to) {
  throw Rt::InvalidCastException(Rt::FormatNoThrow(
      "Unable to cast object of type '{0}' to type '{1}'.", from->FullName(), to->FullName()));
}

void NetConvertFast2::LogSerializeFailure(const std::string& valueText,
                                          std::exception_ptr failure) noexcept {
  std::string detail;
  try {
    std::rethrow_exception(failure);
  } catch (const std::exception& e) {
    detail = Rt::Describe(e);
  } catch (...) {
    detail = "System.Exception";
  }
  try {
    Event::NDebug::LogError("序列化:" + valueText + "出错 详细信息:" + detail);
  } catch (...) {
    // A log handler that throws must not turn the logged failure into one.
  }
}

// ---- call framing -----------------------------------------------------------

std::vector<std::uint8_t> NetConvertFast2::SerializeModel(const Share::RPCModel& model) {
  try {
    EnsureInitialized();
    System::SegmentPtr segment = System::BufferPool::Take();
    detail::WriteCallHead(*segment, model);
    for (const Rt::Object& argument : model.pars) {
      if (argument.IsNull()) {
        segment->Write(kNullMarkerIndex);
        continue;
      }
      segment->Write(TypeToIndex(argument.Type()));
      EntryForWrite(argument.Type())->bind->WriteValue(argument, *segment);
    }
    return segment->ToArray(true, false);
  } catch (const std::exception& e) {
    Event::NDebug::LogError(Rt::FormatNoThrow("序列化func:[{0}]hash:[{1}]出错 详细信息:",
                                              model.func, model.methodHash) +
                            Rt::Describe(e));
    return {};
  }
}

Share::FuncData NetConvertFast2::DeserializeModel(System::Segment& segment, bool isPush) {
  Share::FuncData call;
  try {
    EnsureInitialized();
    detail::ReadCallHead(segment, call);
    while (detail::HasMore(segment)) {
      const Rt::Type* type = IndexToType(segment.ReadUInt16());
      if (!type) {
        call.error = true;
        break;
      }
      if (type == Rt::TypeOf<DBNull>()) {
        call.pars.emplace_back();
        continue;
      }
      call.pars.push_back(DeserializeObject(type, segment, false));
    }
  } catch (const std::exception& e) {
    Event::NDebug::LogError(
        Rt::FormatNoThrow("解析func:[{0}]hash:[{1}]出错 详细信息:", call.name, call.hash) +
        Rt::Describe(e));
    call.error = true;
    call.pars.clear();
    return call;  // a broken frame's segment is not pushed
  }
  if (isPush) System::BufferPool::Push(segment);
  return call;
}

}  // namespace Net::Serialize
