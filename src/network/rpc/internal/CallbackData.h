// The queued form of a request's reply callback: runs the callback with the
// reply's arguments on the thread that drains the queue.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "network/rpc/IRPCData.h"

namespace Net::Share::detail {

class CallbackData final : public IRPCData {
 public:
  CallbackData(std::function<void(const std::vector<Rt::Object>&)> callback,
               std::vector<Rt::Object> pars)
      : callback_(std::move(callback)), pars_(std::move(pars)) {}

  void Invoke() override {
    if (callback_) callback_(pars_);
  }
  std::string ToString() const override { return "->callback"; }

 private:
  std::function<void(const std::vector<Rt::Object>&)> callback_;
  std::vector<Rt::Object> pars_;
};

}  // namespace Net::Share::detail
