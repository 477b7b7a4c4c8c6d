// libcurl's process-wide initialisation, done once before the first handle.
// Thread safe.
#pragma once

namespace Net::Os::detail {

class CurlGlobal {
 public:
  static void Ensure();
};

}  // namespace Net::Os::detail
