/*
 * Turns a method's mark list into a cmd and hash pair. Of stops at the first remote mark, and
 * Number widens whatever integer type the mark holds so that one narrowing cast per field is
 * enough.
 */
#include "network/rpc/RPCFun.h"

#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Type.h"

namespace Net::Share {
namespace {

// A mark value of any integer type (or an enumeration), as the unsigned
// field it fills; anything else is a misuse of the mark.
std::uint64_t Number(const Rt::Object& value) {
  if (value.IsNull()) return 0;
  switch (value.Type()->Code()) {
    case Rt::TypeCode::Byte:
      return value.As<std::uint8_t>();
    case Rt::TypeCode::SByte:
      // Signed values are sign-extended first, so the later narrowing keeps their low bits: SByte
      // -1 ends up as cmd 255.
      return static_cast<std::uint64_t>(value.As<std::int8_t>());
    case Rt::TypeCode::Int16:
      return static_cast<std::uint64_t>(value.As<std::int16_t>());
    case Rt::TypeCode::UInt16:
      return value.As<std::uint16_t>();
    case Rt::TypeCode::Int32:
      return static_cast<std::uint64_t>(value.As<std::int32_t>());
    case Rt::TypeCode::UInt32:
      return value.As<std::uint32_t>();
    case Rt::TypeCode::Int64:
      return static_cast<std::uint64_t>(value.As<std::int64_t>());
    case Rt::TypeCode::UInt64:
      return value.As<std::uint64_t>();
    default:
      throw Rt::InvalidCastException("RPCFun: cmd and hash must be integers");
  }
}

}  // namespace

bool RPCFun::IsRpcMark(const std::string& name) {
  return name == "RPCFun" || name == "Rpc" || name == "rpc";
}

std::optional<RPCFun> RPCFun::Of(const Rt::Method& method) {
  for (const Rt::Mark& mark : method.Marks()) {
    if (!IsRpcMark(mark.Name)) continue;
    RPCFun fun;
    // Only the low 8 bits survive, so an Int32 258 becomes cmd 2. A missing or null value leaves
    // 0.
    if (const Rt::Object* cmd = mark.Value(0)) fun.cmd = static_cast<std::uint8_t>(Number(*cmd));
    if (const Rt::Object* hash = mark.Find("hash"))
      fun.hash = static_cast<std::uint16_t>(Number(*hash));
    return fun;
  }
  return std::nullopt;
}

}  // namespace Net::Share
