#include <gtest/gtest.h>

#include "network/share/FuncData.h"
#include "network/share/OperationList.h"
#include "network/share/RPCModel.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/TypeRegistry.h"

namespace {

using namespace Net::Share;

TEST(OperationTest, DefaultsAreAllZeroAndFieldsKeepTheirOrder) {
  const Operation op;
  EXPECT_EQ(op.rotation.x, 0);
  EXPECT_EQ(op.rotation.w, 0);  // not the identity rotation
  EXPECT_EQ(op.buffer, nullptr);
  EXPECT_TRUE(op.name.empty());

  const Net::Rt::Type* type = Net::Rt::TypeOf<Operation>();
  EXPECT_EQ(type->FullName(), "Net.Share.Operation");
  const char* order[] = {"cmd",       "cmd1",     "cmd2",  "name",  "position", "rotation",
                         "direction", "identity", "uid",   "index", "index1",   "index2",
                         "index3",    "buffer",   "name1", "name2"};
  ASSERT_EQ(type->Members().size(), std::size(order));
  for (std::size_t i = 0; i < std::size(order); ++i) EXPECT_EQ(type->Members()[i].Name(), order[i]);

  const Operation scaled(7, "cube", Net::Vector3(1, 2, 3), Net::Quaternion(0, 0, 0, 1),
                         Net::Vector3(2, 2, 2));
  EXPECT_EQ(scaled.direction.x, 2);  // the scale travels as the direction
  EXPECT_EQ(scaled.ToString(), "7:cube:(1.0, 2.0, 3.0):(0.0, 0.0, 0.0, 1.0):(2.0, 2.0, 2.0)");
}

TEST(OperationListTest, TextFormNamesTheArrayType) {
  EXPECT_EQ(OperationList(7).ToString(), "frame:7 - opers:");
  EXPECT_EQ(OperationList(3, {Operation(1)}).ToString(), "frame:3 - opers:Net.Share.Operation[]");
  EXPECT_EQ(OperationList().operations, nullptr);
  EXPECT_EQ(Net::Rt::TypeOf<OperationList>()->Members()[1].Name(), "operations");
}

TEST(RPCModelTest, BufferCopiesTheWindowUntilFlushed) {
  RPCModel model;
  model.buffer = Net::System::MakeSharedBytes({9, 1, 2, 3, 9});
  model.index = 1;
  model.count = 3;
  const auto copy = model.Buffer();
  EXPECT_EQ(*copy, (std::vector<std::uint8_t>{1, 2, 3}));
  EXPECT_NE(copy, model.buffer);
  model.Flush();
  EXPECT_EQ(model.index, 0);
  EXPECT_EQ(model.Buffer(), model.buffer);  // flushed: the array itself
  (*model.buffer)[0] = 42;                  // the receive buffer no longer matters

  RPCModel empty;
  EXPECT_TRUE(empty.Buffer()->empty());
  RPCModel bad;
  bad.buffer = Net::System::MakeSharedBytes(2);
  bad.count = 5;
  EXPECT_THROW(bad.Buffer(), Net::Rt::ArgumentException);
}

TEST(FuncDataTest, SequentialReadersAdvanceEvenWhenTheyFail) {
  FuncData call("Move", {Net::Rt::Object(5), Net::Rt::Object(), Net::Rt::Object(std::string("hi")),
                         Net::Rt::Object(1.5f)});
  EXPECT_EQ(call.AsInt(), 5);
  EXPECT_THROW(call.AsInt(), Net::Rt::NullReferenceException);  // a null value type
  EXPECT_EQ(call.parsIndex, 2);
  EXPECT_EQ(call.AsString(), "hi");
  EXPECT_THROW(call.AsDouble(), Net::Rt::InvalidCastException);  // a float is not a double
  EXPECT_THROW(call.Obj(), Net::Rt::IndexOutOfRangeException);
  EXPECT_EQ(call[0].As<int>(), 5);
  EXPECT_EQ(call.ToString(), "Move:System.Object[]");
}

}  // namespace
