/*
 * Renders single argument values as the text from which the journal's lines are built.
 */
#include "platform/engine/internal/CallLog.h"

#include "platform/runtime/Format.h"

namespace VentorEngine::detail {

// Spelled out because std::to_string would give 1 or 0.
std::string CallLog::Text(bool value) { return value ? "True" : "False"; }

std::string CallLog::Text(int value) { return std::to_string(value); }

// std::to_string would write 2 as 2.000000.
std::string CallLog::Text(float value) { return Net::Rt::FormatNoThrow("{0}", value); }

std::string CallLog::Text(std::string_view value) { return std::string(value); }

std::string CallLog::Text(const Vector3& v) {
  return Net::Rt::FormatNoThrow("({0}, {1}, {2})", v.x, v.y, v.z);
}

std::string CallLog::Text(const Quaternion& q) {
  return Net::Rt::FormatNoThrow("({0}, {1}, {2}, {3})", q.x, q.y, q.z, q.w);
}

std::string CallLog::Text(const Object* asset) { return asset ? asset->name : "null"; }

}  // namespace VentorEngine::detail
