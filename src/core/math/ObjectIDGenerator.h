// Hands out 64-bit identities for objects: the first object seen gets 0,
// the next 1 and so on; an object asked for again gets its identity back.
// Objects are keyed by their own equality (class instances by identity)
// and kept, strongly, until TryRemove; identities are never reused.
//
// Not thread safe: one thread at a time.
#pragma once

#include <cstdint>

#include "containers/MyDictionary.h"
#include "platform/runtime/Object.h"

namespace Net::System {

class ObjectIDGenerator {
 public:
  ObjectIDGenerator() = default;
  virtual ~ObjectIDGenerator() = default;

  // The identity of obj, handing out the next one for a new object. A null
  // obj fails with the map's null-key failure (the counter has moved on).
  virtual std::int64_t GetId(const Rt::Object& obj);
  // True and the identity when obj had one, which is then forgotten.
  bool TryRemove(const Rt::Object& obj, std::int64_t& id);

 protected:
  std::int64_t m_currentCount = 0;
  MyDictionary<Rt::Object, std::int64_t> dict;
};

}  // namespace Net::System
