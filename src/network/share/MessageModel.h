// A text message built from a call: each argument becomes a Parameter of its
// type's full name and its JSON text (a null argument a null entry). Shared
// by reference; one thread at a time.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "network/share/MessageModelBase.h"
#include "platform/runtime/Object.h"

namespace Net::Share {

class MessageModel : public MessageModelBase {
 public:
  MessageModel() = default;
  // pars absent: no parameter list at all.
  MessageModel(std::uint8_t cmd_, std::string func_,
               const std::optional<std::vector<Rt::Object>>& pars_);
};

}  // namespace Net::Share
