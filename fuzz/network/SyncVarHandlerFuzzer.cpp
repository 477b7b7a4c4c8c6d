// Arbitrary bytes applied as a received command-29 body to the maps of the
// synchronised-variable tests' fixture (a SyncVariable, a private field with
// a hook, a text, a list, a vector) and to a map whose target is gone:
// applying may fail, but only with an exception, and a check afterwards
// still works.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "network/sync/SyncVarHelper.h"
// The tests' fixture, compiled in (fuzzers link no test support).
#include "../../tests/network/sync/support/SyncFixture.cpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static auto hero = std::make_shared<SyncTest::Hero>();
  static Net::Share::SyncVarMap live = [] {
    Net::Share::SyncVarMap map;
    SyncTest::Register(map, Net::Rt::Object(hero));
    return map;
  }();
  static Net::Share::SyncVarMap orphaned = [] {
    Net::Share::SyncVarMap map;
    SyncTest::Register(map, Net::Rt::Object(std::make_shared<SyncTest::Hero>()));
    return map;  // its hero is gone once registered
  }();
  const std::vector<std::uint8_t> body(data, data + size);
  for (Net::Share::SyncVarMap* map : {&live, &orphaned}) {
    try {
      Net::Helper::SyncVarHelper::SyncVarHandler(*map, body);
    } catch (const std::exception&) {
      // truncated or malformed input: the values before it stay applied
    }
    (void)Net::Helper::SyncVarHelper::CheckSyncVar(true, *map);
  }
  return 0;
}
