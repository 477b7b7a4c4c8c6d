/*
 * Numbers the loaded resources at creation and gives bounds-checked access to their records.
 */
#include "components/NetworkResources.h"

#include "platform/engine/Resources.h"

namespace Net::VentorComponent {

void NetworkResources::Awake() {
  SingleCase::Awake();
  const auto resources = VentorEngine::Resources::LoadAll();
  objectRecords.assign(resources.size(), nullptr);
  for (std::size_t i = 0; i < resources.size(); ++i) {
    auto record = std::make_shared<ObjectRecord>();
    record->ID = static_cast<int>(i);
    record->obj = resources[i];
    // Stored before the map sees it, so a resource the map refuses still has its record under its
    // number.
    objectRecords[i] = record;
    dic.Add(resources[i], record);
  }
}

const ObjectRecord* NetworkResources::RecordAt(int index) const {
  // The sign is tested first because the cast would turn -1 into a huge size.
  if (index < 0 || static_cast<std::size_t>(index) >= objectRecords.size())
    throw Rt::IndexOutOfRangeException("Index was outside the bounds of the array.");
  return objectRecords[static_cast<std::size_t>(index)].get();
}

}  // namespace Net::VentorComponent
