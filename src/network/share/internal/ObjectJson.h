// JSON over the type descriptors, for the text messages: a boxed value is
// written by its run-time type (base kinds, enumerations as numbers, text,
// arrays, lists, sets, maps as objects keyed by the key's text, structures
// and classes as objects of their readable members in order), and read back
// as a given type (members matched by name, unknown members ignored).
// Nesting is bounded by InputLimits. Failures throw SerializationException.
// Stateless; any thread.
#pragma once

#include <nlohmann/json.hpp>

#include "platform/runtime/Object.h"
#include "platform/runtime/Type.h"

namespace Net::Share::detail {

nlohmann::ordered_json ObjectToJson(const Rt::Object& value);
Rt::Object ObjectFromJson(const nlohmann::ordered_json& json, const Rt::Type* type);

}  // namespace Net::Share::detail
