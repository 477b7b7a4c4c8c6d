// The transform synchronisation component of an object, with nothing added
// to the base. Main thread only.
#pragma once

#include "components/NetworkTransformBase.h"

namespace Net::VentorComponent {

class NetworkTransform : public NetworkTransformBase {};

}  // namespace Net::VentorComponent
