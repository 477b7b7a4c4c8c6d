/*
 * Checks codecs that turn a call, with its name or hash and its arguments, into bytes and back.
 * NetConvert tags an argument with its type's name, the others with a number from a table.
 * Expected frames are put together by hand with Concat and Record, so a change of format shows
 * even when writer and reader still agree with each other. The failure tests hold an ErrorLines to
 * see what is logged, and check how many arguments survive and whether the error flag is set.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/log/NDebug.h"
#include "core/stream/BufferPool.h"
#include "network/share/RPCModel.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/InputLimits.h"
#include "platform/runtime/TypeBuilder.h"
#include "serialization/NetConvert.h"
#include "serialization/NetConvertBinary.h"
#include "serialization/NetConvertFast.h"
#include "serialization/NetConvertFast2.h"

namespace Calls {
enum class Mode : std::int32_t { A = 1 };
struct Broken {
  std::vector<Mode> modes;  // the byte stream has no writer for enum arrays
};
struct Late {
  int v = 0;
};
}  // namespace Calls
NET_TYPE(Calls::Mode, "Calls.Mode") {}
NET_TYPE(Calls::Broken, "Calls.Broken") { b.Class().Field("modes", &Calls::Broken::modes); }
// This makes Late known by name, which is enough for NetConvert. The codecs that number their
// types have tables of their own and refuse Late until it is added there.
NET_TYPE(Calls::Late, "Calls.Late") { b.Class().Field("v", &Calls::Late::v); }

namespace {

using namespace Net::Serialize;
using Net::Share::FuncData;
using Net::Share::RPCModel;
using Bytes = std::vector<std::uint8_t>;

Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// Builds a string as it stands in a frame: 0x02, the length with its low byte first, then the
// characters. Record("Move") gives 02 04 00 4D 6F 76 65. The high length byte is fixed at zero, so
// the text must stay below 256 bytes.
Bytes Record(const std::string& text) {
  Bytes out{0x02, static_cast<std::uint8_t>(text.size()), 0x00};
  out.insert(out.end(), text.begin(), text.end());
  return out;
}

// A hash of 0 counts as none: the frame then carries no hash, and the call reads back with hash 0.
RPCModel Call(std::string func, std::vector<Net::Rt::Object> pars, std::uint16_t hash = 0) {
  RPCModel model;
  model.func = std::move(func);
  model.methodHash = hash;
  model.pars = std::move(pars);
  return model;
}

Net::System::SharedBytes Shared(const Bytes& b) { return Net::System::MakeSharedBytes(b); }

// Collects error lines while alive.
struct ErrorLines {
  // The sink captures this, so the object must stay where it was built. The destructor has to
  // remove the sink, or a later error would be written to a dead vector.
  ErrorLines() { Net::Event::NDebug::AddLogErrorHandle(sink); }
  ~ErrorLines() { Net::Event::NDebug::RemoveLogErrorHandle(sink); }
  // Whether a line holds the text (lines carry the time and level first).
  bool Has(const std::string& text) const {
    for (const auto& l : lines)
      if (l.find(text) != std::string::npos) return true;
    return false;
  }
  std::vector<std::string> lines;
  Net::Event::NDebug::LogAction sink{[this](const std::string& l) { lines.push_back(l); }};
};

class CallCodecsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    NetConvertBinary::Init();
    NetConvertFast::Init();
  }
  // One value and one null, because the framings treat null differently: a type name, a number of
  // its own, or nothing at all.
  const RPCModel move = Call("Move", {Net::Rt::Object(5), Net::Rt::Object()});
  const Bytes name = Record("Move");
};

TEST_F(CallCodecsTest, MoveFramesByteForByte) {
  // The leading 0x01 announces a name. Each argument is a type name record and then its body, 42
  // bytes in all.
  const Bytes byName =
      Concat({{0x01}, name, Record("System.Int32"), {0x01, 0x01, 0x05}, Record("System.DBNull")});
  // A number is a byte count and then its bytes, so 01 01 is type 1, the integer, and 01 0F is
  // type 15, the null. The frame shrinks to 15 bytes.
  const Bytes byIndex = Concat({{0x01}, name, {0x01, 0x01}, {0x01, 0x01, 0x05}, {0x01, 0x0F}});
  EXPECT_EQ(NetConvert::Serialize(move), byName);
  EXPECT_EQ(NetConvertBinary::SerializeModel(move), byIndex);
  EXPECT_EQ(NetConvertFast::Serialize(move), byIndex);
  // The older framing has no leading byte and no mark for null, so the second argument is lost and
  // one comes back.
  const Bytes older = Concat({name, {0x01, 0x01}, {0x01, 0x01, 0x05}});
  EXPECT_EQ(NetConvertBinary::Serialize("Move", move.pars), older);
  // The numbers come from another table here, 0x12 for the integer and 0x2D for null, and the
  // integer's body is one byte shorter. The frame is therefore not interchangeable with byIndex.
  const Bytes byBinding = Concat({{0x01}, name, {0x01, 0x12}, {0x01, 0x05}, {0x01, 0x2D}});
  EXPECT_EQ(NetConvertFast2::SerializeModel(move), byBinding);
  Net::System::Segment bindingSegment(Shared(byBinding), 0, static_cast<int>(byBinding.size()),
                                      false);

  struct Case {
    const char* codec;
    FuncData call;
    std::size_t arguments;
  } cases[] = {
      {"name", NetConvert::Deserialize(byName), 2},
      {"index",
       NetConvertBinary::DeserializeModel(Shared(byIndex), 0, static_cast<int>(byIndex.size())), 2},
      {"hash", NetConvertFast::Deserialize(Shared(byIndex), 0, static_cast<int>(byIndex.size())),
       2},
      {"older", NetConvertBinary::Deserialize(Shared(older), 0, static_cast<int>(older.size())), 1},
      {"binding", NetConvertFast2::DeserializeModel(bindingSegment, false), 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.codec);
    EXPECT_EQ(c.call.name, "Move");
    EXPECT_EQ(c.call.hash, 0);
    EXPECT_FALSE(c.call.error);
    ASSERT_EQ(c.call.pars.size(), c.arguments);
    EXPECT_EQ(c.call.pars[0].As<int>(), 5);
    if (c.arguments == 2) {
      EXPECT_TRUE(c.call.pars[1].IsNull());
    }
  }
}

TEST_F(CallCodecsTest, HeaderCasesAndPrefix) {
  // Without a name the first byte is 0x02, and the hash follows as a count of 2 and the bytes 34
  // 12, low byte first.
  EXPECT_EQ(NetConvert::Serialize(Call("", {}, 0x1234)), (Bytes{0x02, 0x02, 0x34, 0x12}));
  // With no name, hash or arguments a single 0x00 is left, which must read back as an empty call
  // and not as an error.
  const Bytes empty = NetConvertBinary::SerializeModel(Call("", {}));
  EXPECT_EQ(empty, Bytes{0x00});
  const FuncData back = NetConvertBinary::DeserializeModel(Shared(empty), 0, 1);
  EXPECT_TRUE(back.name.empty());
  EXPECT_EQ(back.hash, 0);
  EXPECT_TRUE(back.pars.empty());
  EXPECT_FALSE(back.error);

  const Bytes prefix{0xAA, 0xBB};
  // The prefix is not part of the frame, so the reader must be told to start at 2 and take 42 of
  // the 44 bytes.
  const Bytes framed = NetConvert::Serialize(move, prefix);
  EXPECT_EQ(Bytes(framed.begin(), framed.begin() + 3), (Bytes{0xAA, 0xBB, 0x01}));
  const FuncData read = NetConvert::Deserialize(framed, 2, static_cast<int>(framed.size()) - 2);
  EXPECT_EQ(read.name, "Move");
  EXPECT_EQ(read.pars.size(), 2u);
}

TEST_F(CallCodecsTest, UnknownTagsInTheSecondArgument) {
  ErrorLines errors;
  const Bytes byName = Concat(
      {{0x01}, name, Record("System.Int32"), {0x01, 0x01, 0x05}, Record("Calls.Nowhere"), {0x00}});
  const FuncData named = NetConvert::Deserialize(byName);
  EXPECT_TRUE(named.error);
  EXPECT_EQ(named.pars.size(), 1u);

  // 02 00 20 is a two-byte number, 0x2000 or 8192, which the logged message repeats. Both readers
  // get the same bytes but report them differently.
  const Bytes byIndex =
      Concat({{0x01}, name, {0x01, 0x01}, {0x01, 0x01, 0x05}, {0x02, 0x00, 0x20}});
  const FuncData indexed =
      NetConvertBinary::DeserializeModel(Shared(byIndex), 0, static_cast<int>(byIndex.size()));
  EXPECT_FALSE(indexed.error);  // the reflection framing stops quietly
  EXPECT_EQ(indexed.pars.size(), 1u);
  const FuncData hashed =
      NetConvertFast::Deserialize(Shared(byIndex), 0, static_cast<int>(byIndex.size()));
  EXPECT_TRUE(hashed.error);
  EXPECT_EQ(hashed.pars.size(), 1u);
  EXPECT_TRUE(errors.Has(
      "找不到哈希代码类型:8192, 类型太复杂时需要使用 NetConvertOld.AddSerializeType(type) "
      "添加类型后再进行系列化!"));
}

TEST_F(CallCodecsTest, UnregisteredArgumentTypesPerWriter) {
  ErrorLines errors;
  const RPCModel late =
      Call("Hit", {Net::Rt::Object(7), Net::Rt::Object(std::make_shared<Calls::Late>())});
  // The reflection framing logs and keeps the frame up to the failing
  // argument, which still reads back.
  const Bytes partial = NetConvertBinary::SerializeModel(late);
  ASSERT_EQ(errors.lines.size(), 1u);
  EXPECT_TRUE(errors.Has("序列化:函数:Hit 参数:[7]["));
  EXPECT_NE(
      errors.lines[0].find("]方法出错 详细信息:System.Collections.Generic.KeyNotFoundException: "
                           "没有注册[Calls.Late]类"),
      std::string::npos);
  const FuncData back =
      NetConvertBinary::DeserializeModel(Shared(partial), 0, static_cast<int>(partial.size()));
  EXPECT_FALSE(back.error);
  ASSERT_EQ(back.pars.size(), 1u);
  EXPECT_EQ(back.pars[0].As<int>(), 7);

  // The hash framing fails to its caller.
  try {
    // FAIL is reached only when nothing is thrown. An exception of another type passes the catch
    // and is reported by gtest.
    NetConvertFast::Serialize(late);
    FAIL();
  } catch (const Net::Rt::IOException& e) {
    EXPECT_STREQ(
        e.what(),
        "参数类型:[Calls.Late]没有被注册! 请使用NetConvertFast.AddSerializeType<Calls.Late>()"
        "添加序列化类型! 双端都要添加");
  }
  // Names need no registration: the derived type travels by name.
  const FuncData named = NetConvert::Deserialize(NetConvert::Serialize(late));
  ASSERT_EQ(named.pars.size(), 2u);
  EXPECT_TRUE(named.pars[1].Is<Calls::Late>());
}

TEST_F(CallCodecsTest, FailingBodyLeavesAReadableFrame) {
  ErrorLines errors;
  Calls::Broken broken;
  broken.modes = {Calls::Mode::A};
  const RPCModel call =
      Call("Set", {Net::Rt::Object(std::make_shared<Calls::Broken>(broken)), Net::Rt::Object(9)});
  for (int codec = 0; codec < 2; ++codec) {
    SCOPED_TRACE(codec);
    errors.lines.clear();
    // NetConvertFast throws for a type that is not in its table, so without this line the failing
    // body would never be reached. NetConvert, codec 0, goes by name and needs no entry.
    if (codec == 1) NetConvertFast::AddSerializeType<Calls::Broken>();
    const Bytes frame = codec == 0 ? NetConvert::Serialize(call) : NetConvertFast::Serialize(call);
    ASSERT_EQ(errors.lines.size(), 1u);
    EXPECT_TRUE(errors.Has("序列化:"));
    const FuncData back =
        codec == 0 ? NetConvert::Deserialize(frame)
                   : NetConvertFast::Deserialize(Shared(frame), 0, static_cast<int>(frame.size()));
    EXPECT_FALSE(back.error);
    ASSERT_EQ(back.pars.size(), 2u);
    EXPECT_TRUE(back.pars[0].IsNull());  // the broken argument became the null marker
    // The 9 can be read only if no bytes of the half-written body are left in front of it.
    EXPECT_EQ(back.pars[1].As<int>(), 9);
  }
}

TEST_F(CallCodecsTest, BrokenFramesAreLoggedAndFlagged) {
  ErrorLines errors;
  // The last byte announces a four-byte integer and the frame ends there. The name was read before
  // that, so it is kept.
  const Bytes cut = Concat({{0x01}, name, Record("System.Int32"), {0x01, 0x04}});  // body cut short
  const FuncData named = NetConvert::Deserialize(cut);
  EXPECT_TRUE(named.error);
  EXPECT_TRUE(named.pars.empty());
  EXPECT_EQ(named.name, "Move");
  ASSERT_FALSE(errors.lines.empty());
  EXPECT_TRUE(errors.Has("反序列化:"));

  const Bytes cutIndex = Concat({{0x01}, name, {0x01, 0x01}, {0x01, 0x04}});
  const FuncData indexed =
      NetConvertBinary::DeserializeModel(Shared(cutIndex), 0, static_cast<int>(cutIndex.size()));
  EXPECT_TRUE(indexed.error);
  EXPECT_TRUE(errors.Has("解析[Move]出错 详细信息:"));

  // A window past the buffer is refused, not read.
  const FuncData outside = NetConvertFast::Deserialize(Shared(cutIndex), 4, 100);
  // The buffer holds 12 bytes, so 100 bytes from offset 4 run past its end.
  EXPECT_TRUE(outside.error);
}

TEST_F(CallCodecsTest, ArgumentsPastTheInputLimitsAreLoggedAndFlagged) {
  const RPCModel hit = Call("Hit", {Net::Rt::Object(std::vector<std::int32_t>{1, 2, 3})});
  const Bytes byName = NetConvert::Serialize(hit);
  const Bytes byIndex = NetConvertBinary::SerializeModel(hit);
  const Bytes byHash = NetConvertFast::Serialize(hit);
  const Bytes byBinding = NetConvertFast2::SerializeModel(hit);
  auto size = [](const Bytes& b) { return static_cast<int>(b.size()); };
  // Makes a new segment for each call, because each row is read twice and a segment carries its
  // read position.
  auto binding = [&] {
    Net::System::Segment segment(Shared(byBinding), 0, size(byBinding), false);
    return NetConvertFast2::DeserializeModel(segment, false);
  };
  struct Row {
    const char* codec;
    std::function<FuncData()> read;
  } rows[] = {
      {"name", [&] { return NetConvert::Deserialize(byName); }},
      {"index",
       [&] { return NetConvertBinary::DeserializeModel(Shared(byIndex), 0, size(byIndex)); }},
      {"hash", [&] { return NetConvertFast::Deserialize(Shared(byHash), 0, size(byHash)); }},
      {"binding", binding},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.codec);
    // Read once under the normal limits, to show that the later refusal is due to the limit and
    // not to the frame.
    const FuncData whole = row.read();
    EXPECT_FALSE(whole.error);
    ASSERT_EQ(whole.pars.size(), 1u);
    EXPECT_EQ(whole.pars[0].As<std::vector<std::int32_t>>().size(), 3u);

    Net::Rt::InputLimits limits;
    limits.MaxElements = 2;
    // Three elements now meet a maximum of 2. The old limits must be back when the iteration ends,
    // or the next row's first read would fail.
    const Net::Rt::InputLimits::Scope lowered(limits);
    ErrorLines errors;
    const FuncData refused = row.read();
    EXPECT_TRUE(refused.error);
    EXPECT_TRUE(refused.pars.empty());
    EXPECT_EQ(refused.name, "Hit");
    EXPECT_TRUE(
        errors.Has("System.IndexOutOfRangeException: Index was outside the bounds of the array."));
  }
}

TEST_F(CallCodecsTest, BindingFramingFailuresAndPooledSegments) {
  ErrorLines errors;
  // An unregistered argument type gives an empty array, not a partial frame.
  const RPCModel late =
      Call("Hit", {Net::Rt::Object(7), Net::Rt::Object(std::make_shared<Calls::Late>())}, 3);
  EXPECT_TRUE(NetConvertFast2::SerializeModel(late).empty());
  EXPECT_TRUE(errors.Has("序列化func:[Hit]hash:[3]出错 详细信息:"));

  // An unknown index in the second argument: one argument, error set.
  const Bytes unknown = Concat({{0x01}, name, {0x01, 0x12}, {0x01, 0x05}, {0x02, 0x00, 0x20}});
  Net::System::Segment segment(Shared(unknown), 0, static_cast<int>(unknown.size()), false);
  const FuncData back = NetConvertFast2::DeserializeModel(segment, false);
  EXPECT_TRUE(back.error);
  ASSERT_EQ(back.pars.size(), 1u);
  EXPECT_EQ(back.pars[0].As<int>(), 5);

  // A frame with no name or hash, read from a pooled segment that goes back.
  auto pooled = Net::System::BufferPool::Take();
  const Bytes animator =
      NetConvertFast2::SerializeModel(Call("", {Net::Rt::Object(1.5f), Net::Rt::Object(true)}));
  EXPECT_EQ(animator[0], 0x00);
  pooled->Write(animator.data(), static_cast<int>(animator.size()));
  // Write left Position behind the last byte. That becomes Count, the length of the data, and
  // Position returns to 0 so that reading starts at the front.
  pooled->Count = pooled->Position;
  pooled->Position = 0;
  const FuncData call = NetConvertFast2::DeserializeModel(*pooled, true);
  ASSERT_EQ(call.pars.size(), 2u);
  EXPECT_EQ(call.pars[0].As<float>(), 1.5f);
  EXPECT_TRUE(pooled->isDespose);  // returned to the pool

  const Bytes cut = Concat({{0x01}, name, {0x01, 0x12}});
  Net::System::Segment broken(Shared(cut), 0, static_cast<int>(cut.size()), false);
  EXPECT_TRUE(NetConvertFast2::DeserializeModel(broken, false).error);
  EXPECT_TRUE(errors.Has("解析func:[Move]hash:[0]出错 详细信息:"));
}

TEST_F(CallCodecsTest, FastTableRegistrationRules) {
  EXPECT_EQ(NetConvertFast::GetTypeHash(Net::Rt::TypeOf<std::int32_t>()), 1);
  NetConvertFast::AddSerializeType<Calls::Late>();
  // 79 is the number of the first type added after Init, so this must stay the first registration
  // in the test.
  EXPECT_EQ(NetConvertFast::GetTypeHash(Net::Rt::TypeOf<Calls::Late>()), 79);
  EXPECT_EQ(NetConvertFast::GetTypeHash(std::uint16_t{79}), Net::Rt::TypeOf<Calls::Late>());
  try {
    // Adding a type twice is an error, not a repeat without effect.
    NetConvertFast::AddSerializeType<Calls::Late>();
    FAIL();
  } catch (const Net::Rt::Exception& e) {
    EXPECT_STREQ(e.what(), "已经添加Calls.Late键，不需要添加了!");
  }
}

}  // namespace
