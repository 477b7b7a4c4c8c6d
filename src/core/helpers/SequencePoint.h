// Where a remote-call method is written in the game's source: the file and
// the first line, as "sourceCodeTextPoint.json" records them. Read through
// ScriptHelper for the client's call log. A plain value; any thread.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include <nlohmann/json_fwd.hpp>

namespace Net::Helper {

struct SequencePoint {
  std::string FilePath;
  std::int32_t StartLine = 0;

  SequencePoint() = default;
  SequencePoint(std::string filePath, std::int32_t startLine)
      : FilePath(std::move(filePath)), StartLine(startLine) {}

  bool operator==(const SequencePoint&) const = default;
};

// JSON form {"FilePath": text, "StartLine": integer}. Reading leaves a
// missing or null member at its default and ignores other members; a member
// of the wrong kind (StartLine not a 32-bit integer) is a
// SerializationException.
void to_json(nlohmann::json& json, const SequencePoint& point);
void to_json(nlohmann::ordered_json& json, const SequencePoint& point);
void from_json(const nlohmann::json& json, SequencePoint& point);
void from_json(const nlohmann::ordered_json& json, SequencePoint& point);

}  // namespace Net::Helper
