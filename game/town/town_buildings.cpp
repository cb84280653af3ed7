// What a town may build, what building costs, and what building does to
// the town and around it.
#include "game/heroes/creature_table.h"
#include "game/heroes/hero_record.h"
#include "game/state/game.h"
#include "game/state/turn_state.h"
#include "game/town/building_costs.h"
#include "game/town/building_tables.h"
#include "game/town/town_record.h"

#include <bit>

namespace {

// Answers what a town may build and carries a building out, using two bit masks: standingBuildings
// holds what is there now, builtBuildings adds what the standing buildings replaced. BuyBuilding
// checks with CanBuild, takes the cost and hands over to BuildBuilding. That calls AddBuilding to
// change the standing mask, then UpdateBuiltMask to derive the built one, and last applies the
// effects on spells, map and heroes. Code that changes standingBuildings must bring builtBuildings
// in line before prerequisites are asked again.
constexpr uint64_t kFortBuildings =
    BuildingBit(kBuildingFort) | BuildingBit(kBuildingCitadel) | BuildingBit(kBuildingCastle);

bool isBuildingNumber(int building) { return building >= 0 && building < kBuildingCount; }

// The horde building that follows one in its chain: 19 after 18, 25 after
// 24.
int nextHordeBuilding(int key) { return key == kBuildingHorde1 ? kBuildingHorde1Upgraded : kBuildingHorde2Upgraded; }

// Some human player is on the owner's team (equal team numbers).
bool humanOnOwnersTeam(const town& place) {
  // A town without an owner has an index outside the team table, so it is answered before the
  // table is read.
  if (place.owner < 0 || place.owner >= kPlayerCount) return false;
  const int8_t* teams = gGame->header.teams;
  for (int colour = 0; colour < kPlayerCount; ++colour) {
    // The owner matches its own team number, so a human owner counts as well as a human ally.
    if (teams[colour] == teams[place.owner] && gGame->IsHumanPlayer(colour)) return true;
  }
  return false;
}

bool ownerHasCapitol(const town& place) {
  const player* owned = place.GetOwnerPlayer();
  return owned && owned->HasCapitol();
}

const town* townById(int id) {
  // The negative test comes first because the cast would turn a negative id into a huge index.
  if (id < 0 || static_cast<size_t>(id) >= gGame->towns.size()) return nullptr;
  return &gGame->towns[static_cast<size_t>(id)];
}

}  // namespace

// True also for a building since replaced by its upgrade, which is what prerequisites need;
// IsStanding asks for the building itself.
bool town::IsBuilt(int building) const { return isBuildingNumber(building) && (builtBuildings & BuildingBit(building)); }

bool town::IsStanding(int building) const {
  return isBuildingNumber(building) && (standingBuildings & BuildingBit(building));
}

const resourceAmounts& town::GetBuildingCost(int building) const { return BuildingCostOf(type, building); }

void town::CopyBuildingCost(int building, int32_t out[7]) const {
  const resourceAmounts& cost = GetBuildingCost(building);
  std::copy(cost.begin(), cost.end(), out);
}

// Packs the nonzero costs to the front and returns how many there are. A cost of {5, 0, 5, 0, 0,
// 0, 1000} gives kinds 0, 2, 6, amounts 5, 5, 1000 and the answer 3; the entries after that are
// left unwritten.
int town::GetCostItems(int building, int kinds[7], int amounts[7]) const {
  const resourceAmounts& cost = GetBuildingCost(building);
  int items = 0;
  for (int resource = 0; resource < kResourceCount; ++resource) {
    if (cost[resource] <= 0) continue;
    kinds[items] = resource;
    amounts[items] = cost[resource];
    ++items;
  }
  return items;
}

bool town::IsBuildingAllowed(int building) const {
  return isBuildingNumber(building) && (allowedBuildings & BuildingBit(building));
}

// True only for a building the town's type has but this town excludes; one foreign to the type is
// neither allowed nor forbidden.
bool town::IsBuildingForbidden(int building) const {
  return isBuildingNumber(building) && (gTownBuildingSet[type] & BuildingBit(building)) && !IsBuildingAllowed(building);
}

// The town's type must be set before this, as the mask starts from that type's building set.
void town::SetAllowedBuildings(uint64_t excluded) { allowedBuildings = gTownBuildingSet[type] & ~excluded; }

// A boatX of 255 marks a town with no place for a boat.
bool town::HasWater() const { return boatX != 255; }

uint64_t town::GetPrerequisites(int building) const {
  if (!isBuildingNumber(building)) return 0;
  uint64_t needs = gBuildingPrerequisites[type][building];
  // The tutorial's first town builds its third dwelling without a
  // blacksmith of its own (the fourth dwelling, which it needs, still does).
  if (gGame->tutorial && type == 0 && building == kBuildingFirstDwelling + 2) needs &= ~BuildingBit(kBuildingBlacksmith);
  return needs;
}

bool town::CanBuild(int building) const {
  // Any nonzero builtToday blocks building, so the values 1 and 2 set by BuildBuilding both count.
  if (builtToday != 0 || !IsBuildingAllowed(building)) return false;
  // A shipyard needs its water and a capitol an owner without one; both,
  // like every building, are built only once and after what they need, as
  // the computer player builds without the hall's checks.
  if (building == kBuildingShipyard && !HasWater()) return false;
  if (building == kBuildingCapitol && ownerHasCapitol(*this)) return false;
  if (IsBuilt(building)) return false;
  const uint64_t needs = GetPrerequisites(building);
  // Every needed bit must be present: with needs 0110 and built 0010 the masked result is 0010, so
  // the answer is no.
  return (builtBuildings & needs) == needs;
}

// Ignores the day's building and what is already built, and asks whether the needed buildings are
// allowed rather than present. The shipyard and the capitol are decided by their special condition
// alone.
bool town::CanEverBuild(int building) const {
  if (!IsBuildingAllowed(building)) return false;
  if (building == kBuildingShipyard) return HasWater();
  if (building == kBuildingCapitol) return !ownerHasCapitol(*this);
  const uint64_t needs = gBuildingPrerequisites[type][building];
  return (allowedBuildings & needs) == needs;
}

// Applies CanBuild's conditions to all buildings at once, except for builtToday, so the result
// does not change once the town has built today.
uint64_t town::GetBuildableBuildings() const {
  uint64_t buildable = 0;
  for (int building = 0; building < kBuildingCount; ++building) {
    const uint64_t needs = GetPrerequisites(building);
    if (!IsBuilt(building) && (builtBuildings & needs) == needs) buildable |= BuildingBit(building);
  }
  buildable &= allowedBuildings;
  if (!HasWater()) buildable &= ~BuildingBit(kBuildingShipyard);
  if (ownerHasCapitol(*this)) buildable &= ~BuildingBit(kBuildingCapitol);
  return buildable;
}

bool town::CanAffordBuilding(int building) const {
  if (!gGame || gTurn.currentPlayerIndex < 0 || gTurn.currentPlayerIndex >= kPlayerCount) return false;
  int32_t cost[kResourceCount] = {};
  CopyBuildingCost(building, cost);
  // The purse is that of the player whose turn it is, while BuyBuilding charges the town's owner.
  const player& payer = gGame->players[gTurn.currentPlayerIndex];
  for (int resource = 0; resource < kResourceCount; ++resource) {
    if (payer.resources[resource] < cost[resource]) return false;
  }
  return true;
}

bool town::BuyBuilding(int building) {
  player* buyer = GetOwnerPlayer();
  if (!buyer || !CanBuild(building)) return false;
  const resourceAmounts& cost = GetBuildingCost(building);
  for (int resource = 0; resource < kResourceCount; ++resource) {
    // All resources are checked before any is taken, so a refused purchase leaves the owner's
    // stock untouched.
    if (buyer->resources[resource] < cost[resource]) return false;
  }
  for (int resource = 0; resource < kResourceCount; ++resource) buyer->resources[resource] -= cost[resource];
  BuildBuilding(building, true, true);
  return true;
}

// Changes the standing mask and the creature pools, and returns the building that ends up shown,
// which can be the upgraded horde form. It leaves builtBuildings alone, so the caller must run
// UpdateBuiltMask afterwards.
int town::AddBuilding(int building) {
  if (!isBuildingNumber(building)) return building;
  int shown = building;
  standingBuildings |= BuildingBit(building);
  standingBuildings &= ~gReplacedBuildings[type][building];

  for (int entry = 0; entry < 4; ++entry) {
    const int key = kHordeBuildingKeys[entry];
    const int slot = gHordeBuildings[type][entry].slot;
    // A negative slot means this type has no horde building for the entry.
    if (slot < 0) continue;
    if (building == key) {
      // The horde building takes the place of the plain dwelling it serves: for slot 2 the third
      // dwelling's bit is cleared.
      standingBuildings &= ~BuildingBit(kBuildingFirstDwelling + slot);
      // Built over an upgraded dwelling, the horde building takes its
      // upgraded form.
      if (slot <= 6 && IsStanding(kBuildingFirstUpgradedDwelling + slot)) {
        standingBuildings &= ~(BuildingBit(building) | BuildingBit(kBuildingFirstUpgradedDwelling + slot));
        shown = nextHordeBuilding(key);
        standingBuildings |= BuildingBit(shown);
      }
    } else if (IsStanding(key) && building == kBuildingFirstUpgradedDwelling + slot) {
      standingBuildings &= ~(BuildingBit(building) | BuildingBit(key));
      shown = nextHordeBuilding(key);
      standingBuildings |= BuildingBit(shown);
    }
  }

  if (building >= kBuildingFirstDwelling && building < kBuildingFirstUpgradedDwelling) {
    const creatureTraits* creature = GetCreatureTraits(GetDwellingCreature(building - kBuildingFirstDwelling));
    // The new dwelling opens with one week's base growth, without fort or horde bonuses, and this
    // overwrites whatever the pool held.
    available[building - kBuildingFirstDwelling] = static_cast<int16_t>(creature ? creature->growth : 0);
  } else if (building >= kBuildingFirstUpgradedDwelling) {
    // The waiting basic creatures move up with their dwelling.
    const int basic = building - kBuildingFirstUpgradedDwelling;
    available[basic + 7] = available[basic];
    available[basic] = 0;
  }

  // Two types show a companion beside each hall level.
  if (type == 1 || type == 4) {
    static constexpr int kCompanions[4] = {23, 27, 28, 29};
    if (building >= kBuildingBasicHall && building <= kBuildingCapitol) {
      // The nested call's answer is dropped, so the caller is still told of the hall and not of
      // its companion.
      AddBuilding(kCompanions[building - kBuildingBasicHall]);
    }
  }
  return shown;
}

// Only the sets of standing buildings are joined, in one pass, so each set has to name everything
// below its building, not just the step before it.
void town::UpdateBuiltMask() {
  uint64_t built = standingBuildings;
  for (int building = 0; building < kBuildingCount; ++building) {
    if (standingBuildings & BuildingBit(building)) built |= gReplacedBuildings[type][building];
  }
  builtBuildings = built;
}

bool town::IsFortified() const { return (standingBuildings & kFortBuildings) != 0; }

int town::BuildBuilding(int building, bool setBuiltToday, bool visitorBonuses) {
  // Both states are taken before AddBuilding changes the mask, to tell a new fort or capitol from
  // an old one further down.
  const bool fortBefore = IsFortified();
  const bool capitolBefore = IsStanding(kBuildingCapitol);
  const int shown = AddBuilding(building);
  if (setBuiltToday && building != kBuildingBoatInDock) {
    // A team of computers on the easy levels waits a day longer.
    builtToday = gGame->setup.difficulty > 1 || humanOnOwnersTeam(*this) ? 1 : 2;
  }
  UpdateBuiltMask();

  if (building >= kBuildingMageGuild && building <= kBuildingMageGuild + 4) {
    // The level is the building number plus one, which relies on the first guild being number 0.
    mageGuildLevel = static_cast<uint8_t>(building + 1);
    CountGuildSpells();
  } else if (type == 2 && building == kBuildingSpecial3) {
    CountGuildSpells();
  }
  TeachSpellsToHeroes(nullptr);

  const bool capitolNow = IsStanding(kBuildingCapitol);
  const bool fortNow = IsFortified();
  // The map picture is refreshed only when the town first becomes fortified or gains a capitol;
  // going from fort to citadel does not trigger it.
  if ((capitolNow && !capitolBefore) || (fortNow && !fortBefore)) {
    if (mapCell* cell = GetCell()) gGame->RefreshObjectTemplate(*cell);
  }
  if (gGame->header.victory.TestTownUpgrade()) CheckGameOver(0);

  if (type == 2 && building == kBuildingSpecial2) gGame->RevealArea(x, y, level, owner, 20, false);
  if (type == 2 && building == kBuildingGrail) {
    const int size = gGame->map.size;
    for (int mapLevel = 0; mapLevel < gGame->map.LevelCount(); ++mapLevel) {
      // The map's full size as radius from the centre reaches the corners: on a map 72 wide they
      // are about 51 cells away.
      gGame->RevealArea(size / 2, size / 2, mapLevel, owner, size, false);
    }
  }

  if (visitorBonuses) {
    for (int heroId : {static_cast<int>(garrisonHero), static_cast<int>(visitingHero)}) {
      if (IsValidHeroId(heroId)) GiveVisitorBonuses(gGame->heroes[heroId]);
    }
  }
  return shown;
}

// Demotes this town, not the other one, when the owner has a second standing capitol. Run over the
// owner's towns in turn it leaves one capitol, since the last holder finds no other.
void town::DemoteDuplicateCapitol() {
  const player* owned = GetOwnerPlayer();
  if (!owned || !IsStanding(kBuildingCapitol)) return;
  for (int i = 0; i < std::min<int>(owned->townCount, kMaxPlayerTowns); ++i) {
    const town* other = townById(owned->towns[i]);
    if (!other || other == this || !other->IsStanding(kBuildingCapitol)) continue;
    standingBuildings = (standingBuildings & ~BuildingBit(kBuildingCapitol)) | BuildingBit(kBuildingCityHall);
    // Only the capitol's bit is cleared, so the lower halls already recorded as built stay so.
    builtBuildings &= ~BuildingBit(kBuildingCapitol);
    if (mapCell* cell = GetCell()) gGame->RefreshObjectTemplate(*cell);
    return;
  }
}

// Brings the boat's bit in line with the map. A hero on the boat's cell counts as a boat too, and
// the masks are touched only when the state changes.
void town::UpdateBoatInDock() {
  if (!IsBuilt(kBuildingShipyard) || !HasWater()) return;
  const mapCell* cell = gGame->map.CellAt(boatX, boatY, level);
  const bool boatThere = cell && (cell->kind == kObjectBoat || cell->kind == kObjectHero);
  if (boatThere) {
    if (!IsStanding(kBuildingBoatInDock)) {
      AddBuilding(kBuildingBoatInDock);
      UpdateBuiltMask();
    }
  } else if (IsStanding(kBuildingBoatInDock)) {
    standingBuildings &= ~BuildingBit(kBuildingBoatInDock);
    UpdateBuiltMask();
  }
}

// Returns null for a building that is no horde key. The entry found may still have a negative
// slot, which the caller must check.
const hordeEntry* town::GetGrowthBuildingInfo(int building) const {
  for (int entry = 0; entry < 4; ++entry) {
    if (kHordeBuildingKeys[entry] == building) return &gHordeBuildings[type][entry];
  }
  return nullptr;
}

void town::CountBuiltBuildings(int* shots, int* attack) const {
  *shots = 4 + std::popcount(allowedBuildings & standingBuildings & kAllBuildings);
  *attack = 10;
}
