// Stand-ins for rules that later work builds (starting armies, taverns,
// random artifacts, the end-of-game test), each with what it answers
// until its own rule is built.
#include "game/heroes/creature_table.h"
#include "game/heroes/hero_record.h"
#include "game/heroes/hero_tables.h"
#include "game/state/game.h"

// Empties the army and puts one of the row's first creature in slot 0,
// whatever the flag: the count ranges and the other two creatures are not
// drawn yet.
void game::GiveHeroStartingArmy(int heroId, int, bool) {
  if (!IsValidHeroId(heroId)) return;
  armyGroup& army = heroes[heroId].army;
  army.Clear();
  const int first = gHeroTraits[static_cast<size_t>(heroId)].startingCreatures[0];
  if (IsValidCreatureId(first)) army.Add(first, 1, 0);
}

// Empties the slot: taverns offer no new hero yet.
void game::FillTavernSlot(int32_t (&pair)[2], int slot, int) {
  if (slot == 0 || slot == 1) pair[slot] = -1;
}

// 0, the answer when no artifact of the classes is left to draw: nothing
// is drawn yet.
int game::PickRandomArtifact(int) { return 0; }

// Nothing: the end of the game is not tested yet.
void CheckGameOver(int) {}

// False: no victory condition is tested yet.
bool victoryCondition::TestArtifact() { return false; }
