// The result that an HttpRoutine hands to its callback: whether the request
// failed after all its attempts, the body as text on success (the error
// text on failure) and the body's bytes. One object per routine, reused for
// each of its requests. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

class HttpCallBackArgs {
 public:
  bool HasError = false;
  std::string Value;
  std::vector<std::uint8_t> Data;
};

// The result as JSON ("HasError", "Value", "Data" with the bytes in Base64,
// the form the launcher's log shows when bodies may be logged).
void to_json(nlohmann::ordered_json& json, const HttpCallBackArgs& args);
