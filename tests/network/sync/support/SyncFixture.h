// Test fixture of the synchronised-variable tests: a described target type
// with a SyncVariable, a private marked field with a hook, a text, a list
// and a framework vector, and registration of a target into a map as the
// remote-call registry does it (member scan, Clone, TryAdd under the map's
// lock).
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "core/math/Vector3.h"
#include "network/sync/SyncVarField.h"
#include "network/sync/SyncVarHelper.h"
#include "network/sync/SyncVarInfo.h"
#include "network/sync/SyncVariable.h"
#include "platform/runtime/List.h"
#include "platform/runtime/TypeBuilder.h"

namespace SyncTest {

class Hero {
 public:
  Hero() {
    mana->id = 1;
    mana->authorize = true;
  }
  virtual ~Hero() = default;

  std::shared_ptr<Net::Share::SyncVariable<int>> mana =
      std::make_shared<Net::Share::SyncVariable<int>>();
  std::string name;
  Net::Rt::List<int> items;
  Net::Vector3 position;

  int Hp() const { return hp_; }
  void SetHp(int value) { hp_ = value; }
  // The (old, new) pairs the hook received.
  std::vector<std::pair<int, int>> HpChanges() const {
    std::lock_guard lock(hookLock_);
    return hpChanges_;
  }

 private:
  NET_TYPE_FRIEND(SyncTest::Hero);
  void OnHpChanged(int oldValue, int newValue) {
    std::lock_guard lock(hookLock_);
    hpChanges_.emplace_back(oldValue, newValue);
  }

  int hp_ = 0;
  mutable std::mutex hookLock_;
  std::vector<std::pair<int, int>> hpChanges_;
};

// Adds the records of `target` to `map` as the registry does: a record with
// a non-zero id replaces one of the same id; records of id 0 are returned.
std::vector<std::shared_ptr<Net::Share::SyncVarInfo>> Register(Net::Share::SyncVarMap& map,
                                                               const Net::Rt::Object& target);

// Both sides compare equal on every variable.
bool SameState(const Hero& a, const Hero& b);

}  // namespace SyncTest

NET_TYPE(SyncTest::Hero, "SyncTest.Hero") {
  using SyncTest::Hero;
  b.Class().Field("mana", &Hero::mana);
  Net::Share::SyncVarField(b, "hp", &Hero::hp_, {.id = 2, .hook = "OnHpChanged"}).NonPublic();
  Net::Share::SyncVarField(b, "name", &Hero::name, {.id = 3});
  Net::Share::SyncVarField(b, "items", &Hero::items, {.id = 4});
  Net::Share::SyncVarField(b, "position", &Hero::position, {.id = 5});
  b.Method("OnHpChanged", &Hero::OnHpChanged).NonPublic();
}
