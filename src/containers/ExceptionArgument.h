// Argument names the containers put into null-argument and out-of-range
// failures (ThrowHelper::GetArgumentName gives the bare name).
// Plain enumeration: usable from any thread.
#pragma once

#include <cstdint>

namespace Net::System {

enum class ExceptionArgument : std::int32_t {
  obj,
  dictionary,
  dictionaryCreationThreshold,
  array,
  info,
  key,
  collection,
  list,
  match,
  converter,
  queue,
  stack,
  capacity,
  index,
  startIndex,
  value,
  count,
  arrayIndex,
  name,
  mode,
  item,
  options,
  view,
  sourceBytesToCopy,
};

}  // namespace Net::System
