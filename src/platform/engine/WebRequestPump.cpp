#include "platform/engine/WebRequestPump.h"

#include "platform/engine/internal/FrameSteps.h"
#include "platform/os/CurlMulti.h"

namespace VentorEngine {
namespace {

Net::Os::CurlMulti& Multi() {
  // Left alive at exit: requests held in statics may still point at it.
  static auto* multi = new Net::Os::CurlMulti;
  return *multi;
}

}  // namespace

void WebRequestPump::Update() { Multi().Perform(); }

void WebRequestPump::Poll(int timeoutMs) { Multi().Poll(timeoutMs); }

int WebRequestPump::Running() { return Multi().Running(); }

void WebRequestPump::Start(Net::Os::CurlTransfer& transfer) {
  detail::FrameSteps::Ensure();
  Multi().Add(transfer);
}

void WebRequestPump::Stop(Net::Os::CurlTransfer& transfer) { Multi().Remove(transfer); }

}  // namespace VentorEngine
