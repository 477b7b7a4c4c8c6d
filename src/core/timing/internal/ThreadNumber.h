// A small positive number per thread, given out in the order threads first
// ask (the managed runtime's thread id). Any thread.
#pragma once

#include <cstdint>

namespace Net::Core::detail {

std::int32_t CurrentThreadNumber() noexcept;

}  // namespace Net::Core::detail
