// The engine's web request: one HTTP(S) request (GET, POST or another
// method) with request headers, an optional raw body and a time-out in whole
// seconds, whose response lands in a growing download buffer. Sent requests
// advance once per frame in the engine's player loop (WebRequestPump); the
// caller polls isDone and then reads the result, the status code, the
// response headers, the bytes and the error text. Dispose (or destruction)
// releases the request and stops a transfer that is still running.
//
// Main thread only: make, send, read and release a request on the thread
// that runs the player loop.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Net::Os {
class CurlTransfer;
}

namespace VentorEngine {

class VentorWebRequest {
 public:
  enum class Result { InProgress, Success, ConnectionError, ProtocolError, DataProcessingError };

  static std::unique_ptr<VentorWebRequest> Get(std::string url);

  explicit VentorWebRequest(std::string url, std::string method = "GET");
  ~VentorWebRequest();
  VentorWebRequest(const VentorWebRequest&) = delete;
  VentorWebRequest& operator=(const VentorWebRequest&) = delete;

  // Before SendWebRequest. An empty value removes the header.
  void SetRequestHeader(std::string_view name, std::string_view value);
  // The raw request body (the raw upload handler).
  void SetUploadData(std::vector<std::uint8_t> bytes);
  // Whole seconds for the whole request; 0 waits without limit.
  int timeout() const { return timeout_; }
  void timeout(int seconds);
  // A transfer that moves fewer than bytesPerSecond for `seconds` in a row
  // ends with a connection error; 0 turns the check off (the default).
  void SetLowSpeedLimit(long bytesPerSecond, long seconds);

  // Starts the request. Throws InvalidOperationException when sent twice and
  // ObjectDisposedException after Dispose.
  void SendWebRequest();

  const std::string& url() const { return url_; }
  const std::string& method() const { return method_; }
  bool isDone() const;
  Result result() const;
  // Empty while running and on success; the reason of a failure otherwise
  // ("HTTP/1.1 404 Not Found" for a protocol error).
  std::string error() const;
  // HTTP status of the final response; 0 until its status line arrived.
  long responseCode() const;
  // Response header by name (case-insensitive); empty when absent.
  std::string GetResponseHeader(std::string_view name) const;
  std::map<std::string, std::string> GetResponseHeaders() const;
  // The download buffer: every body byte received so far.
  const std::vector<std::uint8_t>& data() const;
  // Once done: moves the download buffer out, so a large body is handed on
  // without a copy; data() is empty afterwards.
  std::vector<std::uint8_t> TakeData();
  std::string text() const;
  std::uint64_t downloadedBytes() const { return data().size(); }

  // Stops a running transfer and frees the buffers. Safe to call twice.
  void Dispose();
  bool disposed() const { return disposed_; }

 private:
  std::string url_;
  std::string method_;
  int timeout_ = 0;
  bool sent_ = false;
  bool disposed_ = false;
  std::unique_ptr<Net::Os::CurlTransfer> transfer_;
};

}  // namespace VentorEngine
