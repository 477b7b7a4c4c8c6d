// The scene's numbering of every engine resource in the order the
// resource store lists them, so that peers can name a resource by its
// number. One instance per scene (SingleCase). At its creation step it
// loads the whole store; a resource listed twice makes the numbering fail
// at its second listing (the map refuses the key), and the records after
// it stay empty.
// Main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "components/ObjectRecord.h"
#include "containers/MyDictionary.h"
#include "core/math/SingleCase.h"
#include "platform/runtime/Exceptions.h"

namespace Net::VentorComponent {

class NetworkResources : public Net::Component::SingleCase<NetworkResources> {
 public:
  using RecordPtr = std::shared_ptr<ObjectRecord>;

  // Position = ID.
  std::vector<RecordPtr> objectRecords;
  System::MyDictionary<std::shared_ptr<VentorEngine::Object>, RecordPtr> dic;

  bool TryGetValue(const std::shared_ptr<VentorEngine::Object>& resource, RecordPtr& record) const {
    return dic.TryGetValue(resource, record);
  }

  // The resource numbered index as a T; null when its record holds none
  // (or was never made). The path is not used. Throws
  // IndexOutOfRangeException for an index outside objectRecords and
  // InvalidCastException for a resource that is not a T.
  template <typename T>
  std::shared_ptr<T> GetObject(int index, const std::string& /*path*/ = {}) const {
    const ObjectRecord* record = RecordAt(index);
    if (!record || !record->obj) return nullptr;
    auto typed = std::dynamic_pointer_cast<T>(record->obj);
    if (!typed) throw Rt::InvalidCastException("Specified cast is not valid.");
    return typed;
  }

 protected:
  void Awake() override;

 private:
  // Null for a slot left empty by a failed numbering.
  const ObjectRecord* RecordAt(int index) const;
};

}  // namespace Net::VentorComponent
