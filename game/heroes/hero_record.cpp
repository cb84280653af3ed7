// The hero's small queries and changes.
#include "game/heroes/hero_record.h"

#include "game/state/game.h"
#include "game/state/game_events.h"
#include "game/state/turn_state.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

// Answers questions about a single hero record and changes it in place. Owner lookups turn the
// owner index into a player of the global game object, so gGame must be set before an owned hero
// is asked. The skill sum, strength factor and maximum spell points read skills through
// GetPrimarySkill and so work on held values, not the stored bytes.
int32_t gHeroHirePrice = 2500;
bool gBattleLoserFled = false;
bool gBattleLoserKeptArmy = false;

namespace {

// Flags that outlast ClearTemporaryBonuses: bits 0, 1, 17-19, 22-24, 30, 31.
constexpr uint32_t kLastingFlags = 0x3u | (0x7u << 17) | (0x7u << 22) | (0x3u << 30);

}  // namespace

bool hero::IsOwnedByHuman() const { return owner >= 0 && gGame->IsHumanPlayer(owner); }

player* hero::GetOwnerPlayer() const {
  if (owner < 0 || owner >= kPlayerCount) return nullptr;
  return &gGame->players[owner];
}

// Holds the value only on reading and leaves the stored one alone: a stored -2 answers 0 for
// attack but 1 for knowledge. The index must be 0-3.
int hero::GetPrimarySkill(int which) const {
  const int lowest = which < 2 ? 0 : 1;
  return std::clamp<int>(primarySkills[which], lowest, 99);
}

int hero::GetPrimarySkillSum() const {
  return GetPrimarySkill(0) + GetPrimarySkill(1) + GetPrimarySkill(2) + GetPrimarySkill(3);
}

// A geometric mean: attack 10 and defence 0 give sqrt(1.5 * 1), about 1.22.
float hero::GetAttackDefenseFactor() const {
  const double attack = 1 + 0.05 * GetPrimarySkill(0);
  const double defence = 1 + 0.05 * GetPrimarySkill(1);
  return static_cast<float>(std::sqrt(attack * defence));
}

int hero::GetFacingSpriteGroup() const { return FacingSpriteGroup(facing); }

bool hero::IsWithinRoamArea(mapPoint position) const {
  if (roamRadius < 0 || roamCentreX == 255) return true;
  if (position.level() != placement.level) return false;
  // With radius 3, a position 2 columns and 2 rows away is outside.
  return std::abs(position.x() - roamCentreX) + std::abs(position.y() - roamCentreY) <= roamRadius;
}

void hero::ForgetPlacesOutsideMap(int mapSize, int levels) {
  const auto inside = [&](int x, int y, int level) {
    return x >= 0 && y >= 0 && x < mapSize && y < mapSize && level >= 0 && level < levels;
  };
  // Only -1 in both coordinates means no destination; a single -1 is tested and cleared.
  if ((destX != -1 || destY != -1) && !inside(destX, destY, destLevel)) {
    destX = destY = -1;
    destLevel = 0;
    aiGoalCost = 0;
  }
  // The roam centre stores no level of its own, so the hero's current one is tested.
  if (roamCentreX != 255 && !inside(roamCentreX, roamCentreY, placement.level)) {
    roamCentreX = roamCentreY = 255;
    roamRadius = -1;
  }
}

bool hero::HasVisitedObject(const mapCell& cell) const {
  // Cell values 5 and 37 share bit 5.
  return (visitedMasks[7] >> (cell.value % 32)) & 1;
}

void hero::SetObjectVisited(const mapCell& cell) { visitedMasks[7] |= 1u << (cell.value % 32); }

int hero::CountStacksOfType(int creature) const {
  int stacks = 0;
  for (int i = 0; i < armyGroup::kSlots; ++i) {
    if (army.type[i] == creature && army.count[i] > 0) ++stacks;
  }
  return stacks;
}

void hero::ReplaceCreatureType(int oldType, int newType) { army.ReplaceCreatureTypes(oldType, newType); }

void hero::GiveResourceToOwner(int resource, int amount) {
  player* owned = GetOwnerPlayer();
  if (!owned) return;
  if (resource >= 0 && resource < kResourceCount) {
    // Summed wide: a stock never goes below 0 and never wraps round.
    const int64_t sum = int64_t{owned->resources[resource]} + amount;
    owned->resources[resource] = static_cast<int32_t>(std::clamp<int64_t>(sum, 0, std::numeric_limits<int32_t>::max()));
  }
  if (owned == gTurn.currentPlayer) GameEvents().UpdateResourceBar();
}

void hero::ClearTemporaryBonuses() {
  tempMorale = 0;
  tempLuck = 0;
  // The boat and tavern bits must survive, as they record where the hero is.
  flags &= kLastingFlags;
}

int hero::GetMaxSpellPoints() const {
  // The fraction is dropped: factor 1.25 with knowledge 3 gives 37.
  return static_cast<int>(static_cast<double>(GetSpellPointFactor()) * 10 * GetPrimarySkill(3));
}
