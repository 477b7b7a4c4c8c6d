/*
 * Writes a remote call as bytes and reads it back, tagging each argument with a type name.
 * Serialize puts the head and the tagged bodies into a pooled segment, and the Deserialize
 * overloads end in one that reads them in the same order. A failed read is reported through the
 * error flag of the result.
 */
#include "serialization/NetConvert.h"

#include "core/helpers/AssemblyHelper.h"
#include "core/log/NDebug.h"
#include "core/stream/BufferPool.h"
#include "platform/runtime/Exceptions.h"
#include "serialization/internal/CallFrame.h"

namespace Net::Serialize {
namespace {

constexpr std::string_view kNullName = "System.DBNull";

}  // namespace

std::vector<std::uint8_t> NetConvert::Serialize(const Share::RPCModel& model,
                                                std::span<const std::uint8_t> flag,
                                                bool recordType) {
  System::SegmentPtr segment = System::BufferPool::Take();
  if (!flag.empty()) segment->Write(flag.data(), static_cast<std::int32_t>(flag.size()));
  detail::WriteCallHead(*segment, model);
  // The two callbacks set this codec's tag format: a type's full name, or the fixed null name for
  // an argument without a value.
  detail::WriteTaggedBodies(
      *segment, model.pars, recordType,
      [&](const Rt::Type* type) { segment->Write(std::string_view(type->FullName())); },
      [&] { segment->Write(kNullName); });
  return segment->ToArray(true, false);
}

Share::FuncData NetConvert::Deserialize(const System::SharedBytes& buffer, int index, int count,
                                        bool recordType) {
  Share::FuncData call;
  try {
    System::Segment segment(buffer, index, count, false);
    detail::ReadCallHead(segment, call);
    detail::ReadTaggedBodies(segment, call, recordType,
                             [&] { return Helper::AssemblyHelper::GetType(segment.ReadString()); });
  } catch (const std::exception& e) {
    Event::NDebug::LogError("反序列化:" + Rt::Describe(e));
    // Arguments read before the failure are dropped, so a caller does not see a partial list.
    call.error = true;
    call.pars.clear();
  }
  return call;
}

Share::FuncData NetConvert::Deserialize(const std::vector<std::uint8_t>& buffer, int index,
                                        int count, bool recordType) {
  return Deserialize(System::MakeSharedBytes(buffer), index, count, recordType);
}

Share::FuncData NetConvert::Deserialize(const std::vector<std::uint8_t>& buffer, bool recordType) {
  return Deserialize(buffer, 0, static_cast<int>(buffer.size()), recordType);
}

}  // namespace Net::Serialize
