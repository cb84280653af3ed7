// Wandering monsters: the encounter's decision from kinship, strength and
// the hero's skill 4, and the battle against guards spread over stacks.
#include "game/adventure/objects/map_monsters.h"

#include "game/adventure/adv_manager.h"
#include "game/adventure/visit_operations.h"
#include "game/adventure/visit_texts.h"
#include "game/heroes/creature_table.h"
#include "game/heroes/skill_ids.h"
#include "game/shell/random.h"
#include "game/state/computer_player.h"
#include "game/state/game.h"
#include "game/ui/requester.h"
#include "game/ui/window_manager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Secondary skill 4 makes monsters friendlier.
constexpr int kEasiestDifficulty = 0;

// The slot order of guards of several kinds, by (stacks of the main kind,
// stacks of the third kind); -1 rows are never used by a valid call.
constexpr int kNoOrder = -1;
// An entry names the slot to read from, not the one to write to. Full rows hold every slot from 0
// to 6 once, so no stack is lost or doubled. Rows marked unused have -1 in their first place and
// zeros after it, so the first entry is the one to test.
constexpr int kSlotOrder[7][7][armyGroup::kSlots] = {
    {},
    {{1, 2, 3, 0, 4, 5, 6}, {1, 2, 0, 3, 6, 4, 5}, {1, 5, 2, 0, 3, 6, 4}, {1, 4, 2, 0, 5, 3, 6},
     {3, 1, 4, 0, 5, 2, 6}, {2, 3, 0, 4, 1, 5, 6}, {1, 2, 3, 0, 4, 5, 6}},
    {{2, 3, 0, 4, 1, 5, 6}, {2, 0, 3, 6, 4, 1, 5}, {2, 0, 5, 3, 6, 1, 4}, {4, 0, 2, 5, 3, 1, 6},
     {3, 0, 4, 2, 5, 1, 6}, {2, 3, 0, 4, 1, 5, 6}, {kNoOrder}},
    {{3, 0, 4, 1, 5, 2, 6}, {0, 3, 1, 6, 4, 2, 5}, {0, 3, 5, 1, 6, 4, 2}, {0, 4, 1, 3, 5, 2, 6},
     {3, 0, 4, 1, 5, 2, 6}, {kNoOrder}, {kNoOrder}},
    {{0, 4, 1, 5, 2, 6, 3}, {0, 4, 1, 6, 2, 5, 3}, {0, 5, 1, 4, 2, 6, 3}, {0, 4, 1, 5, 2, 6, 3},
     {kNoOrder}, {kNoOrder}, {kNoOrder}},
    {{0, 1, 5, 2, 6, 3, 4}, {0, 1, 5, 2, 6, 3, 4}, {0, 1, 5, 2, 6, 3, 4}, {kNoOrder}, {kNoOrder}, {kNoOrder},
     {kNoOrder}},
    {{0, 1, 2, 6, 3, 4, 5}, {0, 1, 2, 6, 3, 4, 5}, {kNoOrder}, {kNoOrder}, {kNoOrder}, {kNoOrder}, {kNoOrder}},
};

const creatureTraits* traitsOrReport(int creatureType, const char* what) {
  const creatureTraits* traits = GetCreatureTraits(creatureType);
  if (!traits) std::fprintf(stderr, "%s: creature type %d is not in the creature table\n", what, creatureType);
  return traits;
}

// An unknown creature is worth 0.
int aiValueOf(int creatureType) {
  const creatureTraits* traits = GetCreatureTraits(creatureType);
  return traits ? traits->aiValue : 0;
}

// count creatures of the type into slots first .. first + stacks - 1,
// the first (count mod stacks) slots one more.
void spreadOverSlots(armyGroup& army, int first, int stacks, int type, int count) {
  // Stops at the last slot even if more stacks are asked for. With no stacks the loop does not
  // run, so the division below is not reached.
  for (int i = 0; i < stacks && first + i < armyGroup::kSlots; ++i) {
    army.type[first + i] = type;
    // 17 creatures in 5 stacks become 4, 4, 3, 3, 3.
    army.count[first + i] = count / stacks + (i < count % stacks ? 1 : 0);
  }
}

}  // namespace

// The monster's value word holds the count in bits 0-11 (at most 4095), the disposition in bits
// 12-16, the no-flight flag in bit 17, the treasure index in bits 19-30 and the treasure flag in
// bit 31.
int MonsterCount(const mapCell& cell) { return static_cast<int>(BitsOf(cell.value, 0, 12)); }

int MonsterDisposition(const mapCell& cell) {
  const int raw = static_cast<int>(BitsOf(cell.value, 12, 5));
  // Five bits with a sign: 15 stays 15, while 30 becomes -2, so the range is -16 to 15.
  return raw >= 16 ? raw - 32 : raw;
}

bool MonsterNeverFlees(const mapCell& cell) { return BitsOf(cell.value, 17, 1) != 0; }
bool MonsterHasTreasure(const mapCell& cell) { return BitsOf(cell.value, 31, 1) != 0; }
// Meaningful only while MonsterHasTreasure is true, and not checked against the list; the caller
// does that.
int MonsterTreasureIndex(const mapCell& cell) { return static_cast<int>(BitsOf(cell.value, 19, 12)); }

int GetMonsterKinship(const hero& h, int creatureType) {
  const creatureTraits* traits = GetCreatureTraits(creatureType);
  int partner = -1;
  if (traits && traits->faction >= 0 && traits->faction < kCreatureTownTypes) {
    // Town creatures are paired as an even number and the odd one after it, so 6 and 7 are kin to
    // each other. Creatures outside the towns match just themselves.
    partner = creatureType % 2 == 0 ? creatureType + 1 : creatureType - 1;
  }
  // 64 bits, so that neither the sum of the stacks nor its double below can overflow.
  int64_t total = 0;
  int64_t same = 0;
  for (int slot = 0; slot < armyGroup::kSlots; ++slot) {
    if (h.army.count[slot] <= 0) continue;
    total += h.army.count[slot];
    if (h.army.type[slot] == creatureType || (partner >= 0 && h.army.type[slot] == partner)) {
      same += h.army.count[slot];
    }
  }
  if (same == 0) return 0;
  // 2 needs more than half of the army: 10 kin beside 9 others give 19 < 20, so 2, while 10 beside
  // 10 give 1.
  return total < 2 * same ? 2 : 1;
}

int StrengthRatioToCategory(float ratio) {
  // An army and a monster both worth nothing give 0 / 0 and land in the lowest class. A monster
  // alone worth nothing gives infinity and passes the next test.
  if (std::isnan(ratio)) return -3;
  if (ratio >= 7.0f) return 11;
  // Steps of half a ratio, rounded down: 1.0 gives 0, 1.5 gives 1, 2.0 gives 2, and just under 7
  // gives 11, which meets the fixed value above.
  if (ratio >= 1.0f) return static_cast<int>(2.0f * ratio - 2.0f);
  if (ratio > 0.5f) return -1;
  if (ratio > 0.333f) return -2;
  return -3;
}

int HeroArmyValue(const hero& h) { return ComputerPlayer().HeroArmyValue(&h); }

monsterDecision DecideMonsterEncounter(const hero& h, const mapCell& cell, int skill) {
  const int type = cell.subtype;
  const creatureTraits* traits = GetCreatureTraits(type);
  const int count = MonsterCount(cell);
  // Single precision, as the quick view weighs it too: an army or monster
  // worth nothing gives an infinite or undefined ratio, never a fault.
  const float monsterValue = static_cast<float>(count * (traits ? traits->aiValue : 0));
  const float ratio = static_cast<float>(HeroArmyValue(h)) / monsterValue;
  const int kin = GetMonsterKinship(h, type);
  const int total = StrengthRatioToCategory(ratio) + skill + kin;
  const int disposition = MonsterDisposition(cell);
  monsterDecision decision;
  // A disposition above the total returns the decision as it was constructed, with no offer worked
  // out.
  if (disposition > total) return decision;
  // Equality is the narrowest case, and the flag makes a refused offer end in a fight. With ratio
  // 2.0 (class 2), skill 1 and kin 1 the total is 4. Disposition 4 is insulted and joins for gold
  // (limit 1 + 2 + 1 = 4), while 3 joins freely (limit 1 + 1 + 1 = 3).
  decision.insulted = disposition == total;
  decision.offer = disposition <= kin + skill + 1       ? monsterOffer::join
                   : disposition <= kin + 2 * skill + 1 ? monsterOffer::joinForGold
                                                        : monsterOffer::none;
  return decision;
}

int EncounterSkill(const hero& h, bool human) {
  int skill = h.skillLevel[kSecondarySkillDiplomacy];
  // On the easiest setting a human counts as one level better, so 0 becomes 1 and 3 stays 3. The
  // hero's own skill is not changed.
  if (gGame && gGame->setup.difficulty == kEasiestDifficulty && human) skill = std::min(skill + 1, 3);
  return skill;
}

void RunMonsterEncounter(advManager& manager, mapCell* cell, hero& h, mapPoint position, bool human) {
  if (!cell || !gGame) return;
  // A creature outside the table ends the encounter without a battle, and the monster stays.
  if (!traitsOrReport(cell->subtype, "monster encounter")) return;
  if (MonsterHasTreasure(*cell) && human) {
    const auto& treasures = gGame->map.monsterTreasures;
    const size_t index = static_cast<size_t>(MonsterTreasureIndex(*cell));
    // The index comes from the map cell and may lie past the list, so it is tested before use.
    if (index < treasures.size() && !treasures[index].message.empty()) {
      ShowRequester(treasures[index].message.c_str(), kRequesterOk);
    }
  }
  // Decided once, before any question, and the insulted flag is passed along to the join calls.
  const monsterDecision decision = DecideMonsterEncounter(h, *cell, EncounterSkill(h, human));
  bool joined = false;
  switch (decision.offer) {
    case monsterOffer::attack:
      FightMapMonster(manager, h, cell, position, human);
      return;
    case monsterOffer::join:
      joined = MonsterJoinsHero(manager, h, cell, position, decision.insulted, human);
      break;
    case monsterOffer::joinForGold:
      joined = MonsterJoinsForGold(manager, h, cell, position, decision.insulted, human);
      break;
    case monsterOffer::none:
      break;
  }
  if (joined) {
    // A monster that joined also counts for a victory condition that asks for its defeat.
    if (gGame->header.victory.TestDefeatMonster(h, position)) CheckGameOver(0);
    return;
  }
  // Reached with no offer made or with the offer not taken up. An insulted monster, or one that
  // never flees, fights at once; otherwise the fight is put to OfferFightMapMonster.
  if (decision.insulted || MonsterNeverFlees(*cell)) {
    FightMapMonster(manager, h, cell, position, human);
  } else {
    OfferFightMapMonster(manager, h, cell, position, human);
  }
}

void VisitMonster(advManager& manager, mapCell* cell, hero& h, mapPoint position, bool human) {
  if (!cell) return;
  // These fields mark the monster as attacking while the encounter runs. They have to be set
  // before the redraw below, and they are read from the cell first because the encounter may
  // change it.
  manager.attackObjectIndex = cell->objectIndex;
  manager.attackCreatureType = cell->subtype;
  manager.attackMirrored = h.placement.x < position.x() ? 1 : 0;
  // The monster turns toward the hero where the person here may watch; a
  // move hidden from this machine (a computer turn under its shield) draws
  // nothing.
  if (gMapAnimationOn) {
    manager.RedrawMapView(true);
    manager.PresentMapView();
  }
  RunMonsterEncounter(manager, cell, h, position, human);
  // Back to -1, the value for no attacking monster, on every way out of the encounter.
  manager.attackObjectIndex = -1;
  manager.attackCreatureType = -1;
}

int GuardStackCount(double ratio, int roll) {
  // The stronger the hero, the fewer the stacks. An undefined ratio fails every comparison and
  // gives 2, like a very strong hero.
  int k = ratio < 0.5 ? 7 : ratio < 0.67 ? 6 : ratio < 1.0 ? 5 : ratio < 1.5 ? 4 : ratio < 2.0 ? 3 : 2;
  // Ratio 1.2 gives 4 stacks: a roll of 15 makes 3, a roll of 85 makes 5, and 50 keeps 4. The
  // result stays between 1 and 7, as the rise is barred at 7.
  if (roll <= 20) {
    --k;
  } else if (roll >= 80 && k <= 6) {
    ++k;
  }
  return k;
}

// Depends on the cell alone, so the same place yields the same seed on each visit. Both the guard
// layout and the battle use it.
int GuardBattleSeed(mapPoint position) {
  return position.x() * 248071 + position.y() * 276589 + position.level() * 310111 + 155303;
}

bool BuildGuardArmy(const hero& h, int t, int n, mapPoint position, int secondType, int secondCount,
                    int secondStacks, int thirdType, int thirdCount, int thirdStacks, armyGroup& guards) {
  const bool second = secondType != -1;
  const bool third = thirdType != -1;
  // The further kinds may fill six slots at most, which leaves at least one for the main kind. A
  // refusal returns before guards is touched.
  const int extraStacks = (second ? secondStacks : 0) + (third ? thirdStacks : 0);
  if (n <= 0 || !GetCreatureTraits(t) || (second && (secondStacks < 1 || !GetCreatureTraits(secondType))) ||
      (third && (thirdStacks < 1 || !GetCreatureTraits(thirdType))) || extraStacks > armyGroup::kSlots - 1) {
    return false;
  }
  // Must come before the two rolls below, which are drawn in a fixed order: stack count, then
  // upgrade. An extra roll between them would change the guards of a given cell.
  SeedRandom(GuardBattleSeed(position));
  double guardValue = static_cast<double>(n) * aiValueOf(t);
  if (second) guardValue += static_cast<double>(secondCount) * aiValueOf(secondType);
  if (third) guardValue += static_cast<double>(thirdCount) * aiValueOf(thirdType);
  // Double precision; guards worth nothing give an infinite or undefined
  // ratio, which counts as the strongest hero.
  const double ratio = static_cast<double>(h.army.GetAIValue()) / guardValue;
  int k = GuardStackCount(ratio, RandomInRange(1, 100));
  // The rolled number covers the whole line, so the further kinds are taken out of it: 5 rolled
  // with 2 second stacks leaves 3 for the main kind. It is then raised to at least 1 and cut to n,
  // so that no stack is empty. The total cannot pass seven slots.
  if (second) k -= secondStacks;
  if (third) k -= thirdStacks;
  if (k < 1) k = 1;
  if (k > n) k = n;

  guards.Clear();
  spreadOverSlots(guards, 0, k, t, n);
  if (IsBaseTownCreature(t) && k > 1 && !second && !third && RandomBetween(1, 100) <= 50) {
    // One stack in the middle is upgraded, for 5 stacks slot 2. Its count stays as it was.
    guards.type[k / 2] = GetUpgradedCreature(t);
  }
  int next = k;
  if (second) {
    spreadOverSlots(guards, next, secondStacks, secondType, secondCount);
    next += secondStacks;
  }
  if (third) spreadOverSlots(guards, next, thirdStacks, thirdType, thirdCount);
  if ((second || third) && k < 7) {
    // With 3 main stacks and 2 of the second kind the row is 3, 0, 4, 1, 5, 2, 6: second, main,
    // second, main, empty, main, empty. Seven main stacks have no row, hence the test above.
    const int* order = kSlotOrder[k][third ? thirdStacks : 0];
    if (order[0] != kNoOrder) {
      // The reordering reads from a copy, because slots already written would otherwise be read
      // again.
      const armyGroup before = guards;
      for (int j = 0; j < armyGroup::kSlots; ++j) {
        guards.type[j] = before.type[order[j]];
        guards.count[j] = before.count[order[j]];
      }
    }
  }
  return true;
}

// Returns 0 when the hero won, which callers take as leave to hand over the prize. On return from
// a battle, count holds what is left of the main kind.
int FightCreatureGuards(advManager& manager, hero& h, int t, int* count, mapPoint position, int secondType,
                        int secondCount, int secondStacks, int thirdType, int thirdCount, int thirdStacks) {
  // No guards: nothing to fight (and no division by a count of stacks).
  if (!count || *count <= 0) return 0;
  armyGroup guards;
  if (!BuildGuardArmy(h, t, *count, position, secondType, secondCount, secondStacks, thirdType, thirdCount,
                      thirdStacks, guards)) {
    std::fprintf(stderr, "guard battle refused: creature %d with further kinds of %d and %d stacks\n", t,
                 secondStacks, thirdStacks);
    // A nonzero result makes callers treat the refusal like a lost fight, so nothing is given; the
    // count is left as it was.
    return 1;
  }
  // Pairs with the reselection after the battle, so no return may be added between the two.
  manager.PutCurrentHeroOnMap(false, true);
  const int outcome = StartAdventureBattle(manager,
                                           {.position = position,
                                            .attacker = &h,
                                            .attackingArmy = &h.army,
                                            .defendingArmy = &guards,
                                            .seed = GuardBattleSeed(position)},
                                           defeatedHeroes::kRemoved);
  *count = guards.CountOfType(t);
  manager.ReselectCurrent(false, false, true);
  return outcome;
}
