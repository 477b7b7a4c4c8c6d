#include "launcher/JsonHelper.h"

#include <cstdio>

#include "platform/runtime/Format.h"
#include "platform/runtime/JsonReader.h"

namespace {

bool IsBlank(std::string_view text) {
  for (char c : text)
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n') return false;
  return true;
}

bool IsScalar(const JsonHelper::Json& v) {
  return v.is_null() || v.is_string() || v.is_number() || v.is_boolean();
}

}  // namespace

std::string JsonHelper::Dump(const Json& json) {
  return json.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

JsonHelper::Json JsonHelper::Parse(std::string_view text) {
  if (IsBlank(text)) return nullptr;
  try {
    return Net::Rt::JsonReader<Json>::Parse(text);
  } catch (const nlohmann::json::exception& e) {
    throw Net::Rt::SerializationException(e.what());
  }
}

JsonHelper::Json JsonHelper::ToTable(std::string_view text) {
  Json json = Parse(text);
  if (json.is_null()) return json;
  if (!json.is_array()) throw Net::Rt::SerializationException("a data table is an array of rows");
  for (const Json& row : json) {
    if (!row.is_object()) throw Net::Rt::SerializationException("a table row is an object");
    for (const auto& [column, value] : row.items())
      if (!IsScalar(value))
        throw Net::Rt::SerializationException(
            Net::Rt::Format("column {0} holds a value that is not plain", column));
  }
  return json;
}

std::string JsonHelper::JsonCutApart(std::string_view text, const std::vector<std::string>& names) {
  const Json root = Parse(text);
  const Json* token = &root;
  for (const std::string& name : names) {
    if (name.empty()) continue;
    if (!token->is_object())
      throw Net::Rt::InvalidOperationException(
          Net::Rt::Format("cannot step into member {0} of a value that is not an object", name));
    auto it = token->find(name);
    if (it == token->end())
      throw Net::Rt::KeyNotFoundException(Net::Rt::Format("no member {0}", name));
    token = &*it;
  }
  switch (token->type()) {
    case Json::value_t::null:
      return {};
    case Json::value_t::string:
      return token->get<std::string>();
    case Json::value_t::boolean:
      return token->get<bool>() ? "True" : "False";
    case Json::value_t::number_integer:
      return std::to_string(token->get<std::int64_t>());
    case Json::value_t::number_unsigned:
      return std::to_string(token->get<std::uint64_t>());
    case Json::value_t::number_float:
      return Net::Rt::ToText(token->get<double>());
    default:
      return Dump(*token);
  }
}

Net::Rt::DateTime JsonHelper::ParseDate(std::string_view text) {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, used = 0;
  const std::string copy(text);
  if (copy.size() != 19 ||
      std::sscanf(copy.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%n", &year, &month, &day, &hour, &minute,
                  &second, &used) != 6 ||
      used != 19)
    throw Net::Rt::SerializationException(Net::Rt::Format("not a date: {0}", copy));
  try {
    return Net::Rt::DateTime::Create(year, month, day, hour, minute, second);
  } catch (const Net::Rt::ArgumentOutOfRangeException&) {
    throw Net::Rt::SerializationException(Net::Rt::Format("not a date: {0}", copy));
  }
}
