/*
 * Looks the object up first and advances the counter only on a miss; a removed object later gets a
 * new number.
 */
#include "core/math/ObjectIDGenerator.h"

namespace Net::System {

std::int64_t ObjectIDGenerator::GetId(const Rt::Object& obj) {
  std::int64_t id;
  if (dict.TryGetValue(obj, id)) return id;
  id = m_currentCount++;
  dict.Add(obj, id);
  return id;
}

bool ObjectIDGenerator::TryRemove(const Rt::Object& obj, std::int64_t& id) {
  return dict.TryRemove(obj, id);
}

}  // namespace Net::System
