#include "SyncFixture.h"

namespace SyncTest {

std::vector<std::shared_ptr<Net::Share::SyncVarInfo>> Register(Net::Share::SyncVarMap& map,
                                                               const Net::Rt::Object& target) {
  std::vector<std::shared_ptr<Net::Share::SyncVarInfo>> templates;
  for (const Net::Rt::Member& member : target.Type()->Members())
    Net::Helper::SyncVarHelper::InitSyncVar(
        member, target,
        [&](const std::shared_ptr<Net::Share::SyncVarInfo>& t) { templates.push_back(t); });
  std::vector<std::shared_ptr<Net::Share::SyncVarInfo>> unnumbered;
  for (const auto& t : templates) {
    std::shared_ptr<Net::Share::SyncVarInfo> copy = t->Clone(target);
    if (!copy) continue;
    if (copy->id == 0) {
      unnumbered.push_back(copy);
      continue;
    }
    std::lock_guard lock(map.SyncRoot());
    map.TryAdd(copy->id, copy);
  }
  return unnumbered;
}

bool SameState(const Hero& a, const Hero& b) {
  return a.mana->Value() == b.mana->Value() && a.Hp() == b.Hp() && a.name == b.name &&
         a.items.Items() == b.items.Items() && a.position.Equals(b.position);
}

}  // namespace SyncTest
