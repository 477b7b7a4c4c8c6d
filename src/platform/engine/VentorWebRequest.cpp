#include "platform/engine/VentorWebRequest.h"

#include <utility>

#include "platform/engine/WebRequestPump.h"
#include "platform/os/CurlTransfer.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Format.h"

namespace VentorEngine {
namespace {

const std::vector<std::uint8_t>& NoBytes() {
  static const std::vector<std::uint8_t> empty;
  return empty;
}

}  // namespace

std::unique_ptr<VentorWebRequest> VentorWebRequest::Get(std::string url) {
  return std::make_unique<VentorWebRequest>(std::move(url), "GET");
}

VentorWebRequest::VentorWebRequest(std::string url, std::string method)
    : url_(std::move(url)),
      method_(std::move(method)),
      transfer_(std::make_unique<Net::Os::CurlTransfer>(url_, method_)) {}

VentorWebRequest::~VentorWebRequest() { Dispose(); }

void VentorWebRequest::SetRequestHeader(std::string_view name, std::string_view value) {
  if (disposed_) throw Net::Rt::ObjectDisposedException("VentorWebRequest");
  if (sent_)
    throw Net::Rt::InvalidOperationException(
        "Request headers cannot be set after the request was sent.");
  transfer_->SetHeader(name, value);
}

void VentorWebRequest::SetUploadData(std::vector<std::uint8_t> bytes) {
  if (disposed_) throw Net::Rt::ObjectDisposedException("VentorWebRequest");
  if (sent_)
    throw Net::Rt::InvalidOperationException("The body cannot be set after the request was sent.");
  transfer_->SetBody(std::move(bytes));
}

void VentorWebRequest::timeout(int seconds) {
  timeout_ = seconds > 0 ? seconds : 0;
  if (transfer_ && !sent_) transfer_->SetTimeoutSeconds(timeout_);
}

void VentorWebRequest::SetLowSpeedLimit(long bytesPerSecond, long seconds) {
  if (transfer_ && !sent_) transfer_->SetLowSpeedLimit(bytesPerSecond, seconds);
}

void VentorWebRequest::SendWebRequest() {
  if (disposed_) throw Net::Rt::ObjectDisposedException("VentorWebRequest");
  if (sent_) throw Net::Rt::InvalidOperationException("The request has already been sent.");
  sent_ = true;
  WebRequestPump::Start(*transfer_);
}

bool VentorWebRequest::isDone() const { return disposed_ || (transfer_ && transfer_->Done()); }

VentorWebRequest::Result VentorWebRequest::result() const {
  if (!transfer_ || !transfer_->Done()) return Result::InProgress;
  switch (transfer_->Error()) {
    case Net::Os::TransferError::None:
      return transfer_->StatusCode() >= 400 ? Result::ProtocolError : Result::Success;
    case Net::Os::TransferError::DataProcessing:
      return Result::DataProcessingError;
    case Net::Os::TransferError::Connection:
      break;
  }
  return Result::ConnectionError;
}

std::string VentorWebRequest::error() const {
  switch (result()) {
    case Result::InProgress:
    case Result::Success:
      return {};
    case Result::ProtocolError: {
      const std::string& protocol = transfer_->StatusProtocol();
      const std::string& reason = transfer_->StatusReason();
      return Net::Rt::FormatNoThrow(reason.empty() ? "{0} {1}" : "{0} {1} {2}",
                                    protocol.empty() ? std::string("HTTP/1.1") : protocol,
                                    transfer_->StatusCode(), reason);
    }
    default:
      return transfer_->ErrorText();
  }
}

long VentorWebRequest::responseCode() const { return transfer_ ? transfer_->StatusCode() : 0; }

std::string VentorWebRequest::GetResponseHeader(std::string_view name) const {
  return transfer_ ? transfer_->ResponseHeader(name) : std::string();
}

std::map<std::string, std::string> VentorWebRequest::GetResponseHeaders() const {
  std::map<std::string, std::string> headers;
  if (transfer_)
    for (const auto& [name, value] : transfer_->ResponseHeaders()) headers.emplace(name, value);
  return headers;
}

const std::vector<std::uint8_t>& VentorWebRequest::data() const {
  return transfer_ ? transfer_->Body() : NoBytes();
}

std::vector<std::uint8_t> VentorWebRequest::TakeData() {
  if (!isDone() || !transfer_) return {};
  return std::exchange(transfer_->MutableBody(), {});
}

std::string VentorWebRequest::text() const {
  const auto& bytes = data();
  return std::string(bytes.begin(), bytes.end());
}

void VentorWebRequest::Dispose() {
  if (disposed_) return;
  disposed_ = true;
  if (transfer_) WebRequestPump::Stop(*transfer_);
  transfer_.reset();
}

}  // namespace VentorEngine
