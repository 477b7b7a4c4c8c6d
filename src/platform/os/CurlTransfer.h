// One HTTP transfer over a libcurl easy handle: the request (method, URL,
// headers, raw body, whole-second time-out, low-speed limit) and what came
// back (the body bytes so far, the final response's status line and headers,
// the libcurl result and its error text).
//
// A transfer runs inside a CurlMulti, which fills it as it performs. Not
// thread safe: configure, run and read a transfer on the thread that drives
// its CurlMulti. Not copyable or movable (libcurl keeps its address).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/os/TransferError.h"

namespace Net::Os {

class CurlMulti;

class CurlTransfer {
 public:
  CurlTransfer(std::string url, std::string method);
  ~CurlTransfer();
  CurlTransfer(const CurlTransfer&) = delete;
  CurlTransfer& operator=(const CurlTransfer&) = delete;

  // Request side; only before the transfer is added to a multi.
  // A header set twice keeps the last value; an empty value removes it.
  void SetHeader(std::string_view name, std::string_view value);
  void SetBody(std::vector<std::uint8_t> body);
  // 0: no limit.
  void SetTimeoutSeconds(int seconds);
  // Abort when fewer than bytesPerSecond arrive for `seconds` in a row; 0 off.
  void SetLowSpeedLimit(long bytesPerSecond, long seconds);

  const std::string& Url() const { return url_; }
  const std::string& Method() const { return method_; }

  // Response side, filled while the multi performs.
  bool Started() const { return multi_ != nullptr || done_; }
  bool Done() const { return done_; }
  // Status of the final response; 0 before its status line.
  long StatusCode() const { return status_; }
  // Reason phrase and protocol of the final status line ("Not Found", "HTTP/1.1").
  const std::string& StatusReason() const { return reason_; }
  const std::string& StatusProtocol() const { return protocol_; }
  // The final response's headers have all arrived.
  bool HeadersComplete() const { return headersComplete_; }
  // Headers of the final response in arrival order; names as sent.
  const std::vector<std::pair<std::string, std::string>>& ResponseHeaders() const {
    return headers_;
  }
  // First header of that name (ASCII case-insensitive); empty when absent.
  std::string ResponseHeader(std::string_view name) const;
  const std::vector<std::uint8_t>& Body() const { return body_; }
  std::vector<std::uint8_t>& MutableBody() { return body_; }
  // libcurl's result once done (CURLE_OK is 0).
  int CurlCode() const { return curlCode_; }
  // That result as its users act on it.
  TransferError Error() const;
  // libcurl's own text for a failed transfer; empty on success.
  const std::string& ErrorText() const { return errorText_; }

 private:
  friend class CurlMulti;

  static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* self);
  static std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* self);
  void Prepare();
  void ReserveBody();
  void Finish(int code);

  void* easy_ = nullptr;
  void* headerList_ = nullptr;
  CurlMulti* multi_ = nullptr;
  std::string url_;
  std::string method_;
  std::vector<std::pair<std::string, std::string>> requestHeaders_;
  std::vector<std::uint8_t> requestBody_;
  int timeoutSeconds_ = 0;
  long lowSpeedBytes_ = 0;
  long lowSpeedSeconds_ = 0;

  bool done_ = false;
  bool headersComplete_ = false;
  long status_ = 0;
  std::string reason_;
  std::string protocol_;
  std::vector<std::pair<std::string, std::string>> headers_;
  std::vector<std::uint8_t> body_;
  int curlCode_ = 0;
  std::string errorText_;
  char errorBuffer_[256] = {};
};

}  // namespace Net::Os
