/*
 * Checks the protocol's records and models directly, with no server or peer: command names, call
 * models, send and receive buffers, file chunks and typed messages. Models are built through their
 * various constructors and compared by field or by text form. Chunks are written into a segment,
 * compared byte by byte and read back, and damaged ones must throw. Messages turn arguments into a
 * type name plus JSON and back again, which relies on the type registration that comes before the
 * tests.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/stream/BufferPool.h"
#include "network/share/FileChunk.h"
#include "network/share/FileChunkAck.h"
#include "network/share/MessageModel.h"
#include "network/share/NetCmd.h"
#include "network/share/RPCModel.h"
#include "network/share/RevdDataBuffer.h"
#include "network/share/SendBuffer.h"
#include "network/share/ThreadGroup.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/List.h"
#include "platform/runtime/TypeBuilder.h"

namespace Records {
struct Hero {
  int hp = 0;
  std::string name;
  std::vector<float> speeds;
};
}  // namespace Records
// The string is the name a message carries for this type, and the one it is found by on the way
// back. The expected JSON in the message test lists the fields in the order given here, so
// reordering them breaks that comparison.
NET_TYPE(Records::Hero, "Records.Hero") {
  b.Class()
      .Field("hp", &Records::Hero::hp)
      .Field("name", &Records::Hero::name)
      .Field("speeds", &Records::Hero::speeds);
}

namespace {

using namespace Net::Share;
using Net::Rt::Object;
using Bytes = std::vector<std::uint8_t>;

TEST(NetCmdTest, NamesFollowTheTableAndSixteenHasNone) {
  struct Row {
    std::uint8_t value;
    const char* name;
  };
  // Mixes named commands with values that have no name. Those give an empty string and not an
  // error, both for the gap at 16 and for values past the table.
  const Row rows[] = {{0, "EntityRpc"},   {2, "SafeCall"},    {15, "ReliableTransport"},
                      {16, ""},           {17, "SwitchPort"}, {23, "LocalRT"},
                      {37, "ServerFull"}, {38, ""},           {255, ""}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.value);
    EXPECT_EQ(NetCmd::GetName(row.value), row.name);
  }
  // Relay commands are the range 3 to 7 plus 23 on its own, so 2, 8 and 22 must all give false.
  for (std::uint8_t v = 0; v < 40; ++v)
    EXPECT_EQ(NetCmd::IsRelay(v), (v >= 3 && v <= 7) || v == 23) << int(v);
}

TEST(RPCModelTest, ConstructorsSetOnlyTheirFields) {
  const auto bytes = Net::System::MakeSharedBytes({1, 2, 3});
  // Given just an array, the model covers all of it: count becomes 3 without being passed.
  const RPCModel raw(12, bytes);
  EXPECT_FALSE(raw.kernel);
  EXPECT_EQ(raw.count, 3);
  EXPECT_FALSE(raw.serialize);

  const RPCModel byName(1, std::string("Move"), {Object(5)});
  EXPECT_TRUE(byName.kernel && byName.serialize);
  EXPECT_EQ(byName.methodHash, 0);
  // The MethodHash wrapper selects the constructor that takes a hash, so even 0 leaves the name
  // empty.
  const RPCModel byHash(1, MethodHash(0), {});  // 0 is a hash here, never a name
  EXPECT_TRUE(byHash.func.empty());
  EXPECT_TRUE(byHash.kernel && byHash.serialize);

  const RPCModel relay(5, bytes, true, false, 42);
  EXPECT_TRUE(relay.kernel);
  EXPECT_FALSE(relay.serialize);
  EXPECT_EQ(relay.methodHash, 42);
  // The last two arguments are the start and the length of the window: start 1, length 2 of {1, 2,
  // 3} gives {2, 3}.
  const RPCModel window(19, true, bytes, 1, 2);
  EXPECT_EQ(*window.Buffer(), (Bytes{2, 3}));
  const RPCModel full(2, std::string("f"), {}, false, true, 9);
  EXPECT_FALSE(full.kernel);
  EXPECT_EQ(full.methodHash, 9);

  const RPCModel none(12, Net::System::SharedBytes());
  EXPECT_EQ(none.count, 0);  // a null buffer counts as empty
  EXPECT_TRUE(none.Buffer()->empty());
}

TEST(RPCModelTest, BufferPastTheArrayIsAnArgumentError) {
  // Start 3 plus length 2 ends at 5, past the 4 bytes. The constructor accepts this, and the error
  // comes when Buffer is called.
  RPCModel model(12, true, Net::System::MakeSharedBytes(4), 3, 2);
  EXPECT_THROW(model.Buffer(), Net::Rt::ArgumentException);
  // Here start plus length is 0, which a check of the end alone would let through, so the negative
  // start has to be caught by itself.
  model.index = -1;
  model.count = 1;
  EXPECT_THROW(model.Buffer(), Net::Rt::ArgumentException);
  // A null array is an error once a length is claimed, while the null array with length 0 in the
  // test above counts as empty.
  RPCModel nothing(12, true, nullptr, 0, 1);
  EXPECT_THROW(nothing.Buffer(), Net::Rt::ArgumentException);
  // The start may equal the array length as long as nothing is read from there.
  RPCModel empty(12, true, Net::System::MakeSharedBytes(4), 4, 0);
  EXPECT_TRUE(empty.Buffer()->empty());  // not null
}

TEST(RPCModelTest, TextFormShowsCommandNameKernelMethodHashAndLength) {
  RPCModel model(1, std::string("Move"), {});
  model.methodHash = 7;
  EXPECT_EQ(model.ToString(), "指令:CallRpc 内核:True 方法:Move Mask:7 数据:0");
  // Command 16 has no name, so the text leaves that place blank and does not show the number.
  const RPCModel odd(16, Net::System::MakeSharedBytes(5));
  EXPECT_EQ(odd.ToString(), "指令: 内核:False 方法: Mask:0 数据:5");
}

TEST(SendBufferTest, RawSendsBelowFiveBecomeOtherCmd) {
  const auto bytes = Net::System::MakeSharedBytes(1);
  // A raw send with command 3 is turned into OtherCmd, while 200 is kept. The call built from a
  // method name is a kernel send, unlike the raw one.
  EXPECT_EQ(SendBuffer(3, bytes).cmd, NetCmd::OtherCmd);
  EXPECT_FALSE(SendBuffer(3, bytes).kernel);
  EXPECT_EQ(SendBuffer(200, bytes).cmd, 200);
  EXPECT_TRUE(SendBuffer(1, std::string("f"), {}).kernel);
  ThreadGroup group;
  group.Id = 2;
  group.ThreadId = 9;
  EXPECT_EQ(group.ToString(), "线程组ID:2 线程ID:9");

  // The received-buffer record ignores index and count and shows the
  // segment's array length.
  const RevdDataBuffer revd(Object(std::string("p1")),
                            Net::System::Segment::Create(Net::System::MakeSharedBytes(12)), 3, 4,
                            true);
  EXPECT_EQ(revd.ToString(), "p1 - buffer:12 - reliable:True");
  EXPECT_EQ(RevdDataBuffer().ToString(), " - buffer:0 - reliable:False");
}

TEST(FileChunkTest, ChunkAndAcknowledgementRoundTripInTheStreamEncodings) {
  Net::System::SegmentPtr stream = Net::System::BufferPool::Take(256);
  const Bytes part = {9, 8, 7};
  FileChunk::Write(*stream, 5, 300, "save.dat", part.data(), 3);
  const Bytes want = {1,   5,   2,   0x2C, 0x01, 2, 8, 0, 's', 'a', 'v',
                      'e', '.', 'd', 'a',  't',  1, 3, 9, 8,   7};
  // Compares up to Position, because the pooled buffer is larger than the record and the rest of
  // it is not part of the result.
  EXPECT_EQ(Bytes(stream->Buffer->begin(), stream->Buffer->begin() + stream->Position), want);
  const FileChunk got = FileChunk::Read(stream->Buffer, 0, stream->Position);
  EXPECT_EQ(got.id, 5);
  EXPECT_EQ(got.fileLength, 300);
  EXPECT_EQ(got.fileName, "save.dat");
  EXPECT_EQ(got.chunk, part);

  // Reuses the segment from its start. Without the reset the acknowledgement would follow the
  // chunk, and the read from 0 would meet the chunk's bytes.
  stream->Position = 0;
  FileChunkAck::Write(*stream, 300);
  EXPECT_EQ(FileChunkAck::Read(stream->Buffer, 0, stream->Position), 300);
  // Handed back after the last read, since the pool may give the same buffer to the next taker.
  Net::System::BufferPool::Push(stream);
}

TEST(FileChunkTest, HostileChunksFailCleanlyAndNamesLoseTheirFolders) {
  struct Row {
    const char* why;
    Bytes bytes;
  };
  const Row rows[] = {
      {"empty", {}},
      {"count larger than the window", {1, 5, 1, 9, 0, 4, 0xFF, 0xFF, 0xFF, 0x7F, 1}},
      {"negative count", {1, 5, 1, 9, 0, 4, 0xFF, 0xFF, 0xFF, 0xFF}},
      {"name runs past the window", {1, 5, 1, 9, 2, 30, 0, 'a'}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.why);
    // Bytes after the window must not be read as part of the record.
    Bytes padded = row.bytes;
    // The reader is given the unpadded size as its window. A reader that checked against the
    // array's end would find enough bytes here and return a chunk instead of throwing.
    padded.resize(padded.size() + 64, 1);
    EXPECT_ANY_THROW(FileChunk::Read(Net::System::MakeSharedBytes(padded), 0,
                                     static_cast<std::int32_t>(row.bytes.size())));
  }
  struct Name {
    std::string_view in;
    const char* out;
  };
  // Both slash kinds separate folders. A name that is just dots after that, or that holds a zero
  // byte, comes back empty and does not throw. The length 4 keeps the zero byte in the last input.
  const Name names[] = {
      {"a.txt", "a.txt"}, {"/etc/passwd", "passwd"},         {"..\\..\\x.dll", "x.dll"}, {"..", ""},
      {"dir/..", ""},     {std::string_view("ab\0c", 4), ""}};
  for (const Name& n : names) EXPECT_EQ(FileChunk::SafeFileName(n.in), n.out) << n.out;
}

TEST(MessageModelTest, ArgumentsTravelAsTypedJsonAndComeBackThroughTheRegistry) {
  auto hero = std::make_shared<Records::Hero>();
  hero->hp = 7;
  hero->name = "Ann";
  hero->speeds = {1.5f, 2};
  const MessageModel message(
      1, "Say",
      std::vector<Object>{Object(42), Object(std::string("hi")), Object(), Object(hero),
                          Object(Net::Rt::List<std::int32_t>({1, 2}))});
  ASSERT_TRUE(message.pars);
  ASSERT_EQ(message.pars->size(), 5u);
  EXPECT_EQ((*message.pars)[0]->typeName, "System.Int32");
  EXPECT_EQ((*message.pars)[0]->jsonStr, "42");
  EXPECT_EQ((*message.pars)[1]->jsonStr, "\"hi\"");
  // A null argument travels as a null entry, so the arguments after it keep their positions.
  EXPECT_EQ((*message.pars)[2], nullptr);
  EXPECT_EQ((*message.pars)[3]->typeName, "Records.Hero");
  // The float 2 is written as 2.0, so the text still shows a floating-point value.
  EXPECT_EQ((*message.pars)[3]->jsonStr, R"({"hp":7,"name":"Ann","speeds":[1.5,2.0]})");

  const auto back = message.GetPars();
  ASSERT_TRUE(back);
  EXPECT_EQ((*back)[0].As<int>(), 42);
  EXPECT_EQ((*back)[1].As<std::string>(), "hi");
  EXPECT_TRUE((*back)[2].IsNull());
  const auto copy = (*back)[3].As<std::shared_ptr<Records::Hero>>();
  EXPECT_EQ(copy->name, "Ann");
  EXPECT_EQ(copy->speeds, (std::vector<float>{1.5f, 2}));
  EXPECT_EQ((*back)[4].As<Net::Rt::List<std::int32_t>>().Items(), (std::vector<int>{1, 2}));

  // A message without an argument list gives no list back, which is different from an empty one.
  EXPECT_FALSE(MessageModel(1, "f", std::nullopt).GetPars());
}

TEST(MessageModelTest, UnknownTypesGiveNullAndBadJsonIsASerializationError) {
  MessageModel message;
  // The list is optional and starts unset here, so it has to be created before anything is added.
  message.pars.emplace();
  message.pars->push_back(std::make_shared<Parameter>("Evil.Type, Loader", "{}"));
  message.pars->push_back(std::make_shared<Parameter>("System.Int32", "\"text\""));
  // One bad argument makes the whole call throw, even though the unknown type before it would just
  // give null.
  EXPECT_THROW(message.GetPars(), Net::Rt::SerializationException);
  message.pars->pop_back();
  const auto back = message.GetPars();
  ASSERT_TRUE(back);
  EXPECT_TRUE((*back)[0].IsNull());
  // The earlier text was valid JSON of the wrong kind, a string for an integer. This one is not
  // JSON at all, and both have to end in the same exception type.
  message.pars->push_back(std::make_shared<Parameter>("System.Int32", "{not json"));
  EXPECT_THROW(message.GetPars(), Net::Rt::SerializationException);
}

}  // namespace
