#include <gtest/gtest.h>

#include <cstdint>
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

}  // namespace
