// The geometry of the spell areas: hexes as axial pairs, the hexes within
// a radius and the stacks standing on them, and berserk's area by school
// level.
#include "game/combat/combat_manager.h"
#include "game/combat/combat_stack.h"
#include "game/combat/spells/damage_spells.h"
#include "game/heroes/spell_ids.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Berserk's radius by school level.
constexpr int kBerserkRadius[4] = {0, 0, 1, 2};

}  // namespace

// Hex 94, at row 5 and column 9, becomes (9 - 3, 9 + 2) = (6, 11).
axialPair HexToAxial(int hex) {
  const int column = ColumnOfHex(hex);
  const int row = RowOfHex(hex);
  return {column - (row + 1) / 2, column + row / 2};
}

int AxialToHex(axialPair pair) {
  // The sum a + b is twice the column, less 1 on odd rows; adding 1 before halving evens that out.
  // For (6, 11) the column is 18 / 2 = 9 and the row 11 - 6 = 5, which is hex 94 again.
  const int column = (pair.a + pair.b + 1) / 2;
  const int row = pair.b - pair.a;
  if (column < 1 || column > kBattleColumns - 2 || row < 0 || row >= kBattleRows) return -1;
  return row * kBattleColumns + column;
}

int AxialDistance(axialPair from, axialPair to) {
  const int da = to.a - from.a;
  const int db = to.b - from.b;
  // Moving by (1, 1) is one step, but (1, -1) takes two.
  if ((da < 0) != (db < 0)) return std::abs(da) + std::abs(db);
  return std::max(std::abs(da), std::abs(db));
}

std::vector<int> combatManager::CollectHexesInRadius(int centre, int radius, bool withCentre) const {
  std::vector<int> found;
  if (!IsValidHex(centre) || radius < 0) return found;
  const axialPair middle = HexToAxial(centre);
  // Tries the whole square of pairs and drops those too far away. At radius 1 that is 9 pairs, of
  // which 7 remain, centre included, before the field's edges cut any off.
  for (int a = middle.a - radius; a <= middle.a + radius; ++a) {
    for (int b = middle.b - radius; b <= middle.b + radius; ++b) {
      if (AxialDistance(middle, {a, b}) > radius) continue;
      const int hex = AxialToHex({a, b});
      if (!IsValidHex(hex) || (hex == centre && !withCentre)) continue;
      found.push_back(hex);
    }
  }
  return found;
}

std::vector<int> combatManager::CollectBerserkHexes(int centre, int level) const {
  return CollectHexesInRadius(centre, kBerserkRadius[std::clamp(level, 0, 3)], true);
}

std::vector<combatStack*> combatManager::CollectStacksInArea(int centre, int radius, bool withCentre) {
  const std::vector<int> area = CollectHexesInRadius(centre, radius, withCentre);
  ClearStackMarks();
  std::vector<combatStack*> found;
  for (auto hex = area.rbegin(); hex != area.rend(); ++hex) {
    combatStack* stack = hexes[*hex].GetStack();
    // The marks keep a stack that covers several hexes of the area from being listed twice. They
    // are cleared at the start and stay set on return. The area is walked backwards, which fixes
    // the order of the targets.
    if (!stack || !stack->IsInBattle() || stack->side < 0 || stack->side >= kCombatSides || stack->index < 0 ||
        stack->index >= kCreatureStacksPerSide || spellMarks[stack->side][stack->index]) {
      continue;
    }
    spellMarks[stack->side][stack->index] = 1;
    found.push_back(stack);
  }
  return found;
}

std::vector<combatStack*> combatManager::CollectBerserkTargets(int centre, int level) {
  return CollectStacksInArea(centre, kBerserkRadius[std::clamp(level, 0, 3)], true);
}

std::vector<combatStack*> combatManager::GetAreaSpellTargets(int spell, int centre, int level) {
  if (spell == kSpellBerserk) return CollectBerserkTargets(centre, level);
  // Fire blast reaches two hexes and the other spells one; frost ring leaves out its centre.
  return CollectStacksInArea(centre, spell == kSpellFireBlast ? 2 : 1, spell != kSpellFrostRing);
}
