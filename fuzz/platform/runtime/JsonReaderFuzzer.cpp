// Arbitrary text through the bounded JSON reader, against the parser it
// wraps: the first byte picks the defaults or small limits. Whatever the
// parser accepts within the limits reads back as the same document; what it
// refuses, or what passes a limit, is refused, in both error modes.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/runtime/Exceptions.h"
#include "platform/runtime/InputLimits.h"
#include "platform/runtime/JsonReader.h"

namespace {

using Json = nlohmann::ordered_json;

// The parser's own events tell whether the text passes a limit; a repeated
// key's earlier value still counts, as it is read before it is replaced.
bool PassesALimit(std::string_view text, const Net::Rt::InputLimits& limits) {
  const auto most = [](std::int64_t limit) { return static_cast<std::uint64_t>(limit); };
  bool passes = false;
  const Json::parser_callback_t watch = [&](int depth, Json::parse_event_t event, Json& parsed) {
    using E = Json::parse_event_t;
    if ((event == E::object_start || event == E::array_start) && depth >= limits.MaxDepth)
      passes = true;
    if ((event == E::key || event == E::value) && parsed.is_string() &&
        parsed.get_ref<const std::string&>().size() > most(limits.MaxTextBytes))
      passes = true;
    if ((event == E::object_end || event == E::array_end) &&
        parsed.size() > most(limits.MaxElements))
      passes = true;
    return true;
  };
  [[maybe_unused]] const Json document = Json::parse(text, watch, false);
  return passes;
}

std::string Text(const Json& value) {
  return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t pick = data[0];
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  Net::Rt::InputLimits limits;
  if (pick & 1) {
    limits.MaxDepth = (pick >> 1) & 7;
    limits.MaxElements = (pick >> 4) & 7;
    limits.MaxTextBytes = pick >> 5;
  }
  const Net::Rt::InputLimits::Scope scope(limits);
  const Json expected = Json::parse(text, nullptr, false);
  const bool refused = expected.is_discarded() || PassesALimit(text, limits);
  const Json got = Net::Rt::JsonReader<Json>::Parse(text, false);
  if (got.is_discarded() != refused) __builtin_trap();
  if (!refused && Text(got) != Text(expected)) __builtin_trap();
  bool threw = false;
  try {
    const Json again = Net::Rt::JsonReader<Json>::Parse(text);
    if (Text(again) != Text(got)) __builtin_trap();
  } catch (const nlohmann::json::exception&) {
    threw = true;
  } catch (const Net::Rt::SerializationException&) {
    threw = true;
  }
  if (threw != refused) __builtin_trap();
  return 0;
}
