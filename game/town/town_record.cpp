// A town's construction, its set-up from the scenario and its small queries.
#include "game/town/town_record.h"

#include "game/heroes/hero_record.h"
#include "game/resources/text_tables.h"
#include "game/shell/random.h"
#include "game/state/condition_kinds.h"
#include "game/state/game.h"
#include "game/town/building_tables.h"

#include <algorithm>

const int gTownNativeTerrain[kTownTypes] = {2, 2, 3, 7, 0, 6, 5, 4};

const resourceAmounts gTownTypeInfo[kTownTypes] = {
    {1, 0, 1, 0, 0, 0, 0}, {0, 0, 0, 0, 1, 0, 0}, {0, 0, 0, 0, 0, 1, 0}, {0, 1, 0, 0, 0, 0, 0},
    {1, 0, 1, 0, 0, 0, 0}, {0, 0, 0, 1, 0, 0, 0}, {1, 0, 1, 0, 0, 0, 0}, {1, 0, 1, 0, 0, 0, 0},
};

namespace {

// A neutral town's garrison: for each of its first four dwellings, the
// chance in percent of a stack and the range of its count.
struct garrisonDraw {
  int chance;
  int least;
  int most;
};
constexpr garrisonDraw kNeutralGarrison[4] = {{33, 8, 15}, {33, 5, 7}, {20, 3, 5}, {13, 1, 3}};

// The chance in percent that an owned town with a fort also has its
// second dwelling.
constexpr int kSecondDwellingChance = 30;

}  // namespace

town::town() {
  for (auto& slots : guildSpells) std::fill(std::begin(slots), std::end(slots), -1);
}

bool town::InitFromMap(const townSetup& record) {
  if (record.townType >= kTownTypes || record.owner < -1 || record.owner >= kPlayerCount) return false;
  type = record.townType;
  owner = -1;
  std::fill(std::begin(outsideDwellings), std::end(outsideDwellings), 0);
  // Not a quiet change: the town joins its owner's list and the owner sees
  // around it. A new game being set up records no claim.
  gGame->SetTownOwner(id, record.owner, false, false);
  InitGarrisonFromMap(record);
  InitBuildingsFromMap(record);
  UpdateBuiltMask();
  std::copy(std::begin(record.spells), std::end(record.spells), bannedSpells);
  DrawGuildSpells();
  return true;
}

void town::InitGarrisonFromMap(const townSetup& record) {
  if (record.hasGarrison) {
    for (int slot = 0; slot < armyGroup::kSlots; ++slot) {
      garrisonArmy.count[slot] = record.garrison.count[slot];
      garrisonArmy.type[slot] = record.garrison.count[slot] < 1 ? -1 : record.garrison.type[slot];
    }
    return;
  }
  garrisonArmy.Clear();
  if (owner != -1) return;
  // Drawn in this order from the shared generator, so that every machine
  // sets the same neutral towns up alike.
  for (int slot = 0; slot < 4; ++slot) {
    const garrisonDraw& draw = kNeutralGarrison[slot];
    if (RandomInRange(1, 100) > draw.chance) continue;
    garrisonArmy.Add(gTownDwellingCreatures[type][slot], RandomInRange(draw.least, draw.most), -1);
  }
}

void town::InitBuildingsFromMap(const townSetup& record) {
  std::fill(std::begin(available), std::end(available), 0);
  standingBuildings = 0;
  UpdateBuiltMask();
  AddBuilding(kBuildingBasicHall);

  uint64_t excluded = 0;
  const victoryCondition& victory = gGame->header.victory;
  if (victory.kind == kVictoryGrailBuilding && !victory.IsTargetTown(*this)) excluded |= BuildingBit(kBuildingGrail);

  boatX = 255;
  boatY = 255;
  const bool hasShipyard = gTownBuildingSet[type] & BuildingBit(kBuildingShipyard);
  if (!hasShipyard || (!TrySetBoatCell(x - 1, y + 2) && !TrySetBoatCell(x + 1, y + 2))) {
    excluded |= BuildingBit(kBuildingShipyard);
  }

  if (!record.hasCustomBuildings) {
    SetAllowedBuildings(excluded);
    if (record.hasFort) AddBuilding(kBuildingFort);
    if (owner == -1) {
      AddBuilding(kBuildingFirstDwelling);
      AddBuilding(kBuildingFirstDwelling + 1);
    } else {
      AddBuilding(kBuildingTavern);
      if (IsStanding(kBuildingFort)) {
        AddBuilding(kBuildingFirstDwelling);
        if (RandomInRange(1, 100) <= kSecondDwellingChance) AddBuilding(kBuildingFirstDwelling + 1);
      }
    }
    return;
  }

  // The second mask of a custom town forbids; the first builds, with all
  // that each of its buildings replaces.
  excluded |= TranslateMapBuildings(type, record.secondBuildingMask);
  SetAllowedBuildings(excluded);
  uint64_t wanted = 0;
  const uint64_t translated = TranslateMapBuildings(type, record.builtBuildings);
  for (int building = 0; building < kBuildingCount; ++building) {
    if (translated & BuildingBit(building)) wanted |= BuildingBit(building) | gReplacedBuildings[type][building];
  }
  wanted &= allowedBuildings;
  for (int building = 0; building < kBuildingCount; ++building) {
    if (wanted & BuildingBit(building)) AddBuilding(building);
  }
}

bool town::TrySetBoatCell(int cellX, int cellY) {
  const mapCell* cell = gGame->map.CellAt(cellX, cellY, level);
  if (!cell || cell->terrain != kTerrainWater || cell->HasFlag(kCellBlocked)) return false;
  const bool holdsObject = !cell->objectRefs.empty() || cell->kind != kObjectNone;
  if (holdsObject && cell->kind != kObjectBoat) return false;
  boatX = static_cast<uint8_t>(cellX);
  boatY = static_cast<uint8_t>(cellY);
  return true;
}

// A type past the table (a damaged record) yields nothing.
const resourceAmounts& town::GetFactionInfo() const {
  static constexpr resourceAmounts kNothing{};
  return type < kTownTypes ? gTownTypeInfo[type] : kNothing;
}

const char* town::GetTypeName() const {
  const char* name = gArrayText[kArrayTownTypes + type];
  return name ? name : "";
}

int town::GetNativeTerrain() const { return gTownNativeTerrain[type]; }

int town::GetIconIndex(bool alternate) const {
  int index = IsBuilt(kBuildingFort) ? 2 * type : 2 * type + 16;
  if (builtToday != 0) index += 1;
  if (alternate) index += 2;
  return index;
}

armyGroup& town::GetGarrisonArmy() {
  return IsValidHeroId(garrisonHero) ? gGame->heroes[garrisonHero].army : garrisonArmy;
}

const armyGroup& town::GetGarrisonArmyConst() const {
  return IsValidHeroId(garrisonHero) ? gGame->heroes[garrisonHero].army : garrisonArmy;
}

bool town::HasDefenders() const { return visitingHero != -1 || GetGarrisonArmyConst().HasAnyStack(); }

player* town::GetOwnerPlayer() const {
  return owner >= 0 && owner < kPlayerCount ? &gGame->players[owner] : nullptr;
}

mapCell* town::GetCell() const { return gGame->map.CellAt(x, y, level); }
