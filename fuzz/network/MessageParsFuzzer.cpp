// Arbitrary parameter lists of a text message through GetPars: up to a NUL
// the bytes are a type name, after it the JSON text. Unknown names give
// null arguments; JSON that does not fit throws SerializationException.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "network/share/MessageModel.h"
#include "platform/runtime/Exceptions.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace Net::Share;
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::size_t split = text.find('\0');
  MessageModel message;
  message.pars.emplace();
  message.pars->push_back(
      split == std::string::npos
          ? std::make_shared<Parameter>("System.Int32", text)
          : std::make_shared<Parameter>(text.substr(0, split), text.substr(split + 1)));
  try {
    message.GetPars();
  } catch (const Net::Rt::Exception&) {
  }
  return 0;
}
