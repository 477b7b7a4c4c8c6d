// Plugs a chosen serialize adapter into the client of the ClientManager on
// the same game object at its creation step, so that the adapter is in
// place before the manager's start step connects. Main thread only.
#pragma once

#include <cstdint>

#include "components/SerializeAdapterType.h"
#include "core/math/SingleCase.h"
#include "network/adapter/ISerializeAdapter.h"

namespace Net::Component {

class SerializeAdapter : public SingleCase<SerializeAdapter> {
 public:
  SerializeAdapterType type = SerializeAdapterType::Default;
  bool isEncrypt = false;
  // The adapter's scrambler seed; never logged.
  std::int32_t password = Adapter::ISerializeAdapter::DefaultPassword;

 protected:
  void Awake() override;
};

}  // namespace Net::Component
