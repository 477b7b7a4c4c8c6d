// A client that connects to nobody: Connect gives it the user id at once
// and makes it the current client, and everything it would send is kept in
// memory. Sent() hands out the scene operations added since the last call.
#pragma once

#include <cstdint>
#include <vector>

#include "core/stream/Segment.h"
#include "network/client/ClientBase.h"
#include "network/share/NetCmd.h"
#include "network/share/Operation.h"
#include "network/share/RPCModel.h"

namespace ComponentsTest {

class RecordingClient : public Net::Client::ClientBase {
 public:
  explicit RecordingClient(std::int32_t uid) : uid_(uid) {}
  ~RecordingClient() override { Close(false, 0); }

  std::vector<Net::Share::Operation> Sent() {
    SendOperations();
    ResetQueues();
    std::vector<Net::Share::Operation> out;
    out.swap(sent_);
    return out;
  }

 protected:
  ConnectTask ConnectResult(const std::string&, std::int32_t, std::int32_t,
                            ResultAction result) override {
    using Net::Share::NetCmd;
    // The identity reply a server would send: the user id and an empty text.
    auto body = Net::System::MakeSharedBytes(16);
    auto segment = Net::System::Segment::Create(body, false);
    segment->Write(uid_);
    segment->Write(std::string());
    segment->Count = segment->Position;
    segment->Position = 0;
    Net::Share::RPCModel identity(NetCmd::Identify, body);
    RPCDataHandle(identity, *segment);
    Net::Share::RPCModel connect(NetCmd::Connect, Net::System::MakeSharedBytes(0));
    RPCDataHandle(connect, *segment);
    result(true);
    auto task = std::make_shared<Net::Rt::AsyncResult<bool>>();
    task->SetResult(true);
    return task;
  }
  Bytes OnSerializeOptInternal(const Net::Share::OperationList& list) override {
    if (list.operations)
      sent_.insert(sent_.end(), list.operations->begin(), list.operations->end());
    return {};
  }
  void SendByteData(const Bytes&, bool) override {}

 private:
  std::int32_t uid_;
  std::vector<Net::Share::Operation> sent_;
};

}  // namespace ComponentsTest
