// The text a caught failure is logged with: "Kind: message" for an exception
// of the runtime's kinds or the standard library's, a fixed text otherwise.
// Any thread.
#pragma once

#include <exception>
#include <string>

namespace Net::Core::detail {

std::string FailureText(std::exception_ptr failure);

}  // namespace Net::Core::detail
