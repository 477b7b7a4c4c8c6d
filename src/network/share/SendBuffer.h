// A message offered to the game's code: a call (kernel) or raw bytes. Raw
// sends with the commands 0 to 4 become OtherCmd. No part of the framework
// builds one. Shared by reference; one thread at a time.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/stream/SharedBytes.h"
#include "network/share/NetCmd.h"
#include "platform/runtime/Object.h"

namespace Net::Share {

class SendBuffer {
 public:
  std::uint8_t cmd = 0;
  std::string func;
  std::vector<Rt::Object> pars;
  System::SharedBytes buffer;
  bool kernel = false;

  SendBuffer(std::uint8_t cmd_, std::string func_, std::vector<Rt::Object> pars_)
      : cmd(cmd_), func(std::move(func_)), pars(std::move(pars_)), kernel(true) {}
  SendBuffer(std::uint8_t cmd_, System::SharedBytes buffer_)
      : cmd(cmd_ < 5 ? NetCmd::OtherCmd : cmd_), buffer(std::move(buffer_)) {}
};

}  // namespace Net::Share
