#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "network/sync/SyncVarHelper.h"
#include "network/sync/SyncVariable.h"

namespace {

using Net::Helper::SyncVarHelper;
using Net::Share::SyncVariable;
using Net::Share::SyncVarMap;
using Bytes = std::vector<std::uint8_t>;

std::shared_ptr<SyncVariable<int>> AddInt(SyncVarMap& map, std::uint16_t id) {
  auto v = std::make_shared<SyncVariable<int>>();
  v->id = id;
  map.Add(id, v);
  return v;
}

TEST(SyncVariableTest, ChangedIntChecksToOneRecordThenToNone) {
  SyncVarMap map;
  auto v = AddInt(map, 3);
  EXPECT_EQ(SyncVarHelper::CheckSyncVar(true, map), std::nullopt);  // nothing set yet
  v->Value(5);
  EXPECT_EQ(SyncVarHelper::CheckSyncVar(true, map), (Bytes{0x01, 0x03, 0x01, 0x01, 0x05}));
  EXPECT_EQ(SyncVarHelper::CheckSyncVar(true, map), std::nullopt);
}

TEST(SyncVariableTest, RecordsFollowTheMapsEntryOrder) {
  SyncVarMap map;
  auto a = AddInt(map, 7);
  auto b = AddInt(map, 2);
  auto c = AddInt(map, 300);
  c->Value(1);
  a->Value(2);
  b->Value(-1);  // negative: all four bytes
  EXPECT_EQ(SyncVarHelper::CheckSyncVar(true, map),
            (Bytes{0x01, 0x07, 0x01, 0x01, 0x02,                    // 7 = 2
                   0x01, 0x02, 0x01, 0x04, 0xFF, 0xFF, 0xFF, 0xFF,  // 2 = -1
                   0x02, 0x2C, 0x01, 0x01, 0x01, 0x01}));           // 300 = 1
}

TEST(SyncVariableTest, ValueSendsOnlyADifferentValueWhileSetAlwaysSends) {
  SyncVarMap map;
  auto v = AddInt(map, 1);
  std::vector<std::pair<int, int>> calls;
  v->OnValueChanged([&](const int& o, const int& n) { calls.emplace_back(o, n); });
  v->Value(0);  // equal to the default
  EXPECT_EQ(SyncVarHelper::CheckSyncVar(true, map), std::nullopt);
  v->Set(0);
  EXPECT_NE(SyncVarHelper::CheckSyncVar(true, map), std::nullopt);
  v->Value(4);
  v->Value(4);
  EXPECT_EQ(calls, (std::vector<std::pair<int, int>>{{0, 0}, {0, 4}}));
}

TEST(SyncVariableTest, EqualityIsTheValuesOwn) {
  // NaN equals itself (the managed Equals), -0 equals 0.
  SyncVarMap map;
  auto v = std::make_shared<SyncVariable<float>>(std::numeric_limits<float>::quiet_NaN());
  v->id = 1;
  map.Add(1, v);
  v->Value(std::numeric_limits<float>::quiet_NaN());
  EXPECT_FALSE(v->IsChanged());
  v->Value(0.0f);
  ASSERT_TRUE(SyncVarHelper::CheckSyncVar(true, map).has_value());
  v->Value(-0.0f);
  EXPECT_FALSE(v->IsChanged());
}

TEST(SyncVariableTest, ReceivedValueCallsBackAndIsNotSentBack) {
  SyncVarMap map;
  auto v = AddInt(map, 3);
  std::vector<std::pair<int, int>> calls;
  v->OnValueChanged([&](const int& o, const int& n) { calls.emplace_back(o, n); });
  SyncVarHelper::SyncVarHandler(map, Bytes{0x01, 0x03, 0x01, 0x01, 0x09});
  EXPECT_EQ(v->Value(), 9);
  EXPECT_FALSE(v->IsChanged());
  EXPECT_EQ(calls, (std::vector<std::pair<int, int>>{{0, 9}}));
  EXPECT_EQ(SyncVarHelper::CheckSyncVar(true, map), std::nullopt);
}

TEST(SyncVariableTest, SetDefaultValueResendsTheOwnersValue) {
  // The owner's answer to a copy asking for the value: sent again, kept.
  SyncVarMap map;
  auto v = AddInt(map, 3);
  v->Value(5);
  ASSERT_NE(SyncVarHelper::CheckSyncVar(true, map), std::nullopt);
  v->SetDefaultValue();
  EXPECT_EQ(v->Value(), 5);
  EXPECT_EQ(SyncVarHelper::CheckSyncVar(true, map), (Bytes{0x01, 0x03, 0x01, 0x01, 0x05}));
}

TEST(SyncVariableTest, TextFormNamesIdAuthorizeAndMember) {
  SyncVariable<int> v;
  v.id = 4;
  EXPECT_EQ(v.ToString(), "ID: 4 authorize: False target: .");
}

}  // namespace
