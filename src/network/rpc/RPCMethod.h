// The reflection record: a target's method run through the descriptor's
// boxed invoker (argument count and types checked there). `Name` is the
// method's text form; the text form of the record is `Name`.
//
// Threads: immutable once in an entry; Invoke on the caller's thread.
#pragma once

#include <cstdint>
#include <string>

#include "network/rpc/IRPCMethod.h"

namespace Net::Share {

class RPCMethod final : public IRPCMethod {
 public:
  RPCMethod(Rt::Object target_, const Rt::Method* method_, std::uint8_t cmd_ = 0);

  std::string Name;

  using IRPCMethod::Invoke;
  Rt::Object Invoke(std::span<const Rt::Object> pars) override;
  std::shared_ptr<IRPCData> MakeData(std::vector<Rt::Object> pars) const override;
  std::string ToString() const override { return Name; }
};

}  // namespace Net::Share
