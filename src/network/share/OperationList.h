// One frame's batch of scene operations. `operations` may be absent (null),
// which the binding format tells apart from an empty array; like every array
// of a record it is shared by copies (the SharedBytes convention). A value
// record whose default is frame 0 and no array. Any thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "network/share/Operation.h"
#include "platform/runtime/TypeBuilder.h"

namespace Net::Share {

struct OperationList {
  std::uint32_t frame = 0;
  std::shared_ptr<std::vector<Operation>> operations;

  OperationList() = default;
  explicit OperationList(std::uint32_t frame_) : frame(frame_) {}
  explicit OperationList(std::vector<Operation> opts)
      : operations(std::make_shared<std::vector<Operation>>(std::move(opts))) {}
  OperationList(std::uint32_t frame_, std::vector<Operation> opts)
      : frame(frame_), operations(std::make_shared<std::vector<Operation>>(std::move(opts))) {}

  bool operator==(const OperationList&) const = default;

  // "frame:{0} - opers:{1}": the frame and the array's type name (empty when
  // there is no array). Never fails.
  std::string ToString() const;
};

}  // namespace Net::Share

NET_TYPE(Net::Share::OperationList, "Net.Share.OperationList") {
  using Net::Share::OperationList;
  b.Field("frame", &OperationList::frame).Field("operations", &OperationList::operations);
}
