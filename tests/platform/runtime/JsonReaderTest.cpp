/*
 * Compares JsonReader with the nlohmann parser it stands in front of: the same documents, and the
 * same error text for malformed input. Then it lowers the input limits and checks that depth,
 * entry count and text length each stop a parse with their own message. Passing false as the
 * second argument turns both kinds of failure into a discarded value.
 */
#include "platform/runtime/JsonReader.h"

#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "platform/runtime/Exceptions.h"
#include "platform/runtime/InputLimits.h"

namespace {

using Net::Rt::InputLimits;
using Ordered = nlohmann::ordered_json;
using Plain = nlohmann::json;

TEST(JsonReaderTest, DocumentsAndErrorsAreThoseOfTheParser) {
  const char* valid[] = {
      R"({"b":1,"a":[true,null,-2,3.5,18446744073709551615,"x"],"c":{}})",
      R"({"k":1,"k":2,"j":[[],[[]]]})",  // a repeated key keeps its place, last value wins
      R"("text")",
      " [ ] ",
  };
  for (const char* text : valid) {
    SCOPED_TRACE(text);
    // Comparing the dumped text makes the order of keys count as well as their values.
    EXPECT_EQ(Net::Rt::JsonReader<Ordered>::Parse(text).dump(), Ordered::parse(text).dump());
    EXPECT_EQ(Net::Rt::JsonReader<Plain>::Parse(text), Plain::parse(text));
  }
  const char* malformed[] = {"", "{", R"({"a":})", "[1,]", "1 2", R"("\ud800")"};
  for (const char* text : malformed) {
    SCOPED_TRACE(text);
    // The expected message is taken from the library at run time, so the test does not depend on
    // its wording.
    std::string expected;
    try {
      [[maybe_unused]] const auto doc = Ordered::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
      expected = e.what();
    }
    // Stops the test if the library accepts a row, as there would then be no message to compare.
    ASSERT_FALSE(expected.empty());
    try {
      [[maybe_unused]] const auto doc = Net::Rt::JsonReader<Ordered>::Parse(text);
      // Reached only if no exception came, which would otherwise go unnoticed.
      ADD_FAILURE() << "parsed";
    } catch (const nlohmann::json::parse_error& e) {
      EXPECT_EQ(e.what(), expected);
    }
    EXPECT_TRUE(Net::Rt::JsonReader<Ordered>::Parse(text, false).is_discarded());
  }
}

TEST(JsonReaderTest, LimitsStopTheParse) {
  // Depth counts arrays and objects together: an object holding an array is 2 levels and passes,
  // while one more array inside makes 3. The text limit covers keys as well as string values, so
  // abcd passes and abcde fails in either place.
  InputLimits limits;
  limits.MaxDepth = 2;
  limits.MaxElements = 3;
  limits.MaxTextBytes = 4;
  const InputLimits::Scope lowered(limits);
  const struct {
    const char* text;
    const char* failure;  // null: within the limits
  } cases[] = {
      {R"({"a":[1,2,3]})", nullptr},
      {R"({"a":[[1]]})", "JSON nested deeper than 2 levels."},
      {"[1,2,3,4]", "JSON array or object with more than 3 entries."},
      {R"({"a":1,"a":2,"b":3,"c":4,"a":5})", nullptr},  // a repeated key is no new entry
      {R"({"a":1,"b":2,"c":3,"d":4})", "JSON array or object with more than 3 entries."},
      {R"(["abcd"])", nullptr},
      {R"(["abcde"])", "JSON text longer than 4 bytes."},
      {R"({"abcde":1})", "JSON text longer than 4 bytes."},
      // Malformed after the limit: the limit is what stops it.
      {"[[[", "JSON nested deeper than 2 levels."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    if (c.failure == nullptr) {
      // The row with a thrice repeated key has five members but three distinct keys, which just
      // fits the entry limit.
      EXPECT_EQ(Net::Rt::JsonReader<Ordered>::Parse(c.text), Ordered::parse(c.text));
      continue;
    }
    try {
      [[maybe_unused]] const auto doc = Net::Rt::JsonReader<Ordered>::Parse(c.text);
      ADD_FAILURE() << "parsed past a limit";
    } catch (const Net::Rt::SerializationException& e) {
      // The limits raise the runtime's own exception and not a parse error, so callers can tell
      // the two apart.
      EXPECT_STREQ(e.what(), c.failure);
    }
    EXPECT_TRUE(Net::Rt::JsonReader<Plain>::Parse(c.text, false).is_discarded());
  }
}

}  // namespace
