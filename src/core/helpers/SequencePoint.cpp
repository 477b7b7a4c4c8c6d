#include "core/helpers/SequencePoint.h"

#include <limits>

#include <nlohmann/json.hpp>

#include "platform/runtime/Exceptions.h"

namespace Net::Helper {
namespace {

template <typename Json>
void Write(Json& json, const SequencePoint& point) {
  json = Json::object();
  json["FilePath"] = point.FilePath;
  json["StartLine"] = point.StartLine;
}

template <typename Json>
void Read(const Json& json, SequencePoint& point) {
  point = SequencePoint();
  if (json.is_null()) return;
  if (!json.is_object()) throw Rt::SerializationException("A sequence point is a JSON object.");
  if (auto it = json.find("FilePath"); it != json.end() && !it->is_null()) {
    if (!it->is_string()) throw Rt::SerializationException("FilePath is not a text.");
    point.FilePath = it->template get<std::string>();
  }
  if (auto it = json.find("StartLine"); it != json.end() && !it->is_null()) {
    // Checked here: nlohmann would cast a float or a wide integer unchecked.
    constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
    constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
    bool fits = false;
    if (it->is_number_unsigned())
      fits = it->template get<std::uint64_t>() <= static_cast<std::uint64_t>(kMax);
    else if (it->is_number_integer())
      fits = it->template get<std::int64_t>() >= kMin && it->template get<std::int64_t>() <= kMax;
    if (!fits) throw Rt::SerializationException("StartLine is not a 32-bit integer.");
    point.StartLine = it->template get<std::int32_t>();
  }
}

}  // namespace

void to_json(nlohmann::json& json, const SequencePoint& point) { Write(json, point); }
void to_json(nlohmann::ordered_json& json, const SequencePoint& point) { Write(json, point); }
void from_json(const nlohmann::json& json, SequencePoint& point) { Read(json, point); }
void from_json(const nlohmann::ordered_json& json, SequencePoint& point) { Read(json, point); }

}  // namespace Net::Helper
