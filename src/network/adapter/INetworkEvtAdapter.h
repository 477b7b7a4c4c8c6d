// A network-event adapter: a connection-event listener that a client's
// AddAdapter binds to its event delegates. Threads: see INetworkHandle.
#pragma once

#include "network/adapter/IAdapter.h"
#include "network/share/INetworkHandle.h"

namespace Net::Adapter {

class INetworkEvtAdapter : public Share::INetworkHandle, public virtual IAdapter {};

}  // namespace Net::Adapter
