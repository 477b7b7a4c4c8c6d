#include "serialization/NetConvertFast.h"

#include <mutex>
#include <shared_mutex>

#include "containers/MyDictionary.h"
#include "core/log/NDebug.h"
#include "core/stream/BufferPool.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Format.h"
#include "serialization/NetConvertBinary.h"
#include "serialization/internal/CallFrame.h"

namespace Net::Serialize {
namespace {

constexpr std::uint16_t kNullMarkerHash = 15;

struct Table {
  std::shared_mutex lock;
  System::MyDictionary<std::uint16_t, const Rt::Type*> Types;
  System::MyDictionary<const Rt::Type*, std::uint16_t> Types1;
};

Table& RawTable() {
  static Table table;
  return table;
}

void AddLocked(const Rt::Type* type) {
  auto& t = RawTable();
  if (t.Types1.ContainsKey(type))
    throw Rt::Exception(Rt::FormatNoThrow("已经添加{0}键，不需要添加了!", type->FullName()));
  // The 257th type wraps onto hash 0 and the add fails as a duplicate.
  t.Types.Add(static_cast<std::uint16_t>(t.Types.Count() % 256), type);
  t.Types1.Add(type, static_cast<std::uint16_t>(t.Types1.Count() % 256));
}

void InitLocked() {
  auto& t = RawTable();
  t.Types.Clear();
  t.Types1.Clear();
  for (const Rt::Type* type : NetConvertBinary::BuiltInTypes()) AddLocked(type);
}

Table& Tab() {
  static std::once_flag once;
  std::call_once(once, [] {
    NetConvertBinary::BuiltInTypes();  // filled outside this table's lock
    std::unique_lock guard(RawTable().lock);
    InitLocked();
  });
  return RawTable();
}

}  // namespace

void NetConvertFast::Init() {
  auto& t = Tab();
  std::unique_lock guard(t.lock);
  InitLocked();
}

void NetConvertFast::AddSerializeType(const Rt::Type* type) {
  if (!type) throw Rt::ArgumentNullException("type");
  auto& t = Tab();
  std::unique_lock guard(t.lock);
  AddLocked(type);
}

void NetConvertFast::AddAssembly(const std::vector<const Rt::Type*>& moduleTypes) {
  for (const Rt::Type* type : moduleTypes)
    if (type && type->HasFactory()) AddSerializeType(type);
}

void NetConvertFast::AddNameSpaceTypes(const std::vector<const Rt::Type*>& moduleTypes,
                                       std::string_view nameSpace) {
  for (const Rt::Type* type : moduleTypes)
    if (type && type->HasFactory() && type->Namespace() == nameSpace) AddSerializeType(type);
}

std::uint16_t NetConvertFast::GetTypeHash(const Rt::Type* type) {
  auto& t = Tab();
  {
    std::shared_lock guard(t.lock);
    std::uint16_t hash = 0;
    if (type && t.Types1.TryGetValue(type, hash)) return hash;
  }
  const std::string name = type ? type->FullName() : std::string("null");
  throw Rt::IOException(
      Rt::FormatNoThrow("参数类型:[{0}]没有被注册! "
                        "请使用NetConvertFast.AddSerializeType<{1}>()添加序列化类型! 双端都要添加",
                        name, name));
}

const Rt::Type* NetConvertFast::GetTypeHash(std::uint16_t hash) {
  auto& t = Tab();
  {
    std::shared_lock guard(t.lock);
    const Rt::Type* type = nullptr;
    if (t.Types.TryGetValue(hash, type)) return type;
  }
  Event::NDebug::LogError(
      Rt::FormatNoThrow("找不到哈希代码类型:{0}, 类型太复杂时需要使用 "
                        "NetConvertOld.AddSerializeType(type) 添加类型后再进行系列化!",
                        hash));
  return nullptr;
}

std::vector<std::uint8_t> NetConvertFast::Serialize(const Share::RPCModel& model, bool recordType) {
  System::SegmentPtr segment = System::BufferPool::Take();
  detail::WriteCallHead(*segment, model);
  detail::WriteTaggedBodies(
      *segment, model.pars, recordType,
      [&](const Rt::Type* type) { segment->Write(GetTypeHash(type)); },
      [&] { segment->Write(kNullMarkerHash); });
  return segment->ToArray(true, false);
}

Share::FuncData NetConvertFast::Deserialize(const System::SharedBytes& buffer, int index, int count,
                                            bool recordType) {
  Share::FuncData call;
  try {
    System::Segment segment(buffer, index, count, false);
    detail::ReadCallHead(segment, call);
    detail::ReadTaggedBodies(segment, call, recordType,
                             [&] { return GetTypeHash(segment.ReadUInt16()); });
  } catch (const std::exception& e) {
    Event::NDebug::LogError("反序列化:" + Rt::Describe(e));
    call.error = true;
    call.pars.clear();
  }
  return call;
}

}  // namespace Net::Serialize
