/*
 * Converts boxed values to JSON and back by walking their type descriptors. Both directions test
 * for an enumeration, a primitive, a collection and then an object with members, and call
 * themselves for elements, map values and members. BaseToJson and BaseFromJson handle the
 * primitive leaves and must stay in step, since one reads the forms the other writes. A depth
 * guard in each recursive call bounds the nesting.
 */
#include "network/share/internal/ObjectJson.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "platform/runtime/DateTime.h"
#include "platform/runtime/Decimal.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/InputLimits.h"
#include "platform/runtime/TypeCodeDispatch.h"
#include "platform/runtime/Utf.h"

namespace Net::Share::detail {

using Json = nlohmann::ordered_json;

namespace {

constexpr const char* kDepthMessage = "JSON nesting too deep";
constexpr const char* kDateFormat = "yyyy-MM-ddTHH:mm:ss";

[[noreturn]] void Fail(const std::string& what) { throw Rt::SerializationException(what); }

template <typename E>
Json BaseToJson(const E& v) {
  if constexpr (std::is_same_v<E, char16_t>) {
    return Rt::Utf16ToUtf8(std::u16string(1, v));
  } else if constexpr (std::is_floating_point_v<E>) {
    // JSON has no literal for these values and the library would write null, which reads back as
    // an empty object. They go as text, and BaseFromJson accepts the same three spellings.
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    return v;
  } else if constexpr (std::is_same_v<E, Rt::Decimal>) {
    // Decimals travel as doubles in both directions, so only about 15 to 17 significant digits
    // survive.
    return v.ToDouble();
  } else if constexpr (std::is_same_v<E, Rt::DateTime>) {
    // The format stops at whole seconds, and the sscanf pattern in BaseFromJson has to match it.
    return v.ToString(kDateFormat);
  } else {
    return v;
  }
}

template <typename E>
E BaseFromJson(const Json& json) {
  if constexpr (std::is_same_v<E, char16_t>) {
    const std::u16string text = Rt::Utf8ToUtf16(json.get<std::string>());
    // An empty string fails here, and so does a character outside the basic plane, such as an
    // emoji, which takes two UTF-16 units.
    if (text.size() != 1) Fail("a character must be one UTF-16 unit");
    return text[0];
  } else if constexpr (std::is_floating_point_v<E>) {
    if (json.is_string()) {
      const std::string text = json.get<std::string>();
      if (text == "NaN") return std::numeric_limits<E>::quiet_NaN();
      if (text == "Infinity") return std::numeric_limits<E>::infinity();
      if (text == "-Infinity") return -std::numeric_limits<E>::infinity();
      Fail("not a number: " + text);
    }
    return json.get<E>();
  } else if constexpr (std::is_same_v<E, Rt::Decimal>) {
    return Rt::Decimal::FromDouble(json.get<double>());
  } else if constexpr (std::is_same_v<E, Rt::DateTime>) {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    const std::string text = json.get<std::string>();
    // All six numbers must be read: "2024-05-01" gives three and fails. Text after the seconds is
    // not looked at, so "2024-05-01T10:20:30.5" reads as 10:20:30.
    if (std::sscanf(text.c_str(), "%d-%d-%dT%d:%d:%d", &y, &mo, &d, &h, &mi, &s) != 6)
      Fail("not a date: " + text);
    return Rt::DateTime::Create(y, mo, d, h, mi, s);
  } else if constexpr (std::is_same_v<E, bool> || std::is_same_v<E, std::string>) {
    return json.get<E>();
  } else {
    // Without this test the library would convert a fraction silently, turning 3.7 into 3.
    if (!json.is_number_integer()) Fail("not an integer");
    return json.get<E>();
  }
}

// Uses the descriptor's element type if it has one, else the first generic argument. With neither
// the result is null, and ObjectFromJson then yields an empty object for each element.
const Rt::Type* ElementOf(const Rt::Type* type) {
  if (type->ElementType()) return type->ElementType();
  const auto& args = type->GenericArguments();
  return args.empty() ? nullptr : args[0];
}

}  // namespace

Json ObjectToJson(const Rt::Object& value) {
  if (value.IsNull()) return nullptr;
  // Objects that refer back to themselves would otherwise recurse until the stack ran out.
  Rt::DepthGuard depth(kDepthMessage);
  const Rt::Type* type = value.Type();
  if (type->IsEnum()) return type->EnumToInt64(value);
  if (type->IsPrimitive()) {
    // Turns the run-time type code into the compile-time type E, so that the value's address can
    // be read as an E. A code without a value type arrives as void and gives null.
    return Rt::WithTypeCode(type->Code(), [&]<typename E>() -> Json {
      if constexpr (std::is_void_v<E>)
        return nullptr;
      else
        return BaseToJson(*static_cast<const E*>(value.Address()));
    });
  }
  if (const Rt::Type::CollectionOps* ops = type->Collection()) {
    if (type->Kind() == Rt::TypeKind::Map) {
      Json out = Json::object();
      ops->ForEachPair(value.Address(), [&](const Rt::Object& k, const Rt::Object& v) {
        // Keys are written as text, so if two keys have the same text the later entry replaces the
        // earlier one.
        out[k.ToString()] = ObjectToJson(v);
      });
      return out;
    }
    Json out = Json::array();
    ops->ForEach(value.Address(), [&](const Rt::Object& e) { out.push_back(ObjectToJson(e)); });
    return out;
  }
  Json out = Json::object();
  for (const Rt::Member& member : type->Members()) {
    // Writing needs a readable member and reading back needs a writable one, so a read-only member
    // appears in the JSON but is skipped by ObjectFromJson.
    if (!member.IsPublic() || !member.CanRead()) continue;
    out[member.Name()] = ObjectToJson(member.Get(value.Address()));
  }
  return out;
}

Rt::Object ObjectFromJson(const Json& json, const Rt::Type* type) {
  if (type == nullptr || json.is_null()) return Rt::Object();
  Rt::DepthGuard depth(kDepthMessage);
  // The library's own exceptions, such as a wrong kind or a key that does not parse, are rethrown
  // below as SerializationException. Those thrown by Fail are not JSON exceptions and pass
  // straight through.
  try {
    if (type->IsEnum()) return type->EnumFromInt64(json.get<std::int64_t>());
    if (type->IsPrimitive()) {
      return Rt::WithTypeCode(type->Code(), [&]<typename E>() -> Rt::Object {
        if constexpr (std::is_void_v<E>)
          return Rt::Object();
        else
          return Rt::Object(BaseFromJson<E>(json));
      });
    }
    if (const Rt::Type::CollectionOps* ops = type->Collection()) {
      if (type->Kind() == Rt::TypeKind::Map) {
        if (!json.is_object()) Fail("a map must be a JSON object");
        const auto& args = type->GenericArguments();
        // Both arguments are indexed in the loop below, so the count is checked first.
        if (args.size() != 2) Fail("a map needs two generic arguments");
        Rt::Object out = ops->Create(0);
        for (const auto& [key, item] : json.items()) {
          // JSON keys are always text. A string key is taken as it is; for other key types the
          // text is parsed as JSON, so "12" becomes the number 12 before it is converted to the
          // key type.
          const Json keyJson =
              args[0]->Code() == Rt::TypeCode::String ? Json(key) : Json::parse(key);
          ops->AddPair(out.Address(), ObjectFromJson(keyJson, args[0]),
                       ObjectFromJson(item, args[1]));
        }
        return out;
      }
      if (!json.is_array()) Fail("a collection must be a JSON array");
      const Rt::InputLimits limits = Rt::InputLimits::Current();
      // The limit is checked before Create is given the size and before any element is converted.
      if (static_cast<std::int64_t>(json.size()) > limits.MaxElements) Fail("too many elements");
      const Rt::Type* element = ElementOf(type);
      // Indexable collections are created at full length and filled by position; the others start
      // empty and grow through Add.
      if (ops->Indexable) {
        Rt::Object out = ops->Create(static_cast<int>(json.size()));
        for (std::size_t i = 0; i < json.size(); ++i)
          ops->Set(out.Address(), static_cast<int>(i), ObjectFromJson(json[i], element));
        return out;
      }
      Rt::Object out = ops->Create(0);
      for (const Json& item : json) ops->Add(out.Address(), ObjectFromJson(item, element));
      return out;
    }
    if (!json.is_object()) Fail("an object of " + type->FullName() + " must be a JSON object");
    Rt::Object out = type->CreateInstance();
    for (const Rt::Member& member : type->Members()) {
      if (!member.IsPublic() || !member.CanWrite()) continue;
      const auto found = json.find(member.Name());
      // A member absent from the JSON keeps the value CreateInstance gave it.
      if (found == json.end()) continue;
      member.SetValue(out, ObjectFromJson(*found, member.MemberType()));
    }
    return out;
  } catch (const nlohmann::json::exception& e) {
    Fail(e.what());
  }
}

}  // namespace Net::Share::detail
