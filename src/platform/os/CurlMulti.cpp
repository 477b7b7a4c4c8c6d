#include "platform/os/CurlMulti.h"

#include <curl/curl.h>

#include <algorithm>

#include "platform/os/CurlTransfer.h"
#include "platform/os/internal/CurlGlobal.h"
#include "platform/runtime/Exceptions.h"

namespace Net::Os {

CurlMulti::CurlMulti() {
  detail::CurlGlobal::Ensure();
  multi_ = curl_multi_init();
  if (!multi_) throw Rt::InvalidOperationException("curl_multi_init failed");
}

CurlMulti::~CurlMulti() {
  for (CurlTransfer* transfer : transfers_) {
    curl_multi_remove_handle(static_cast<CURLM*>(multi_), static_cast<CURL*>(transfer->easy_));
    transfer->multi_ = nullptr;
  }
  curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

void CurlMulti::Add(CurlTransfer& transfer) {
  if (transfer.Started())
    throw Rt::InvalidOperationException("The transfer has already been started.");
  transfer.Prepare();
  transfers_.push_back(&transfer);
  CURLMcode code =
      curl_multi_add_handle(static_cast<CURLM*>(multi_), static_cast<CURL*>(transfer.easy_));
  if (code != CURLM_OK) {
    transfers_.pop_back();
    transfer.Finish(CURLE_FAILED_INIT);
    return;
  }
  transfer.multi_ = this;
  added_ = true;
}

void CurlMulti::Remove(CurlTransfer& transfer) {
  auto it = std::find(transfers_.begin(), transfers_.end(), &transfer);
  if (it == transfers_.end()) return;
  transfers_.erase(it);
  curl_multi_remove_handle(static_cast<CURLM*>(multi_), static_cast<CURL*>(transfer.easy_));
  transfer.multi_ = nullptr;
}

void CurlMulti::Perform() {
  if (transfers_.empty()) return;
  added_ = false;
  int running = 0;
  curl_multi_perform(static_cast<CURLM*>(multi_), &running);
  int queued = 0;
  while (CURLMsg* message = curl_multi_info_read(static_cast<CURLM*>(multi_), &queued)) {
    if (message->msg != CURLMSG_DONE) continue;
    CurlTransfer* found = nullptr;
    for (CurlTransfer* transfer : transfers_)
      if (transfer->easy_ == message->easy_handle) found = transfer;
    if (!found) continue;
    const int code = message->data.result;
    Remove(*found);
    found->Finish(code);
  }
}

void CurlMulti::Poll(int timeoutMs) {
  if (transfers_.empty() || added_) return;
  int ready = 0;
  curl_multi_poll(static_cast<CURLM*>(multi_), nullptr, 0, std::max(0, timeoutMs), &ready);
}

}  // namespace Net::Os
