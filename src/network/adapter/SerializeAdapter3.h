// The serialize adapter "Net.Adapter.SerializeAdapter3": calls and operation lists with the binding
// codec.
//
// Threads: see ISerializeAdapter.
#pragma once

#include "network/adapter/ISerializeAdapter.h"

namespace Net::Adapter {

class SerializeAdapter3 : public ISerializeAdapter {
 public:
  std::vector<std::uint8_t> OnSerializeRpc(const Share::RPCModel& model) override;
  Share::FuncData OnDeserializeRpc(const System::SharedBytes& buffer, std::int32_t index,
                                   std::int32_t count) override;
  std::vector<std::uint8_t> OnSerializeOpt(const Share::OperationList& list) override;
  Share::OperationList OnDeserializeOpt(const System::SharedBytes& buffer, std::int32_t index,
                                        std::int32_t count) override;
};

}  // namespace Net::Adapter

NET_TYPE(Net::Adapter::SerializeAdapter3, "Net.Adapter.SerializeAdapter3") {
  b.Class().Base<Net::Adapter::ISerializeAdapter>();
}
