/*
 * Moves changed values between the records of a map and a byte body. On the sending side each
 * record appends itself to one shared stream, and a record that fails is rolled back so the others
 * still go out. On the receiving side values are applied under the map's lock while their hooks
 * are queued, and the hooks run once it is released. The two sides meet in a record's tick:
 * applying a value sets it, and the check reads it to avoid echoing that value back.
 */
#include "network/sync/SyncVarHelper.h"

#include <exception>
#include <mutex>

#include "core/log/NDebug.h"
#include "core/stream/BufferPool.h"
#include "core/stream/Segment.h"
#include "network/sync/SyncVar.h"
#include "network/sync/SyncVarGetSetHelper.h"
#include "network/sync/internal/SyncVarHooks.h"
#include "network/sync/internal/TargetPin.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/TickCount.h"

namespace Net::Helper {

namespace {

std::uint32_t Now() { return Rt::Clock::Current()->TickCount(); }

// Held after a received value: `tick` lies ahead, by at most the hold. A
// stale tick (long past) is never taken for a hold, whatever the wrap, and 0
// is never a hold (a record never held), so holds never end on tick 0.
bool Held(std::uint32_t tick, std::uint32_t now) {
  if (tick == 0) return false;
  // The signed difference keeps working across the wrap: with now 0xFFFFFF00 and tick 0x000000F4
  // the tick is 500 ahead, so the record is held.
  const std::int32_t ahead = Rt::TickDiff(tick, now);
  return ahead > 0 && ahead <= static_cast<std::int32_t>(SyncVarHelper::HoldMilliseconds);
}

// A stream twice as large holding the `used` bytes written so far.
bool Grow(System::SegmentPtr& stream, std::int32_t used) {
  // Doubled in 64 bits so that the size cannot overflow before it is compared with the limit.
  const std::int64_t size = static_cast<std::int64_t>(stream->Buffer->size()) * 2;
  if (size > System::BufferPool::TABLE.back()) return false;  // the pool's largest class
  System::SegmentPtr bigger = System::BufferPool::Take(static_cast<std::int32_t>(size));
  bigger->Write(stream->Buffer->data(), used);
  stream->Dispose();
  stream = std::move(bigger);
  return true;
}

void LogEncodeFailure(const Share::SyncVarInfo& info, const std::exception& e) {
  Event::NDebug::LogError("序列化:" + info.ToString() + "出错 详细信息:" + Rt::Describe(e));
}

// One record appended whole, or not at all.
void Append(Share::SyncVarInfo& info, System::SegmentPtr& stream) {
  // Each retry follows a doubling, so the loop ends at the latest when the pool's largest class is
  // too small. The start is taken afresh each turn because Grow replaces the stream.
  for (;;) {
    const std::int32_t start = stream ? stream->Position : 0;
    try {
      info.CheckHandlerValue(stream, true);
      return;
    } catch (const Rt::IndexOutOfRangeException& e) {
      if (stream) {
        // Drops the half-written record, so the next one begins where the last whole one ended.
        stream->Position = start;
        stream->Count = 0;
      }
      if (!stream || !Grow(stream, start)) {
        LogEncodeFailure(info, e);
        return;
      }
    } catch (const std::exception& e) {
      if (stream) {
        stream->Position = start;
        stream->Count = 0;
      }
      LogEncodeFailure(info, e);
      return;
    }
  }
}

// Searches the most derived type first and matches by name alone; the caller checks the parameters
// of the first match and tries no other overload.
const Rt::Method* FindHook(const Rt::Type* type, std::string_view name) {
  for (const Rt::Type* t = type; t != nullptr; t = t->BaseType()) {
    for (const Rt::Method& m : t->Methods())
      if (!m.IsStatic() && m.Name() == name) return &m;
  }
  return nullptr;
}

}  // namespace

void SyncVarHelper::InitSyncVar(const Rt::Member& member, const Rt::Object& target,
                                const Collector& collector) {
  const Rt::Type* declared = member.MemberType();
  if (declared != nullptr && declared->IsSubclassOf(Rt::TypeOf<Share::SyncVarInfo>())) {
    // The new instance only carries the member: its Clone later reaches the target's own variable
    // through it.
    auto variable = declared->CreateInstance().As<std::shared_ptr<Share::SyncVarInfo>>();
    variable->SetMemberInfo(&member);
    if (collector) collector(variable);
    return;
  }
  const Rt::Mark* mark = member.FindMark(Share::SyncVar::MarkName);
  if (mark == nullptr) return;
  const Rt::Type* type = target.Type();
  if (type == nullptr) throw Rt::ArgumentNullException("target");
  std::shared_ptr<const Share::SyncVarInfo> cached;
  for (const Rt::Type* t = type; t != nullptr && !cached; t = t->BaseType())
    cached = SyncVarGetSetHelper::Cache().Find(t, member.Name());
  std::shared_ptr<Share::SyncVarInfo> syncVar = cached ? cached->CopyTemplate() : nullptr;
  if (!syncVar)
    throw Rt::Exception(
        "请使用ventor菜单Corvane/Network/InvokeHelper工具生成字段，属性同步辅助类!");
  const Share::SyncVar values = Share::SyncVar::FromMark(*mark);
  // A hook already on the template wins, and the mark's name is then not looked up.
  if (syncVar->onValueChanged == nullptr && !values.hook.empty()) {
    const Rt::Method* hook = FindHook(type, values.hook);
    if (hook == nullptr || hook->Parameters().size() != 2)
      throw Rt::Exception(
          Rt::Format("{0}.{1} 方法必须有两个参数, 第一个是oldValue, 第二个是newValue!",
                     type->FullName(), values.hook));
    const Rt::Type* valueType = syncVar->ValueType();
    // The types must be identical, since the record later invokes the hook with both values boxed
    // as its own value type.
    if (hook->Parameters()[0] != valueType || hook->Parameters()[1] != valueType)
      throw Rt::ArgumentException(
          "Cannot bind to the target method because its signature is not compatible with that of "
          "the delegate type.");
    syncVar->onValueChanged = hook;
  }
  syncVar->id = values.id;
  syncVar->authorize = values.authorize;
  if (collector) collector(syncVar);
}

std::optional<std::vector<std::uint8_t>> SyncVarHelper::CheckSyncVar(bool isLocal,
                                                                     Share::SyncVarMap& map) {
  const std::uint32_t now = Now();
  System::SegmentPtr stream;
  {
    // The pin outlives the lock: a target whose last owner let go during
    // the check is destroyed after the map is released.
    Share::detail::TargetPin pin;
    std::lock_guard lock(map.SyncRoot());
    for (auto&& [id, info] : map) {
      if (!info || info->IsDispose()) continue;
      // A change made during the hold is delayed, not lost, because the record still differs from
      // what was last sent. With a value received at tick 1000, a change at 1200 goes out with the
      // first check from 1500 on.
      if (Held(info->tick.load(std::memory_order_relaxed), now)) continue;
      if (!isLocal && !info->authorize) continue;
      Append(*info, stream);
    }
  }
  if (!stream) return std::nullopt;
  if (stream->Position == stream->Offset) {
    stream->Dispose();  // every changed value failed to encode
    return std::nullopt;
  }
  stream->Count = stream->Position;
  return stream->ToArray(true, false);
}

void SyncVarHelper::SyncVarHandler(Share::SyncVarMap& map,
                                   const std::vector<std::uint8_t>& buffer) {
  SyncVarHandler(map, System::MakeSharedBytes(buffer));
}

void SyncVarHelper::SyncVarHandler(Share::SyncVarMap& map, const System::SharedBytes& buffer) {
  if (!buffer || buffer->empty()) return;
  System::SegmentPtr stream = System::Segment::Create(buffer, false);
  const std::int32_t end = stream->Offset + stream->Count;
  std::exception_ptr failure;
  // Declared before the lock's scope, so it collects the hooks posted while decoding and is still
  // there after the unlock.
  Share::detail::SyncVarHookBatch hooks;
  {
    std::lock_guard lock(map.SyncRoot());
    try {
      std::uint32_t holdUntil = Now() + HoldMilliseconds;
      // A clock at 0xFFFFFE0C plus 500 wraps to exactly 0.
      if (holdUntil == 0) holdUntil = 1;  // 0 means never held
      while (stream->Position < end) {
        const std::uint16_t id = stream->ReadUInt16();
        std::shared_ptr<Share::SyncVarInfo> info;
        // Records carry no length, so after an unknown id the start of the next one cannot be
        // found.
        if (!map.TryGetValue(id, info) || !info) break;
        info->CheckHandlerValue(stream, false);
        info->tick.store(holdUntil, std::memory_order_relaxed);
      }
    } catch (...) {
      // Kept rather than thrown at once, so the hooks of values already applied still run; it then
      // takes precedence over a hook's failure.
      failure = std::current_exception();
    }
  }
  std::exception_ptr hookFailure = hooks.Run();
  if (failure) std::rethrow_exception(failure);
  if (hookFailure) std::rethrow_exception(hookFailure);
}

void SyncVarHelper::RemoveSyncVar(Share::SyncVarMap& map, const Rt::Object& target) {
  std::lock_guard lock(map.SyncRoot());
  // Nothing is erased, so a late value for one of these ids can still be read past and the records
  // behind it stay readable.
  for (auto&& [id, info] : map)
    if (info && info->EqualsTarget(target)) info->isDispose.store(true);
}

bool SyncVarHelper::CheckIsClass(const Rt::Type* type, std::int32_t& layer, bool root) {
  for (const Rt::Member& field : type->Members()) {
    if (!field.IsField() || !field.IsPublic()) continue;
    const Rt::Type* fieldType = field.MemberType();
    if (fieldType == nullptr || fieldType->IsPrimitive()) continue;
    if (!fieldType->IsValueType()) return true;
    // The counter is shared by reference across siblings and depths, and restarts at 1 for each
    // root field. Nested structures are entered at 1, 2, 3 and 4; the fifth finds 5 and is skipped
    // without affecting the result.
    if (root) {
      layer = 1;
    } else if (layer++ > 4) {
      continue;
    }
    if (CheckIsClass(fieldType, layer, false)) return true;
  }
  return false;
}

}  // namespace Net::Helper
