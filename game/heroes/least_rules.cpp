// The stand-ins of least_rules.h, each with what it answers until its own
// rule is built.
#include "game/heroes/least_rules.h"

#include "game/heroes/creature_table.h"
#include "game/heroes/hero_record.h"
#include "game/state/game.h"

heroTraits gHeroTraits[kHeroTraitCount];
heroClassTraits gHeroClassTraits[kHeroClassCount];

// Learns nothing and answers 0: no hero has secondary skills yet.
int hero::AddSecondarySkill(int, int) { return 0; }

// 1: no skill or specialty raises a hero's spell points yet.
float hero::GetSpellPointFactor() const { return 1.0f; }

// 0: a day's movement is not worked out yet.
int hero::GetMaxMovementNow() const { return 0; }

// Empties the army and puts one of the row's first creature in slot 0,
// whatever the flag: the count ranges and the other two creatures are not
// drawn yet.
void game::GiveHeroStartingArmy(int heroId, int, bool) {
  if (!IsValidHeroId(heroId)) return;
  armyGroup& army = heroes[heroId].army;
  army.Clear();
  const int first = gHeroTraits[heroId].startingCreatures[0];
  if (IsValidCreatureId(first)) army.Add(first, 1, 0);
}

// Empties the slot: taverns offer no new hero yet.
void game::FillTavernSlot(int32_t (&pair)[2], int slot, int) {
  if (slot == 0 || slot == 1) pair[slot] = -1;
}
