#include "platform/os/CurlTransfer.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstring>

#include "platform/os/CurlMulti.h"
#include "platform/os/internal/CurlGlobal.h"
#include "platform/runtime/Exceptions.h"

namespace Net::Os {
namespace {

bool SameAscii(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
           return lower(x) == lower(y);
         });
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() &&
         (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n'))
    text.remove_suffix(1);
  return text;
}

// Larger reads per step keep a frame-driven transfer close to line speed.
constexpr long kReceiveBufferSize = 512 * 1024;
constexpr std::uint64_t kReserveCap = 64ull << 20;

}  // namespace

CurlTransfer::CurlTransfer(std::string url, std::string method)
    : url_(std::move(url)), method_(std::move(method)) {
  detail::CurlGlobal::Ensure();
  easy_ = curl_easy_init();
  if (!easy_) throw Rt::InvalidOperationException("curl_easy_init failed");
}

CurlTransfer::~CurlTransfer() {
  if (multi_) multi_->Remove(*this);
  curl_easy_cleanup(static_cast<CURL*>(easy_));
  curl_slist_free_all(static_cast<curl_slist*>(headerList_));
}

void CurlTransfer::SetHeader(std::string_view name, std::string_view value) {
  auto it = std::find_if(requestHeaders_.begin(), requestHeaders_.end(),
                         [&](const auto& h) { return SameAscii(h.first, name); });
  if (value.empty()) {
    if (it != requestHeaders_.end()) requestHeaders_.erase(it);
    return;
  }
  if (it != requestHeaders_.end())
    it->second = std::string(value);
  else
    requestHeaders_.emplace_back(std::string(name), std::string(value));
}

void CurlTransfer::SetBody(std::vector<std::uint8_t> body) { requestBody_ = std::move(body); }

void CurlTransfer::SetTimeoutSeconds(int seconds) { timeoutSeconds_ = std::max(0, seconds); }

void CurlTransfer::SetLowSpeedLimit(long bytesPerSecond, long seconds) {
  lowSpeedBytes_ = std::max(0L, bytesPerSecond);
  lowSpeedSeconds_ = std::max(0L, seconds);
}

std::string CurlTransfer::ResponseHeader(std::string_view name) const {
  for (const auto& [key, value] : headers_)
    if (SameAscii(key, name)) return value;
  return {};
}

void CurlTransfer::Prepare() {
  CURL* easy = static_cast<CURL*>(easy_);
  curl_easy_setopt(easy, CURLOPT_URL, url_.c_str());
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorBuffer_);
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 32L);
  // A server may point us elsewhere over HTTP, never at a local file.
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https,file");
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_BUFFERSIZE, kReceiveBufferSize);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &CurlTransfer::OnBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &CurlTransfer::OnHeader);
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
  curl_easy_setopt(easy, CURLOPT_TIMEOUT, static_cast<long>(timeoutSeconds_));
  curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, lowSpeedBytes_);
  curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, lowSpeedSeconds_);

  bool hasContentType = false;
  curl_slist* list = nullptr;
  for (const auto& [name, value] : requestHeaders_) {
    if (SameAscii(name, "Content-Type")) hasContentType = true;
    std::string line = name + ": " + value;
    list = curl_slist_append(list, line.c_str());
  }
  if (method_ == "GET") {
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
  } else if (method_ == "HEAD") {
    curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
  } else {
    if (method_ == "POST") {
      curl_easy_setopt(easy, CURLOPT_POST, 1L);
    } else {
      curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, method_.c_str());
    }
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                     static_cast<curl_off_t>(requestBody_.size()));
    curl_easy_setopt(
        easy, CURLOPT_POSTFIELDS,
        requestBody_.empty() ? "" : reinterpret_cast<const char*>(requestBody_.data()));
    // libcurl would invent a form content type and a 100-continue wait.
    if (!hasContentType) list = curl_slist_append(list, "Content-Type:");
    list = curl_slist_append(list, "Expect:");
  }
  curl_slist_free_all(static_cast<curl_slist*>(headerList_));
  headerList_ = list;
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, list);
}

void CurlTransfer::ReserveBody() {
  // Room for the announced body up front saves the copies of a growing
  // buffer; the announcement is the server's word, so it is capped.
  const std::string length = ResponseHeader("Content-Length");
  std::uint64_t announced = 0;
  for (char c : length) {
    if (c < '0' || c > '9' || announced > kReserveCap) return;
    announced = announced * 10 + static_cast<std::uint64_t>(c - '0');
  }
  const std::uint64_t wanted = body_.size() + std::min(announced, kReserveCap);
  if (wanted > body_.capacity()) body_.reserve(static_cast<std::size_t>(wanted));
}

TransferError CurlTransfer::Error() const {
  switch (curlCode_) {
    case CURLE_OK:
      return TransferError::None;
    case CURLE_WRITE_ERROR:
    case CURLE_BAD_CONTENT_ENCODING:
    case CURLE_OUT_OF_MEMORY:
      return TransferError::DataProcessing;
    default:
      return TransferError::Connection;
  }
}

void CurlTransfer::Finish(int code) {
  done_ = true;
  curlCode_ = code;
  if (code != CURLE_OK) {
    errorText_ = errorBuffer_[0] ? std::string(errorBuffer_)
                                 : std::string(curl_easy_strerror(static_cast<CURLcode>(code)));
  }
}

std::size_t CurlTransfer::OnBody(char* data, std::size_t size, std::size_t count, void* self) {
  auto* transfer = static_cast<CurlTransfer*>(self);
  const std::size_t n = size * count;
  transfer->headersComplete_ = true;
  try {
    transfer->body_.insert(transfer->body_.end(), reinterpret_cast<std::uint8_t*>(data),
                           reinterpret_cast<std::uint8_t*>(data) + n);
  } catch (...) {
    return 0;  // out of memory: libcurl ends the transfer with a write error
  }
  return n;
}

std::size_t CurlTransfer::OnHeader(char* data, std::size_t size, std::size_t count, void* self) {
  auto* transfer = static_cast<CurlTransfer*>(self);
  const std::size_t n = size * count;
  std::string_view line(data, n);
  try {
    if (line.starts_with("HTTP/")) {
      // A new response (after a redirect or an interim 1xx) replaces the last.
      transfer->headers_.clear();
      transfer->headersComplete_ = false;
      std::string_view rest = Trim(line);
      auto space = rest.find(' ');
      transfer->protocol_ = std::string(rest.substr(0, space));
      long status = 0;
      std::string_view tail = space == std::string_view::npos ? "" : rest.substr(space + 1);
      std::size_t i = 0;
      while (i < tail.size() && tail[i] >= '0' && tail[i] <= '9' && i < 3)
        status = status * 10 + (tail[i++] - '0');
      transfer->status_ = status;
      transfer->reason_ = std::string(Trim(tail.substr(i)));
    } else if (Trim(line).empty()) {
      if (transfer->status_ >= 200) {
        transfer->headersComplete_ = true;
        transfer->ReserveBody();
      }
    } else {
      auto colon = line.find(':');
      if (colon != std::string_view::npos)
        transfer->headers_.emplace_back(std::string(Trim(line.substr(0, colon))),
                                        std::string(Trim(line.substr(colon + 1))));
    }
  } catch (...) {
    return 0;
  }
  return n;
}

}  // namespace Net::Os
