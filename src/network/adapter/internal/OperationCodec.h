// The two operation-list codecs that the serialize adapters share; the
// binding one is also the client's and the server's default.
#pragma once

#include <cstdint>
#include <vector>

#include "core/stream/SharedBytes.h"
#include "network/share/FuncData.h"
#include "network/share/OperationList.h"

namespace Net::Adapter::detail {

std::vector<std::uint8_t> BinaryOpt(const Share::OperationList& list);
Share::OperationList BinaryOptRead(const System::SharedBytes& buffer, std::int32_t index,
                                   std::int32_t count);
std::vector<std::uint8_t> BindingOpt(const Share::OperationList& list);
Share::OperationList BindingOptRead(const System::SharedBytes& buffer, std::int32_t index,
                                    std::int32_t count);
// The binary codec's call decoder over an unscrambled window, shared by
// SerializeAdapter and SerializeAdapter2.
Share::FuncData BinaryCall(const System::SharedBytes& buffer, std::int32_t index,
                           std::int32_t count);
// A call that could not be decoded.
Share::FuncData FailedCall();

}  // namespace Net::Adapter::detail
