// A text message: command, method name and its arguments as typed JSON
// texts. GetPars reads them back, resolving type names only through the
// registry of described types, so a peer's name can never create anything
// the program did not describe. Shared by reference; one thread at a time.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "network/share/Parameter.h"
#include "platform/runtime/Object.h"

namespace Net::Share {

class MessageModelBase {
 public:
  virtual ~MessageModelBase() = default;

  std::uint8_t cmd = 0;
  std::string func;
  // Absent (the managed null) when there are no arguments at all; a null
  // entry stands for a null argument.
  std::optional<std::vector<std::shared_ptr<Parameter>>> pars;

  // Absent when pars is; else one value per entry: jsonStr read as the type
  // named by typeName. A null entry, or a type name that resolves to
  // nothing, gives a null argument. JSON that does not fit its type throws
  // SerializationException.
  std::optional<std::vector<Rt::Object>> GetPars() const;
};

}  // namespace Net::Share
