// JsonReader<Json>: JSON text from outside (tables, version and settings
// files, the resource server's answers) parsed into a document of type Json
// (nlohmann::json or nlohmann::ordered_json) under InputLimits: nesting past
// MaxDepth, an array or object with more than MaxElements entries, or a
// string or key longer than MaxTextBytes stops the parse before the document
// grows further. Otherwise the document, and every parse error, are exactly
// those of Json::parse.
//
// Stateless; any thread. The limits are one snapshot per parse.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/InputLimits.h"

namespace Net::Rt {

template <typename Json>
class JsonReader {
 public:
  // Json::parse(text) with the limits. A limit passed throws
  // SerializationException (the kind the readers turn parse errors into);
  // a parse error throws as Json::parse does. Without exceptions both give
  // a discarded value instead.
  [[nodiscard]] static Json Parse(std::string_view text, bool allowExceptions = true) {
    Builder builder(InputLimits::Current(), allowExceptions);
    Json::sax_parse(text.begin(), text.end(), &builder);
    if (!builder.failure.empty()) {
      if (allowExceptions) throw SerializationException(builder.failure);
      return Json(Json::value_t::discarded);
    }
    if (builder.errored) return Json(Json::value_t::discarded);
    return std::move(builder.root);
  }

 private:
  // Builds the document as Json::parse does, counting as it goes.
  class Builder {
   public:
    using Integer = typename Json::number_integer_t;
    using Unsigned = typename Json::number_unsigned_t;
    using Float = typename Json::number_float_t;
    using String = typename Json::string_t;
    using Binary = typename Json::binary_t;

    Builder(const InputLimits& limits, bool allowExceptions)
        : limits_(limits), allowExceptions_(allowExceptions) {}

    bool null() { return Value(Json(nullptr)); }
    bool boolean(bool value) { return Value(Json(value)); }
    bool number_integer(Integer value) { return Value(Json(value)); }
    bool number_unsigned(Unsigned value) { return Value(Json(value)); }
    bool number_float(Float value, const String&) { return Value(Json(value)); }
    bool string(String& value) { return Text(value.size()) && Value(Json(std::move(value))); }
    bool binary(Binary& value) { return Value(Json::binary(std::move(value))); }
    bool start_object(std::size_t) { return Open(Json::value_t::object); }
    bool start_array(std::size_t) { return Open(Json::value_t::array); }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }
    bool key(String& name) {
      if (!Text(name.size())) return false;
      Json& parent = *open_.back();
      const std::size_t held = parent.size();
      member_ = &parent[std::move(name)];
      // A repeated key takes its first place again: only new ones count.
      return parent.size() == held || Room(held);
    }
    template <typename Exception>
    bool parse_error(std::size_t, const std::string&, const Exception& error) {
      errored = true;
      if (allowExceptions_) throw error;
      return false;
    }

    Json root;
    std::string failure;
    bool errored = false;

   private:
    bool Fail(std::string text) {
      failure = std::move(text);
      return false;
    }
    bool Text(std::size_t bytes) {
      if (static_cast<std::uint64_t>(bytes) <= static_cast<std::uint64_t>(limits_.MaxTextBytes))
        return true;
      return Fail(FormatNoThrow("JSON text longer than {0} bytes.", limits_.MaxTextBytes));
    }
    // Whether a container holding `held` entries may take one more.
    bool Room(std::size_t held) {
      if (static_cast<std::uint64_t>(held) < static_cast<std::uint64_t>(limits_.MaxElements))
        return true;
      return Fail(
          FormatNoThrow("JSON array or object with more than {0} entries.", limits_.MaxElements));
    }
    bool Value(Json value) { return Put(std::move(value)) != nullptr; }
    // Where the next value goes: the root, the array's end or the member
    // named by the last key.
    Json* Put(Json value) {
      if (open_.empty()) {
        root = std::move(value);
        return &root;
      }
      Json& parent = *open_.back();
      if (parent.is_array()) {
        if (!Room(parent.size())) return nullptr;
        parent.push_back(std::move(value));
        return &parent.back();
      }
      *member_ = std::move(value);
      return member_;
    }
    bool Open(typename Json::value_t kind) {
      if (open_.size() >= static_cast<std::size_t>(limits_.MaxDepth))
        return Fail(FormatNoThrow("JSON nested deeper than {0} levels.", limits_.MaxDepth));
      Json* value = Put(Json(kind));
      if (value == nullptr) return false;
      open_.push_back(value);
      return true;
    }
    bool Close() {
      open_.pop_back();
      return true;
    }

    InputLimits limits_;
    bool allowExceptions_;
    std::vector<Json*> open_;
    Json* member_ = nullptr;
  };
};

}  // namespace Net::Rt
