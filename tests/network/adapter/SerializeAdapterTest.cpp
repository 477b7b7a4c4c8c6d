/*
 * Runs the four serialize adapters through the same checks: encoding a call or an operation list
 * and decoding it again, with and without scrambling. The Kinds table supplies a name and a maker
 * for each adapter, and most tests loop over it with fresh instances, so flags and passwords set
 * in one round do not reach the next. The rest covers how decoding fails (wrong key, low password,
 * bad window) and how an adapter is created from its name.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/support/LogRecorder.h"
#include "network/adapter/AdapterHelper.h"
#include "network/adapter/SerializeAdapter.h"
#include "network/adapter/SerializeAdapter2.h"
#include "network/adapter/SerializeAdapter3.h"
#include "network/adapter/SerializeFastAdapter.h"
#include "network/share/NetCmd.h"
#include "network/wire/Framing.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/TypeBuilder.h"
#include "serialization/NetConvertBinary.h"
#include "serialization/NetConvertFast.h"
#include "serialization/NetConvertFast2.h"

namespace {

using Net::Adapter::AdapterHelper;
using Net::Adapter::ISerializeAdapter;
using Net::Rt::Object;
using Net::Share::FuncData;
using Net::Share::NetCmd;
using Net::Share::Operation;
using Net::Share::OperationList;
using Net::Share::RPCModel;
using Net::System::MakeSharedBytes;
using Net::Test::LogRecorder;

// The name doubles as the input of CreateSerializeAdapter, so it must match the registered type
// name exactly.
struct Kind {
  const char* name;
  std::function<std::shared_ptr<ISerializeAdapter>()> make;
};

// The converters are initialised inside the initializer of a function-local static: once, on first
// use, and before a caller can obtain a maker. Tests should reach the adapters through this
// function for that reason.
const std::vector<Kind>& Kinds() {
  static const std::vector<Kind> kinds = [] {
    Net::Serialize::NetConvertBinary::Init();
    Net::Serialize::NetConvertFast::Init();
    Net::Serialize::NetConvertFast2::Init();
    return std::vector<Kind>{
        {"Net.Adapter.SerializeAdapter",
         [] { return std::make_shared<Net::Adapter::SerializeAdapter>(); }},
        {"Net.Adapter.SerializeFastAdapter",
         [] { return std::make_shared<Net::Adapter::SerializeFastAdapter>(); }},
        {"Net.Adapter.SerializeAdapter2",
         [] { return std::make_shared<Net::Adapter::SerializeAdapter2>(); }},
        {"Net.Adapter.SerializeAdapter3",
         [] { return std::make_shared<Net::Adapter::SerializeAdapter3>(); }},
    };
  }();
  return kinds;
}

// Mixes an integer, a float and a text with a non-ASCII letter. "héllo" has five letters but six
// bytes in UTF-8, so a codec that confuses the two lengths would not round-trip it.
RPCModel SampleCall() {
  RPCModel model(NetCmd::CallRpc, "Move",
                 {Object(std::int32_t(42)), Object(std::string("héllo")), Object(2.5f)});
  model.methodHash = 7;
  return model;
}

OperationList SampleOperations() {
  Operation a(100, 10001);
  a.name = "spawn";
  Operation b(101, 10002);
  return OperationList(9, {a, b});
}

void ExpectSameCall(const FuncData& got, const RPCModel& want) {
  ASSERT_FALSE(got.error);
  EXPECT_EQ(got.name, want.func);
  EXPECT_EQ(got.hash, want.methodHash);
  ASSERT_EQ(got.pars.size(), want.pars.size());
  for (std::size_t i = 0; i < want.pars.size(); ++i) EXPECT_TRUE(got.pars[i].Equals(want.pars[i]));
}

TEST(SerializeAdapterTest, EachAdapterRoundTripsCallsPlainAndScrambled) {
  for (const Kind& kind : Kinds()) {
    for (bool encrypt : {false, true}) {
      SCOPED_TRACE(std::string(kind.name) + (encrypt ? " encrypted" : " plain"));
      auto adapter = kind.make();
      EXPECT_FALSE(adapter->IsEncrypt);
      EXPECT_EQ(adapter->Password, ISerializeAdapter::DefaultPassword);
      adapter->IsEncrypt = encrypt;
      const RPCModel call = SampleCall();
      auto bytes = adapter->OnSerializeRpc(call);
      ASSERT_FALSE(bytes.empty());
      // The body sits inside a larger receive buffer.
      std::vector<std::uint8_t> framed(3, 0xEE);
      // The buffer holds 3 filler bytes, the n body bytes and 1 more filler. Decoding therefore
      // starts at index 3 with count n, and the filler must still be 0xEE afterwards, which shows
      // that descrambling stays within the window.
      framed.insert(framed.end(), bytes.begin(), bytes.end());
      framed.push_back(0xEE);
      auto buffer = MakeSharedBytes(framed);
      ExpectSameCall(adapter->OnDeserializeRpc(buffer, 3, static_cast<int>(bytes.size())), call);
      EXPECT_EQ((*buffer)[0], 0xEE);
      EXPECT_EQ(buffer->back(), 0xEE);
    }
  }
}

TEST(SerializeAdapterTest, ScramblingChangesCallBodiesButNeverOperationLists) {
  for (const Kind& kind : Kinds()) {
    SCOPED_TRACE(kind.name);
    auto plain = kind.make();
    auto scrambled = kind.make();
    scrambled->IsEncrypt = true;
    // Both adapters have the default password and encode equal calls, so the flag alone accounts
    // for the difference.
    EXPECT_NE(plain->OnSerializeRpc(SampleCall()), scrambled->OnSerializeRpc(SampleCall()));

    const OperationList list = SampleOperations();
    const auto clear = plain->OnSerializeOpt(list);
    EXPECT_EQ(scrambled->OnSerializeOpt(list), clear);
    // The list was written by the plain adapter and is read by the one with the flag on; it
    // decodes because the flag has no effect on operation lists.
    const OperationList back =
        scrambled->OnDeserializeOpt(MakeSharedBytes(clear), 0, static_cast<int>(clear.size()));
    EXPECT_EQ(back.frame, 9u);
    // operations is dereferenced below, so its presence and its size are asserted first.
    ASSERT_TRUE(back.operations);
    ASSERT_EQ(back.operations->size(), 2u);
    EXPECT_EQ((*back.operations)[0].name, "spawn");
    EXPECT_EQ((*back.operations)[1].identity, 10002);
  }
}

TEST(SerializeAdapterTest, AScrambledCallDecodesOnlyWithTheSameAdapterFlagAndPassword) {
  Net::Adapter::SerializeAdapter3 sender;
  sender.IsEncrypt = true;
  const auto bytes = sender.OnSerializeRpc(SampleCall());
  struct Row {
    const char* what;
    bool encrypt;
    std::int32_t password;
    bool decodes;
  } rows[] = {
      {"same flag and password", true, ISerializeAdapter::DefaultPassword, true},
      {"flag off", false, ISerializeAdapter::DefaultPassword, false},
      {"other password", true, 123456789, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    LogRecorder quiet;
    Net::Adapter::SerializeAdapter3 receiver;
    receiver.IsEncrypt = row.encrypt;
    receiver.Password = row.password;
    const FuncData got =
        receiver.OnDeserializeRpc(MakeSharedBytes(bytes), 0, static_cast<int>(bytes.size()));
    // A wrong key may end in an error or in plausible but different fields, and either counts as
    // not decoded. The size is tested before pars[0] is read.
    const bool same = !got.error && got.name == "Move" && got.hash == 7 && got.pars.size() == 3 &&
                      got.pars[0].Equals(Object(std::int32_t(42)));
    EXPECT_EQ(same, row.decodes);
  }
}

TEST(SerializeAdapterTest, ALowPasswordFailsEncodingAndDecodingWhenScrambling) {
  for (const Kind& kind : Kinds()) {
    SCOPED_TRACE(kind.name);
    auto adapter = kind.make();
    adapter->IsEncrypt = true;
    // One below the accepted minimum of 10000000.
    adapter->Password = 9999999;
    try {
      adapter->OnSerializeRpc(SampleCall());
      ADD_FAILURE() << "encoding did not fail";
    } catch (const std::exception& e) {
      EXPECT_STREQ(e.what(), "密码值不能小于10000000");
    }
    // A bad password throws even when decoding, unlike a bad window, which comes back as a result
    // with error set.
    EXPECT_THROW(adapter->OnDeserializeRpc(MakeSharedBytes(std::vector<std::uint8_t>(8)), 0, 8),
                 std::exception);
  }
}

TEST(SerializeAdapterTest, AWindowOutsideTheBufferIsAFailedCallAndChangesNothing) {
  struct Row {
    const char* what;
    int index;
    int count;
  } rows[] = {{"past the end", 2, 10}, {"negative index", -1, 2}, {"negative count", 0, -1}};
  for (const Kind& kind : Kinds()) {
    // Past the end means 2 + 10 = 12 in a buffer of 4 bytes. Scrambling is on because descrambling
    // works on the buffer, so a late range check would show up as changed bytes.
    for (const Row& row : rows) {
      SCOPED_TRACE(std::string(kind.name) + " " + row.what);
      auto adapter = kind.make();
      adapter->IsEncrypt = true;
      auto buffer = MakeSharedBytes(std::vector<std::uint8_t>{1, 2, 3, 4});
      EXPECT_TRUE(adapter->OnDeserializeRpc(buffer, row.index, row.count).error);
      EXPECT_EQ(*buffer, (std::vector<std::uint8_t>{1, 2, 3, 4}));
      EXPECT_TRUE(adapter->OnDeserializeRpc(nullptr, 0, 0).error);
    }
  }
}

TEST(SerializeAdapterTest, ANameMakesAnAdapterOnlyForTheFourSerializeAdapters) {
  for (const Kind& kind : Kinds()) {
    SCOPED_TRACE(kind.name);
    auto adapter = AdapterHelper::CreateSerializeAdapter(kind.name);
    ASSERT_NE(adapter, nullptr);
    // Compares the dynamic types behind the interface, so a name that produced one of the other
    // adapters would fail.
    EXPECT_EQ(typeid(*adapter), typeid(*kind.make()));
    EXPECT_EQ(adapter->Password, ISerializeAdapter::DefaultPassword);
  }
  const char* refused[] = {
      "Net.Adapter.ISerializeAdapter",  // described but cannot be made
      "Net.Adapter.IAdapter",           // not a serialize adapter
      "System.String",                  // a described type of another kind
      "Net.Adapter.NoSuchAdapter",      // unknown
      "",                               // empty
      "../Net.Adapter.SerializeAdapter",
  };
  for (const char* name : refused) {
    SCOPED_TRACE(name);
    LogRecorder recorder;
    EXPECT_EQ(AdapterHelper::CreateSerializeAdapter(name), nullptr);
    // A refusal is reported by a null result and exactly one log line that ends with the rejected
    // name; nothing is thrown.
    EXPECT_EQ(recorder.CountStartingWith(std::string("无法创建序列化适配器:") + name), 1);
  }
}

TEST(SerializeAdapterTest, TheDefaultSeedHasNineDigitsAndIsNotTheFramingPassword) {
  // The nine-digit range also keeps the default well above the minimum of 10000000 that scrambling
  // demands.
  EXPECT_GE(ISerializeAdapter::DefaultPassword, 100000000);
  EXPECT_LE(ISerializeAdapter::DefaultPassword, 999999999);
  EXPECT_NE(ISerializeAdapter::DefaultPassword, Net::Wire::Framing::DefaultPassword);
}

}  // namespace
