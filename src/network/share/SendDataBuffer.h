// A packet bound for a client: the client, the bytes and whether they go
// reliably. A value record; any thread.
#pragma once

#include "core/stream/SharedBytes.h"
#include "platform/runtime/Object.h"

namespace Net::Share {

struct SendDataBuffer {
  Rt::Object client;
  System::SharedBytes buffer;
  bool reliable = false;

  SendDataBuffer() = default;
  SendDataBuffer(Rt::Object client_, System::SharedBytes buffer_)
      : client(std::move(client_)), buffer(std::move(buffer_)) {}
  SendDataBuffer(Rt::Object client_, System::SharedBytes buffer_, bool reliable_)
      : client(std::move(client_)), buffer(std::move(buffer_)), reliable(reliable_) {}
};

}  // namespace Net::Share
