// The map helpers of generated bindings: entry count, keys in the byte
// stream's encoding, values through their binding; repeated keys and hostile
// counts.
#include "serialization/DictionaryBind.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/runtime/Exceptions.h"
#include "serialization/BaseBind.h"
#include "serialization/MyDictionaryBind.h"
#include "serialization/NetVector3Bind.h"

namespace {

using Net::System::Segment;
using Bytes = std::vector<std::uint8_t>;

// Runs the writer over a fresh 256-byte segment and copies out the bytes before Position, so a
// body under test has to fit in 256 bytes.
template <typename F>
Bytes Written(F&& write) {
  Segment s(Net::System::MakeSharedBytes(256));
  write(s);
  return Bytes(s.Buffer->begin(), s.Buffer->begin() + s.Position);
}

// The 14 expected bytes split as count 01 02, key "b" 02 01 00 62, its vector 01 04 00 00 80 3F
// (mask for x, then the float 1), the empty key 00, and the zero vector's mask 00.
TEST(DictionaryBindTest, WritesCountKeysAndBoundValues) {
  Net::System::MyDictionary<std::string, Net::Vector3> map;
  map.Add("b", Net::Vector3(1, 0, 0));
  map.Add("", Net::Vector3());
  const Bytes bytes = Written([&](Segment& s) {
    Binding::MyDictionaryBind<std::string, Net::Vector3>().Write(map, s, Binding::NetVector3Bind());
  });
  // Entries in the map's slot order; the empty text key is the byte 0.
  EXPECT_EQ(bytes, (Bytes{0x01, 0x02, 0x02, 0x01, 0x00, 0x62, 0x01, 0x04, 0x00, 0x00, 0x80, 0x3F,
                          0x00, 0x00}));
  Segment s(Net::System::MakeSharedBytes(bytes));
  const auto back =
      Binding::MyDictionaryBind<std::string, Net::Vector3>().Read(s, Binding::NetVector3Bind());
  // The reader has to stop exactly at the end; a binding that read too little or too much would
  // shift whatever follows it in a real stream.
  EXPECT_EQ(s.Position, static_cast<std::int32_t>(bytes.size()));
  ASSERT_EQ(back.Count(), 2);
  EXPECT_EQ(back["b"].x, 1);
  EXPECT_TRUE(back.ContainsKey(""));
}

TEST(DictionaryBindTest, StandardMapRoundTrips) {
  // The keys cover a negative number, zero and a value wider than two bytes; the values cover an
  // empty string and a multi-byte character.
  std::unordered_map<std::int32_t, std::string> map{{-1, "minus"}, {0, ""}, {70000, "名"}};
  const Bytes bytes = Written([&](Segment& s) {
    Binding::DictionaryBind<std::int32_t, std::string>().Write(map, s,
                                                               Binding::BaseBind<std::string>());
  });
  Segment s(Net::System::MakeSharedBytes(bytes));
  using Bind = Binding::DictionaryBind<std::int32_t, std::string>;
  // The maps are compared as maps, not as bytes, because the iteration order of an unordered_map
  // is unspecified.
  EXPECT_EQ(Bind().Read(s, Binding::BaseBind<std::string>()), map);
  const Bytes empty = Written([](Segment& out) {
    Binding::DictionaryBind<std::int32_t, std::string>().Write({}, out,
                                                               Binding::BaseBind<std::string>());
  });
  // A count of zero is the single byte 00, and no entry follows it.
  EXPECT_EQ(empty, Bytes{0x00});
}

TEST(DictionaryBindTest, ReadsRefuseBadInput) {
  const Binding::BaseBind<std::uint8_t> bytes;
  const Binding::DictionaryBind<std::uint8_t, std::uint8_t> standard;
  const Binding::MyDictionaryBind<std::uint8_t, std::uint8_t> framework;
  struct Case {
    const char* label;
    Bytes input;
    std::string standardFailure;  // empty: reads as an empty map
    std::string frameworkFailure;
  };
  // In the negative case the four FF bytes are -1, which reads like zero. In the repeated case the
  // count is 2 and both entries use key 7, with values 1 and 2; the two map kinds raise different
  // texts for it.
  const Case cases[] = {
      {"zero count", {0x00}, "", ""},
      {"negative count", {0x04, 0xFF, 0xFF, 0xFF, 0xFF}, "", ""},
      {"repeated key",
       {0x01, 0x02, 0x07, 0x01, 0x07, 0x02},
       "An item with the same key has already been added. Key: 7",
       "已经有7键存在!, 添加失败!"},
      // A count of 2^31 - 1 with one byte behind it.
      {"count past the input",
       {0x04, 0xFF, 0xFF, 0xFF, 0x7F, 0x01},
       "Index was outside the bounds of the array.",
       "Index was outside the bounds of the array."},
      {"entry cut short",
       {0x01, 0x01, 0x07},
       "Index was outside the bounds of the array.",
       "Index was outside the bounds of the array."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Turns a read into text: the exception's message, or an empty string after a read that
    // returned no entries. Each call builds its own segment, so the second map kind starts again
    // at the first byte.
    auto failure = [&](auto&& read) {
      Segment s(Net::System::MakeSharedBytes(c.input));
      try {
        EXPECT_EQ(read(s), 0u);
        return std::string();
      } catch (const Net::Rt::Exception& e) {
        return std::string(e.what());
      }
    };
    EXPECT_EQ(failure([&](Segment& s) { return standard.Read(s, bytes).size(); }),
              c.standardFailure);
    EXPECT_EQ(failure([&](Segment& s) {
                return static_cast<std::size_t>(framework.Read(s, bytes).Count());
              }),
              c.frameworkFailure);
  }
}

}  // namespace
