// A queued call of a reflection record: the method's text form, target,
// method and arguments; Invoke runs the method through its descriptor.
// Text form "{0}->{1}" (target, name).
//
// Threads: see IRPCData.
#pragma once

#include <string>
#include <vector>

#include "network/rpc/IRPCData.h"

namespace Net::Share {

class RPCData final : public IRPCData {
 public:
  RPCData(Rt::Object target_, const Rt::Method* method_, std::vector<Rt::Object> pars_);

  std::string name;
  std::vector<Rt::Object> pars;

  // Nothing without a method.
  void Invoke() override;
  std::string ToString() const override;
};

}  // namespace Net::Share
