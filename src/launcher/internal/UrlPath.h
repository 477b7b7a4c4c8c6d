// Package names as URL paths: every byte of a name but the unreserved ones
// (letters, digits, "-", ".", "_", "~") and the "/" between its parts is
// percent-encoded, so a space, "#", "?", "%" or a non-ASCII name reaches the
// server as the same name instead of changing the request (and a local path
// stays one path in a file URL). Stateless; any thread.
#pragma once

#include <string>
#include <string_view>

namespace Main::detail {

std::string EscapeUrlPath(std::string_view name);

}  // namespace Main::detail
