// JSON writing and reading with the launcher's fixed settings, over
// nlohmann-json's ordered form (members keep their order). A type is
// written and read through its `to_json` and `from_json` functions (the
// library's customisation points).
//
// ToJson indents by two spaces, writes dates (Rt::DateTime) as
// "yyyy-MM-dd HH:mm:ss" and leaves out members named in the list.
// Reading failures (text that is not JSON, or JSON of another shape) throw
// SerializationException. Stateless; any thread.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "launcher/JsonPropertyContractResolver.h"
#include "platform/runtime/DateTime.h"
#include "platform/runtime/Exceptions.h"

class JsonHelper {
 public:
  using Json = nlohmann::ordered_json;
  static constexpr const char* kDateFormat = "yyyy-MM-dd HH:mm:ss";

  template <typename T>
  static std::string ToJson(const T& value, const std::vector<std::string>& exclude = {}) {
    Json json = value;
    JsonPropertyContractResolver(exclude).Apply(json);
    return Dump(json);
  }

  // The text read into a T; an empty text (none), blank text or JSON null
  // gives T's default.
  template <typename T>
  static T ToObject(std::string_view text) {
    const Json json = Parse(text);
    if (json.is_null()) return T{};
    try {
      return json.template get<T>();
    } catch (const nlohmann::json::exception& e) {
      throw Net::Rt::SerializationException(e.what());
    }
  }

  template <typename T>
  static std::vector<T> ToList(std::string_view text) {
    return ToObject<std::vector<T>>(text);
  }

  // A data table: an array of rows, each an object of named column values
  // (text, number, bool or null). Null for an empty text; throws
  // SerializationException for any other shape.
  static Json ToTable(std::string_view text);

  // Steps from the root into the member of each non-empty name in order;
  // the token reached as text: a plain value without quotes (true as
  // "True", null as the empty text), an object or array as indented JSON.
  // A missing member throws KeyNotFoundException; stepping into a value
  // that is not an object throws InvalidOperationException.
  static std::string JsonCutApart(std::string_view text, const std::vector<std::string>& names);
  template <typename T>
  static T JsonCutApart(std::string_view text, const std::vector<std::string>& names) {
    return ToObject<T>(JsonCutApart(text, names));
  }

  // Indented (two spaces) JSON text; invalid UTF-8 in strings becomes U+FFFD.
  static std::string Dump(const Json& json);
  // A date written as kDateFormat; SerializationException for other text.
  static Net::Rt::DateTime ParseDate(std::string_view text);
  // Null for empty or blank text; SerializationException for text that is
  // not JSON.
  static Json Parse(std::string_view text);
};

// Dates in JSON: "yyyy-MM-dd HH:mm:ss" both ways.
template <>
struct nlohmann::adl_serializer<Net::Rt::DateTime> {
  template <typename BasicJson>
  static void to_json(BasicJson& j, const Net::Rt::DateTime& date) {
    j = date.ToString(JsonHelper::kDateFormat);
  }
  template <typename BasicJson>
  static void from_json(const BasicJson& j, Net::Rt::DateTime& date) {
    date = JsonHelper::ParseDate(j.template get<std::string>());
  }
};
