// A pluggable codec for remote calls and operation lists. With IsEncrypt
// the encoded call is scrambled in place with the packet cipher seeded by
// Password, and a received call body is unscrambled in place before it is
// decoded; operation lists are never scrambled.
//
// DefaultPassword is the seed every serialize adapter starts with (and the
// engine-side adapter choice too); it is not the client's or the server's
// Password. It is a scrambler seed, not a secret.
//
// Threads: every send and receive thread at once; the two fields are set
// before the adapter is installed and the codecs keep no state.
#pragma once

#include <cstdint>
#include <vector>

#include "core/stream/SharedBytes.h"
#include "network/adapter/IAdapter.h"
#include "network/share/FuncData.h"
#include "network/share/OperationList.h"
#include "network/share/RPCModel.h"

namespace Net::Adapter {

class ISerializeAdapter : public IAdapter {
 public:
  static constexpr std::int32_t DefaultPassword = 369258147;

  bool IsEncrypt = false;
  std::int32_t Password = DefaultPassword;

  virtual std::vector<std::uint8_t> OnSerializeRpc(const Share::RPCModel& model) = 0;
  // The body is (index, count) of `buffer`; a window outside the buffer
  // gives a call with `error` set.
  virtual Share::FuncData OnDeserializeRpc(const System::SharedBytes& buffer, std::int32_t index,
                                           std::int32_t count) = 0;
  virtual std::vector<std::uint8_t> OnSerializeOpt(const Share::OperationList& list) = 0;
  virtual Share::OperationList OnDeserializeOpt(const System::SharedBytes& buffer,
                                                std::int32_t index, std::int32_t count) = 0;

 protected:
  // The encoded call, scrambled in place when IsEncrypt.
  std::vector<std::uint8_t> Scrambled(std::vector<std::uint8_t> bytes) const;
  // False when the window lies outside the buffer; else unscrambles it in
  // place when IsEncrypt.
  bool Unscramble(const System::SharedBytes& buffer, std::int32_t index, std::int32_t count) const;
};

}  // namespace Net::Adapter

NET_TYPE(Net::Adapter::ISerializeAdapter, "Net.Adapter.ISerializeAdapter") {
  b.Class().Base<Net::Adapter::IAdapter>().NoFactory();
}
