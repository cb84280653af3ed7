// What the battle does of the spell rules not built yet: each does the
// least said beside it.
#include "game/combat/combat_manager.h"

#include <algorithm>

// No hero bonus or resistance changes a spell's damage yet.
int combatManager::AdjustSpellDamage(int damage, int, const hero*, const hero*, const combatStack*, bool) {
  return damage;
}

// Every area spell reaches the hex and its six neighbours whatever its
// radius until the area spells are built.
std::vector<combatStack*> combatManager::CollectStacksInArea(int hex, int) {
  std::vector<combatStack*> found;
  if (!IsValidHex(hex)) return found;
  auto add = [&found](combatStack* stack) {
    if (stack && stack->IsInBattle() && std::find(found.begin(), found.end(), stack) == found.end()) {
      found.push_back(stack);
    }
  };
  add(hexes[hex].GetStack());
  for (int direction = 0; direction < 6; ++direction) {
    const int next = neighbours[hex][direction];
    if (IsValidHex(next)) add(hexes[next].GetStack());
  }
  return found;
}

// The areas reach the centre alone until the area spells are built.
std::vector<int> combatManager::CollectHexesInRadius(int centre, int, bool withCentre) const {
  if (!IsValidHex(centre) || !withCentre) return {};
  return {centre};
}
std::vector<int> combatManager::CollectBerserkHexes(int centre, int) const {
  return CollectHexesInRadius(centre, 0, true);
}
std::vector<combatStack*> combatManager::GetAreaSpellTargets(int, int centre, int level) {
  return CollectBerserkTargets(centre, level);
}
