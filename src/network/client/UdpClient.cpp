/*
 * Joins the client core to a reliable kernel that the client creates and holds itself. The
 * constructor gives the kernel a sender that turns its outgoing packets into ordinary client
 * sends, then registers the kernel with the base. The setting and progress accessors forward to
 * the kernel, so it holds the one copy of those values. The MTU is the exception: it is copied to
 * the base as well and must be set through this class to keep the two equal.
 */
#include "network/client/UdpClient.h"

#include "network/client/UdpClientTest.h"
#include "network/plugins/LumoKernel.h"
#include "network/share/NetCmd.h"
#include "platform/runtime/Exceptions.h"

namespace Net::Client {

UdpClient::UdpClient() : kernel_(std::make_shared<Plugins::LumoKernel>()) {
  // The kernel calls this handler while it holds its lock, so nothing reached from Send may call
  // back into the kernel.
  kernel_->OnSender([this](const System::SharedBytes& packet) {
    Send(Cmd(Share::NetCmd::ReliableTransport), *packet);
  });
  Lumo(kernel_);
  ClientBase::MTU(kernel_->MTU());
}

UdpClient::UdpClient(bool useVentorThread) : UdpClient() { UseVentorThread = useVentorThread; }

const Rt::Type* UdpClient::SelfType() const { return Rt::TypeOf<UdpClient>(); }

std::int32_t UdpClient::MTU() const { return kernel_->MTU(); }

void UdpClient::MTU(std::int32_t value) {
  // The kernel refuses what does not fit a frame; the batch bound follows
  // what it took.
  if (value < 1 || value > Plugins::LumoKernel::kMaxMTU)
    throw Rt::ArgumentOutOfRangeException("MTU");
  // The range test has to come before this narrowing: 66836 would wrap to 1300 in 16 bits and be
  // accepted as a valid MTU.
  kernel_->MTU(static_cast<std::uint16_t>(value));
  ClientBase::MTU(kernel_->MTU());
}

std::int32_t UdpClient::RTO() const { return kernel_->RTO(); }
void UdpClient::RTO(std::int32_t value) { kernel_->RTO(value); }
std::int32_t UdpClient::MTPS() const { return kernel_->MTPS(); }
void UdpClient::MTPS(std::int32_t value) { kernel_->MTPS(value); }
Share::FlowControlMode UdpClient::FlowControl() const { return kernel_->FlowControl(); }
void UdpClient::FlowControl(Share::FlowControlMode value) { kernel_->FlowControl(value); }
ClientBase::ProgressHandler UdpClient::OnRevdRTProgress() const {
  return kernel_->OnRevdProgress();
}
void UdpClient::OnRevdRTProgress(ProgressHandler hook) { kernel_->OnRevdProgress(std::move(hook)); }
ClientBase::ProgressHandler UdpClient::OnSendRTProgress() const {
  return kernel_->OnSendProgress();
}
void UdpClient::OnSendRTProgress(ProgressHandler hook) { kernel_->OnSendProgress(std::move(hook)); }

void UdpClient::GetP2P(std::int32_t uid) {
  // The id travels as four bytes, low byte first: 258 becomes 2, 1, 0, 0. Going through unsigned
  // makes the shifts work on the plain bit pattern of a negative id.
  const auto v = static_cast<std::uint32_t>(uid);
  SendRT(Cmd(Share::NetCmd::P2P),
         Bytes{static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8),
               static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 24)});
}

std::stop_source UdpClient::Testing(
    const std::string& ip, std::int32_t port_, std::int32_t clientLen, std::int32_t dataLen,
    std::int32_t millisecondsTimeout, std::function<void(UdpClientTest&)> onInit,
    std::function<void(const std::vector<std::shared_ptr<UdpClientTest>>&)> fpsAct,
    std::shared_ptr<Adapter::IAdapter> adapter) {
  // The caller gets the stop source alone; requesting a stop on it is what ends the worker loops,
  // which poll its token.
  return UdpClientTest::StartTesting(ip, port_, clientLen, dataLen, millisecondsTimeout,
                                     std::move(onInit), std::move(fpsAct), std::move(adapter))
      ->Source();
}

}  // namespace Net::Client
