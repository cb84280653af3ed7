// Stand-ins for the rules of other parts of the game that the towns call
// before those rules exist, each with what it answers until its own rule is
// built: game::SetTownOwner, game::RefreshObjectTemplate, game::RevealArea
// (game.h); victoryCondition::IsTargetTown and
// victoryCondition::TestTownUpgrade (scenario_records.h);
// hero::GainExperience and hero::CheckLevelUp (hero_record.h).
#include "game/heroes/hero_record.h"
#include "game/state/game.h"
#include "game/town/town_record.h"

#include <algorithm>
#include <limits>

// Sets the owner, keeping the players' town lists in step: out of the old
// owner's list, appended to the new owner's (while it has room). Claims are
// not recorded or sent, the town's army and the dwellings' growth bonus are
// left alone, nothing is revealed and no victory is tested.
void game::SetTownOwner(int townIndex, int newOwner, bool, bool) {
  if (townIndex < 0 || static_cast<size_t>(townIndex) >= towns.size()) return;
  if (newOwner < -1 || newOwner >= kPlayerCount) newOwner = -1;
  town& place = towns[static_cast<size_t>(townIndex)];
  if (place.owner == newOwner) return;
  place.reserved2 = 0;
  if (place.owner != -1) place.RemoveFromOwner();
  place.owner = static_cast<int8_t>(newOwner);
  if (newOwner == -1) return;
  player& gaining = players[newOwner];
  if (gaining.townCount < kMaxPlayerTowns) gaining.towns[gaining.townCount++] = static_cast<uint8_t>(townIndex);
}

// Nothing: map pictures do not change yet.
void game::RefreshObjectTemplate(mapCell&) {}

// Nothing: the shroud stays as it is.
void game::RevealArea(int, int, int, int, int, bool) {}

// No: no town is a victory condition's town yet.
bool victoryCondition::IsTargetTown(const town&) const { return false; }

// No, and the record is left unmarked.
bool victoryCondition::TestTownUpgrade() { return false; }

// Adds the amount, stopping at the int32 limits, and answers 0: levels are
// not gained yet.
int hero::GainExperience(int amount, bool, bool) {
  const int64_t sum = int64_t{experience} + amount;
  experience = static_cast<int32_t>(
      std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
  return 0;
}

// Nothing: the level stays.
void hero::CheckLevelUp() {}
