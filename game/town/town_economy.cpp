// A town's daily gold, the weekly growth of its dwellings and the pools of
// creatures waiting to be recruited.
#include "game/heroes/creature_table.h"
#include "game/heroes/hero_record.h"
#include "game/resources/artifact_ids.h"
#include "game/shell/random.h"
#include "game/state/game.h"
#include "game/town/building_tables.h"
#include "game/town/town_record.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace {

// Works out a town's gold and fills its creature pools. Slots 0 to 6 are the basic dwellings and
// slot + 7 is the upgrade of each. AddWeeklyRecruits asks GetWeeklyGrowth for each slot, which
// sums creature, horde, fort, artifact and outside dwelling shares, and passes the result to
// ChangePool, which keeps the pool in range. The growth methods only read the town, so they can be
// called at any time for display.
constexpr int kGoldPerHall[4] = {500, 1000, 2000, 4000};
constexpr int kGrailGold = 5000;

bool isSlot(int slot) { return slot >= 0 && slot < town::kDwellingSlots; }

// An unknown creature, such as the -1 of a bad slot, grows by 0.
int creatureGrowth(int creature) {
  const creatureTraits* traits = GetCreatureTraits(creature);
  return traits ? traits->growth : 0;
}

}  // namespace

int town::GetDwellingCreature(int slot) const { return isSlot(slot) ? gTownDwellingCreatures[type][slot] : -1; }

int16_t town::GetGoldIncome(bool withResourceSilo) const {
  int gold = kGoldPerHall[0];
  // Searched from the highest hall down, so the best standing one sets the sum; with none of the
  // three the base 500 remains. A capitol and the grail give 4000 + 5000 = 9000, which fits the
  // 16-bit result.
  for (int hall = 3; hall >= 1; --hall) {
    if (IsStanding(kBuildingBasicHall + hall)) {
      gold = kGoldPerHall[hall];
      break;
    }
  }
  if (withResourceSilo && IsStanding(kBuildingResourceSilo)) gold += GetFactionInfo()[kResourceGold];
  if (IsBuilt(kBuildingGrail)) gold += kGrailGold;
  return static_cast<int16_t>(gold);
}

// Based on the creature's own growth, without horde or artifact shares: a growth of 9 gives 9 with
// a castle and 4 with a citadel.
int town::GetFortGrowthBonus(int creature) const {
  if (IsStanding(kBuildingCastle)) return creatureGrowth(creature);
  if (IsStanding(kBuildingCitadel)) return creatureGrowth(creature) / 2;
  return 0;
}

int town::GetHordeBuildingFor(int slot) const {
  if (!isSlot(slot) || !IsBuilt(kBuildingFirstDwelling + slot)) return kNoBuilding;
  for (int entry = 0; entry < 4; ++entry) {
    if (IsBuilt(kHordeBuildingKeys[entry]) && gHordeBuildings[type][entry].slot == slot) {
      return kHordeBuildingKeys[entry];
    }
  }
  return kNoBuilding;
}

int town::GetHordeBonusFor(int slot) const {
  if (GetHordeBuildingFor(slot) == kNoBuilding) return 0;
  int bonus = 0;
  for (int entry = 0; entry < 4; ++entry) {
    const hordeEntry& horde = gHordeBuildings[type][entry];
    // A later matching entry overwrites an earlier one; the bonuses are not added together.
    if (IsBuilt(kHordeBuildingKeys[entry]) && horde.slot == slot) bonus = horde.bonus;
  }
  return bonus;
}

int town::GetArtifactGrowthBonus(int slot) const {
  if (!isSlot(slot)) return 0;
  // Basic and upgraded slots share a tier, so slot 8 is tier 1 like slot 1. Tier 1 uses the first
  // growth artifact for 5 creatures per hero, tier 5 the fifth for 1; tiers 0 and 6 have none.
  const int tier = slot % 7;
  if (tier < 1 || tier > 5) return 0;
  const int artifact = kFirstGrowthArtifact + tier - 1;
  const int perHero = 6 - tier;
  // The hero in the gate is the visiting hero, or a hero standing on the
  // town's cell without being recorded as one.
  int gateHero = visitingHero;
  if (gateHero == -1) {
    const mapCell* cell = GetCell();
    if (cell && cell->kind == kObjectHero) gateHero = static_cast<int>(cell->value);
  }
  int bonus = 0;
  for (int heroId : {static_cast<int>(garrisonHero), gateHero}) {
    if (IsValidHeroId(heroId) && gGame->heroes[heroId].HasArtifact(artifact)) bonus += perHero;
  }
  return bonus;
}

int16_t town::GetWeeklyGrowth(int slot) const {
  if (!isSlot(slot) || !IsBuilt(kBuildingFirstDwelling + slot)) return 0;
  // A basic dwelling's creatures grow in its upgrade's slot once it stands.
  if (slot <= 6 && IsBuilt(kBuildingFirstUpgradedDwelling + slot)) return 0;
  int64_t growth = 0;
  for (int entry = 0; entry < 4; ++entry) {
    if (IsBuilt(kHordeBuildingKeys[entry]) && gHordeBuildings[type][entry].slot == slot) {
      growth = gHordeBuildings[type][entry].bonus;
    }
  }
  // The count is read as signed, so a negative one lowers the growth.
  growth += static_cast<int16_t>(outsideDwellings[slot]);
  if (owner != -1) growth += GetArtifactGrowthBonus(slot);
  const int creature = GetDwellingCreature(slot);
  growth += creatureGrowth(creature) + GetFortGrowthBonus(creature);
  // Comes last so that the half covers all shares: horde 3, outside 1, creature 8 and castle 8
  // make 20, and the grail raises that to 30.
  if (IsBuilt(kBuildingGrail)) growth += growth / 2;
  return static_cast<int16_t>(growth);
}

void town::ChangePool(int slot, int change) {
  if (!isSlot(slot)) return;
  // Summed in 64 bits so the change cannot overflow before the clamp: 32760 + 20 ends at 32767,
  // and 5 - 8 at 0.
  const int64_t pool = int64_t{available[slot]} + change;
  available[slot] = static_cast<int16_t>(std::clamp<int64_t>(pool, 0, std::numeric_limits<int16_t>::max()));
}

void town::AddWeeklyRecruits(int creatureA, int creatureB, int extra) {
  for (int slot = 0; slot < kDwellingSlots; ++slot) {
    int growth = GetWeeklyGrowth(slot);
    // Skipped before the extra is added, so a dwelling that is not built gains nothing from it.
    if (growth <= 0) continue;
    const int creature = GetDwellingCreature(slot);
    // The extra is halved too in a neutral town: growth 9 with extra 5 adds 7.
    if (creature == creatureA || creature == creatureB) growth += extra;
    // Nobody recruits in a neutral town, whose pools fill more slowly.
    ChangePool(slot, owner == -1 ? growth / 2 : growth);
  }
}

// Changes the first slot that offers the creature; one the town does not raise is ignored.
void town::AddRecruits(int32_t creature, int change) {
  for (int slot = 0; slot < kDwellingSlots; ++slot) {
    if (GetDwellingCreature(slot) != creature) continue;
    ChangePool(slot, change);
    return;
  }
}

void town::AdjustOutsideDwellings(int creature, int delta) {
  for (int slot = 0; slot < kDwellingSlots; ++slot) {
    if (GetDwellingCreature(slot) != creature) continue;
    outsideDwellings[slot] = SaturatingAdd(outsideDwellings[slot], delta);
    // A basic creature's dwelling also feeds its upgraded slot.
    if (slot <= 6) outsideDwellings[slot + 7] = SaturatingAdd(outsideDwellings[slot + 7], delta);
    return;
  }
}

void town::PickRandomOwnedDwellingCreature() {
  std::vector<const dwelling*> owned;
  for (const dwelling& each : gGame->dwellings) {
    if (each.owner == owner) owned.push_back(&each);
  }
  // Cleared first, so a town without a usable dwelling offers nothing. extraAvailable keeps its
  // old value then, so extraCreature must be checked before it is read.
  extraCreature = -1;
  if (owned.empty()) return;
  const dwelling& chosen = *owned[static_cast<size_t>(RandomInRange(0, static_cast<int>(owned.size()) - 1))];
  // A dwelling of several creatures offers its first.
  if (!IsValidCreatureId(chosen.creatures[0])) return;
  extraCreature = chosen.creatures[0];
  extraAvailable = static_cast<int16_t>(creatureGrowth(extraCreature));
}
