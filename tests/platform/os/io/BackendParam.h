// Test helper: the completion-queue backends as a test parameter, named in
// the test's full name.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/os/CompletionQueue.h"

namespace Net::Test {

inline const auto kBothBackends =
    ::testing::Values(Net::Os::IoBackend::Uring, Net::Os::IoBackend::Epoll);

inline std::string BackendName(const ::testing::TestParamInfo<Net::Os::IoBackend>& param) {
  return param.param == Net::Os::IoBackend::Uring ? "Uring" : "Epoll";
}

}  // namespace Net::Test
