#include "platform/os/internal/CurlGlobal.h"

#include <curl/curl.h>

#include <mutex>

namespace Net::Os::detail {

void CurlGlobal::Ensure() {
  static std::once_flag once;
  // Never cleaned up: handles may outlive static destruction order.
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace Net::Os::detail
