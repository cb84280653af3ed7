// Dwellings set up from the map, boat records and the hero a random hero
// object stands for.
#include "game/heroes/creature_table.h"
#include "game/heroes/hero_tables.h"
#include "game/shell/random.h"
#include "game/state/game.h"

#include <iterator>

namespace {

// Creature types of the one-creature dwellings by subtype; 59-63 hold 0.
constexpr int32_t kOneCreatureDwellings[kOneCreatureDwellingTypes] = {
    106, 96, 74, 66, 68, 10, 14, 112, 12, 94, 54, 104, 16, 113, 52, 18, 114, 30, 36, 86, 98, 84,
    44, 102, 26, 4, 72, 46, 110, 42, 100, 34, 80, 76, 78, 8, 38, 48, 90, 88, 50, 82, 92, 28,
    40, 22, 70, 115, 60, 108, 20, 24, 64, 62, 56, 58, 0, 2, 6, 0, 0, 0, 0, 0};
// Slot order matters: the first creature of a row decides the town type of the whole dwelling.
constexpr int32_t kFourCreatureDwellings[kFourCreatureDwellingTypes][dwelling::kSlots] = {
    {112, 114, 113, 115}, {32, 33, 116, 117}};

constexpr int kGuardingLevel = 4;  // levels count from 0

// The town type whose creature the dwelling's first slot holds, or -1.
int townTypeOfCreature(int32_t creature) {
  // An id without traits, such as the -1 of an empty slot, counts as belonging to no town.
  const creatureTraits* traits = GetCreatureTraits(creature);
  return traits ? traits->faction : -1;
}

// Adds change to the recruits of the dwelling's first creature in each
// town of its type that its owner holds.
void changeTownGrowth(const dwelling& place, int change) {
  // An unowned dwelling has no towns to change, which lets SetOwner call this for both the old and
  // the new owner without checks.
  if (place.owner < 0) return;
  const int townType = townTypeOfCreature(place.creatures[0]);
  if (townType < 0) return;
  for (town& each : gGame->towns) {
    if (each.owner == place.owner && each.type == townType) each.AddRecruits(place.creatures[0], change);
  }
}

}  // namespace

// Kind 17 with subtype 7 gives 112 in slot 0 and -1 in the others; kind 20 with subtype 1 gives
// 116 in slot 2. Unknown kinds and subtypes give -1.
int32_t DwellingCreature(int kind, int subtype, int slot) {
  if (slot < 0 || slot >= dwelling::kSlots) return -1;
  if (kind == 17 && subtype >= 0 && subtype < kOneCreatureDwellingTypes) {
    return slot == 0 ? kOneCreatureDwellings[subtype] : -1;
  }
  if (kind == 20 && subtype >= 0 && subtype < kFourCreatureDwellingTypes) return kFourCreatureDwellings[subtype][slot];
  return -1;
}

void dwelling::InitFromMap(int8_t newOwner) {
  guards.Clear();
  for (int slot = 0; slot < kSlots; ++slot) {
    creatures[slot] = DwellingCreature(kind, subtype, slot);
    // Restock skips slots without a creature, so their counts are zeroed here.
    available[slot] = 0;
  }
  spare = 255;
  // Cleared before SetOwner so that no bonus is taken back from a previous owner's towns. The
  // creatures must already be filled in, since the first one selects the towns.
  owner = -1;
  Restock();
  SetOwner(newOwner);
}

void dwelling::Restock() {
  // Guards are rebuilt from nothing, so repeated restocking does not pile them up.
  guards.Clear();
  const bool townCreatures = townTypeOfCreature(creatures[0]) >= 0;
  for (int slot = 0; slot < kSlots; ++slot) {
    const creatureTraits* traits = GetCreatureTraits(creatures[slot]);
    if (!traits) continue;
    // The count is set, not added to, so creatures left from before do not accumulate.
    available[slot] = static_cast<int16_t>(traits->growth);
    // A growth of 2 gives 6 guards. Whether the dwelling is guarded depends on its first creature,
    // but the level is tested slot by slot.
    if (townCreatures && traits->level >= kGuardingLevel) guards.Add(creatures[slot], 3 * traits->growth, -1);
  }
}

void dwelling::SetOwner(int8_t newOwner) {
  if (newOwner == owner) return;
  // The old bonus is taken back while owner still names the old player, because changeTownGrowth
  // reads that field. Going from player 2 to 5 lowers the matching towns of 2, then raises those
  // of 5.
  changeTownGrowth(*this, -1);
  owner = newOwner;
  changeTownGrowth(*this, 1);
}

// Reuses the first free record before growing the array, so the indexes of other boats stay valid.
// The record is not marked as used here; the caller must do that before asking for another.
int game::AllocBoat() {
  for (size_t i = 0; i < boats.size(); ++i) {
    if (!boats[i].inUse) return static_cast<int>(i);
  }
  if (boats.size() >= kMaxBoats) return -1;
  // Growing can move the array, so references to boats held from before are no longer valid.
  boats.emplace_back();
  return static_cast<int>(boats.size() - 1);
}

int game::CreateBoat(int x, int y, int level, int owner, bool /*noNetwork*/, int boatKind) {
  const int index = AllocBoat();
  if (index < 0) return -1;
  boat& record = boats[static_cast<size_t>(index)];
  // A reused record may still carry an old placement, so it is taken off the map before its values
  // are wiped.
  record.placement.RemoveFromMap();
  record.placement.Clear();
  record.placement.x = static_cast<int16_t>(x);
  record.placement.y = static_cast<int16_t>(y);
  record.placement.level = static_cast<int16_t>(level);
  record.inUse = 1;
  // ReadBoats refuses a saved game in which this byte differs from the record's position.
  record.index = static_cast<uint8_t>(index);
  record.boatKind = static_cast<uint8_t>(boatKind);
  record.facing = 2;
  // An owner of -1 is stored as 255, the value for no owner.
  record.owner = static_cast<uint8_t>(owner);
  record.hero = -1;
  record.aboard = 0;
  // Comes last, once the position is filled in; the index ties the map object to this record.
  record.placement.PlaceOnMap(kObjectBoat, index);
  return index;
}

// Tries the carried hero first, counting carriedNumber from 1, and falls back to a random free
// hero when any check fails. The carried path also records the new owner, while the random path
// just returns the id.
int game::PickHeroForTownType(int townType, int playerIndex, int carriedNumber) {
  constexpr int kTownTypes = 8;
  if (gIsCampaignGame && carriedNumber >= 1) {
    const int c = campaign.campaignId;
    const int s = campaign.scenarioIndex;
    if (c >= 0 && c < campaignState::kCampaigns && s >= 0 && s < campaignState::kScenarios) {
      const int block = campaign.scenarioRules[c][s].carryInBlock;
      const int slot = carriedNumber - 1;
      if ((block == 0 || block == 1) && slot < static_cast<int>(std::size(campaign.carryHeroes[block])) &&
          campaign.carryHeroCount[block] >= carriedNumber) {
        const hero& carried = campaign.carryHeroes[block][slot];
        const int id = carried.id;
        if (IsValidHeroId(id) && (heroOwner[id] == kHeroFree || heroOwner[id] == kHeroInTavern)) {
          // The carried record replaces the whole hero under the same id.
          heroes[id] = carried;
          heroOwner[id] = static_cast<uint8_t>(playerIndex);
          campaign.placedCarryHeroes[slot] = static_cast<int8_t>(id);
          return id;
        }
      }
    }
  }
  // Each town type has two neighbouring hero classes: type 3 covers 6 and 7. A type out of range
  // uses classes 0 and 1.
  const int firstClass = townType >= 0 && townType < kTownTypes ? 2 * townType : 0;
  auto candidate = [&](int id) {
    const int heroClass = gHeroTraits[id].heroClass;
    return heroOwner[id] == kHeroFree && (heroClass == firstClass || heroClass == firstClass + 1);
  };
  int count = 0;
  for (int id = 0; id < hero::kIds; ++id) count += candidate(id) ? 1 : 0;
  if (count == 0) return -1;
  int n = RandomInRange(0, count - 1);
  for (int id = 0; id < hero::kIds; ++id) {
    // n drops only on candidates, as the test order ensures. With candidates 4, 9 and 12 and n at
    // 1, hero 4 lowers it to 0 and 9 is returned.
    if (candidate(id) && n-- == 0) return id;
  }
  return -1;
}
