// One registered method of one target, as a registry entry holds it: the
// call kind of its mark, the target and the described method. The two kinds
// (RPCMethod, by the descriptor's boxed invoker; RPCMethodPtr, through a
// typed invoker) run behind the virtual Invoke, so every work action runs
// either kind. MakeData makes the queued form of one call of the record.
//
// Threads: immutable once in an entry; Invoke runs on the caller's thread.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/runtime/Method.h"
#include "platform/runtime/Object.h"

namespace Net::Share {

class IRPCData;

class IRPCMethod {
 public:
  virtual ~IRPCMethod() = default;

  std::uint8_t cmd = 0;
  Rt::Object target;
  const Rt::Method* method = nullptr;

  // Runs the method on `target` with the arguments; its result (null for
  // none).
  virtual Rt::Object Invoke(std::span<const Rt::Object> pars) = 0;
  Rt::Object Invoke() { return Invoke(std::span<const Rt::Object>()); }
  // The call for the main-thread queue: this record's method on its target
  // with `pars`.
  virtual std::shared_ptr<IRPCData> MakeData(std::vector<Rt::Object> pars) const = 0;
  virtual std::string ToString() const = 0;
};

// A method's text form as reflection prints it: "Void Hit(Int32, String)".
std::string MethodText(const Rt::Method* method);

}  // namespace Net::Share
