/*
 * Turns a SyncVar into the named values of a mark and reads such a mark back. Named and FromMark
 * use the same three names, so a name changed in one must change in the other. FromMark starts
 * from the defaults and replaces only those whose value is present and not null.
 */
#include "network/sync/SyncVar.h"

#include "platform/runtime/Exceptions.h"

namespace Net::Share {

std::vector<std::pair<std::string, Rt::Object>> SyncVar::Named() const {
  return {{"id", Rt::Object(id)}, {"hook", Rt::Object(hook)}, {"authorize", Rt::Object(authorize)}};
}

namespace {

std::uint16_t IdOf(const Rt::Object& value) {
  std::int64_t n = 0;
  if (value.Is<std::uint16_t>())
    n = value.As<std::uint16_t>();
  else if (value.Is<std::int32_t>())
    n = value.As<std::int32_t>();
  else if (value.Is<std::int64_t>())
    n = value.As<std::int64_t>();
  else if (value.Is<std::uint32_t>())
    n = value.As<std::uint32_t>();
  else if (value.Is<std::int16_t>())
    n = value.As<std::int16_t>();
  else if (value.Is<std::uint8_t>())
    n = value.As<std::uint8_t>();
  else
    throw Rt::InvalidCastException("SyncVar id must be an integer");
  // The value was widened to 64 bits so that the range is tested before narrowing: 65535 passes,
  // while -1 and 65536 throw instead of wrapping to 65535 and 0.
  if (n < 0 || n > 0xFFFF)
    throw Rt::OverflowException("Value was either too large or too small for a UInt16.");
  return static_cast<std::uint16_t>(n);
}

}  // namespace

SyncVar SyncVar::FromMark(const Rt::Mark& mark) {
  SyncVar out;
  if (const Rt::Object* v = mark.Find("id"); v && !v->IsNull()) out.id = IdOf(*v);
  if (const Rt::Object* v = mark.Find("hook"); v && !v->IsNull()) out.hook = v->As<std::string>();
  if (const Rt::Object* v = mark.Find("authorize"); v && !v->IsNull())
    out.authorize = v->As<bool>();
  return out;
}

}  // namespace Net::Share
