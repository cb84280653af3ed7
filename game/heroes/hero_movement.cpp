// The hero's specialty texts, its movement points for a day, the bar
// frames of the hero lists, and the movement tests the adventure map asks.
#include "game/heroes/hero_record.h"

#include "game/heroes/creature_table.h"
#include "game/heroes/hero_specialties.h"
#include "game/heroes/movement_tables.h"
#include "game/state/game.h"
#include "game/state/game_events.h"
#include "game/state/resource_kinds.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Works out a hero's movement points for a day and answers the adventure map's questions about its
// cell and next step. GetMaxMovementNow picks land or sea by the boat bit and leaves the sum to
// GetMaxMovementPoints, which draws on the skills, specialty, artifacts, army and owner. The bar
// frames turn the remaining points into picture numbers from 0 to 25. The cell tests only read the
// map and the hero, so they can be asked at any time once a game with a map exists.
constexpr int kPathfinding = 0;
constexpr int kNavigation = 5;
constexpr int kUnlimitedMovement = 1000000;
constexpr int kShipyardTownType = 0;
constexpr int kShipyardBuilding = 17;
constexpr int kSeaArtifact = 123;
constexpr int kSeaBonusArtifact = 71;
constexpr int kLandBonusArtifactA = 98;
constexpr int kLandBonusArtifactB = 70;
constexpr int kSpecialtyNoUpgrade = 119;  // the ballista has no upgrade
constexpr int kHardDifficulty = 2;        // difficulties above it help computer heroes
constexpr int kComputerBonus = 75;
constexpr int kAggressiveComputerBonus = 50;
constexpr int kAggressivePersonality = 2;
constexpr int kLastBonusPlayer = 5;

// Builds a look-up by object kind at compile time, with 1 for the listed kinds and for 65 to 77.
// IsOnStandableCell reads it, and applies it just to entrance cells.
constexpr std::array<uint8_t, 256> noStandKinds() {
  std::array<uint8_t, 256> kinds{};
  constexpr int kListed[] = {3,  5,  6,  8,  9,  11, 12, 22, 26, 29, 34,  36,  52,  54,  59,  62,  79,  81,
                             82, 85, 86, 92, 93, 95, 101, 162, 163, 164, 195, 197, 198, 200, 201, 203, 204, 214,
                             218, 221, 225, 226, 228};
  for (int kind : kListed) kinds[static_cast<size_t>(kind)] = 1;
  for (int kind = 65; kind <= 77; ++kind) kinds[static_cast<size_t>(kind)] = 1;
  return kinds;
}

const char* specialtyText(int heroId, int which) {
  const heroSpecialty* specialty = GetHeroSpecialty(heroId);
  return specialty ? specialty->specialtyText[which] : "";
}

// The creature is the specialty's creature, or its upgrade.
bool isSpecialtyCreature(const heroSpecialty* specialty, int creature) {
  if (!specialty || specialty->kind != kSpecialtyCreature) return false;
  const int subject = specialty->subject;
  // The subject without an upgrade is kept away from GetUpgradedCreature and matches itself alone.
  return subject == creature || (subject != kSpecialtyNoUpgrade && GetUpgradedCreature(subject) == creature);
}

// Off the map a hero's cell is the map's first, as the adventure map's
// cell look-up has it; null only when there is no map.
const mapCell* cellOf(const hero& h) {
  mapData& map = gGame->map;
  if (const mapCell* cell = map.CellAt(h.placement.x, h.placement.y, h.placement.level)) return cell;
  return map.cells.empty() ? nullptr : &map.cells.front();
}

}  // namespace

constinit const std::array<uint8_t, 256> gNoStandObjectKinds = noStandKinds();

const char* hero::GetSpecialtyText() const { return specialtyText(id, 0); }

const char* hero::GetSpecialtyEffectText() const { return specialtyText(id, 2); }

int hero::GetSeaMovementBonus() const {
  const int skill = std::clamp<int>(skillLevel[kNavigation], 0, 3);
  int points = gSeaMovementBySkill[skill];
  const heroSpecialty* specialty = GetHeroSpecialty(id);
  if (skill >= 1 && specialty && specialty->kind == kSpecialtySkill && specialty->subject == kNavigation) {
    // Each hero level adds a twentieth of the unskilled entry, not of the hero's own skill entry.
    // Were that entry 1500, a level 10 hero would gain 10 * 1500 / 20 = 750. A specialist who
    // lacks the skill gains nothing.
    points += level * gSeaMovementBySkill[0] / 20;
  }
  return points;
}

int hero::GetMaxMovementPoints(bool atSea) const {
  // Returned before the bonuses, so nothing is added to the unlimited amount.
  if (flags & kHeroUnlimitedMovement) return kUnlimitedMovement;
  int points;
  if (atSea) {
    points = GetSeaMovementBonus();
    // An unowned hero has owner -1, which must not be used to count mines.
    if (owner >= 0) points += gSeaObjectBonus * gGame->CountMinesOfType(owner, kResourceLighthouse);
    if (IsWearingArtifact(kSeaArtifact)) points += gSeaObjectBonus;
    for (const town& each : gGame->towns) {
      if (each.type == kShipyardTownType && (each.builtBuildings & BuildingBit(kShipyardBuilding))) {
        points += gSeaObjectBonus;
      }
    }
    if (IsWearingArtifact(kSeaBonusArtifact)) points += gArtifact71SeaBonus;
  } else {
    const heroSpecialty* specialty = GetHeroSpecialty(id);
    // The slowest stack sets the pace. Starting from the limit means that an empty army moves at
    // the limit's speed and faster creatures gain nothing beyond it. With speeds 4 and 7 and a
    // specialist in the first, the pace is 5.
    int slowest = kSlowestSpeedLimit;
    for (int slot = 0; slot < armyGroup::kSlots; ++slot) {
      const creatureTraits* creature = GetCreatureTraits(army.type[slot]);
      if (!creature) continue;
      int speed = creature->speed;
      if (isSpecialtyCreature(specialty, army.type[slot])) ++speed;
      slowest = std::min(slowest, speed);
    }
    // Speeds come from the creature table's text: the table has 21 rows.
    slowest = std::clamp(slowest, 0, kSlowestSpeedLimit);
    const long double land = static_cast<long double>(gLandMovementBySpeed[slowest]) * GetLandMovementFactor();
    // Truncated once, after the factor; the artifact and visit bonuses below are added whole and
    // are not multiplied by it.
    points = static_cast<int>(std::trunc(land));
    if (IsWearingArtifact(kLandBonusArtifactA)) points += gArtifact98LandBonus;
    if (IsWearingArtifact(kLandBonusArtifactB)) points += gArtifact70LandBonus;
    if (flags & kHeroVisitMovementBonus) points += gVisitMovementBonus;
  }
  // Applies on land and at sea alike: 75 points for a computer player above difficulty 2, and 125
  // with the aggressive personality. The owner test comes first because it guards the index.
  if (owner >= 0 && owner <= kLastBonusPlayer && !gGame->IsHumanPlayer(owner) &&
      gGame->setup.difficulty > kHardDifficulty) {
    points += kComputerBonus;
    if (gGame->players[owner].personality == kAggressivePersonality) points += kAggressiveComputerBonus;
  }
  return points;
}

int hero::GetMaxMovementNow() const { return GetMaxMovementPoints((flags & kHeroInBoat) != 0); }

int hero::GetMovementBarFrame() const {
  if (movementLeft <= 0) return 0;
  // One frame per full hundred: 99 gives 0, 1550 gives 15 and 2299 gives 22. Above that the steps
  // widen, and from 2800 on the frame stays 25.
  if (movementLeft < 2300) return movementLeft / 100;
  if (movementLeft < 2500) return 23;
  if (movementLeft < 2800) return 24;
  return 25;
}

int hero::GetSpellPointBarFrame() const {
  // Rounds up in fives, so a single point already shows frame 1 while 0 shows frame 0. At 115 this
  // gives 119 / 5 = 23, which meets the wider steps below without a jump.
  if (spellPoints <= 115) return (spellPoints + 4) / 5;
  if (spellPoints < 145) return 23;
  if (spellPoints < 170) return 24;
  return 25;
}

int hero::GetSpecialGroundKind() const {
  const mapCell* cell = gGame->map.CellAt(placement.x, placement.y, placement.level);
  // Off the map the answer is 0, with no fallback to the first cell as in cellOf.
  return cell ? cell->GetSpecialGroundKind() : 0;
}

bool hero::IsOnStandableCell() const {
  const mapCell* cell = gGame->map.CellAt(placement.x, placement.y, placement.level);
  if (!cell) return false;
  const bool inBoat = (flags & kHeroInBoat) != 0;
  // A hero in a boat needs water and a hero on foot needs anything else.
  if (inBoat != (cell->terrain == kTerrainWater)) return false;
  if (!cell->HasFlag(kCellStandable)) return false;
  // The range test guards the 256-entry table; a kind outside it counts as not listed.
  const bool listed = cell->kind >= 0 && cell->kind < 256 && gNoStandObjectKinds[static_cast<size_t>(cell->kind)];
  return !(cell->HasFlag(kCellEntrance) && listed);
}

bool hero::HasMovementForStep() const {
  // Without the path finder no step's cost is known.
  const mapCell* cell = cellOf(*this);
  if (!cell) return false;
  const bool inBoat = (flags & kHeroInBoat) != 0;
  // In a boat, flying and water walking are passed as -1, the value Init gives a hero without
  // them. An empty cost means no step can be made, and a cost equal to the points left is still
  // affordable.
  const std::optional<int> cost =
      GameEvents().CellMoveCost(*cell, movementLeft, std::clamp<int>(skillLevel[kPathfinding], 0, 3),
                                inBoat ? -1 : flyLevel, inBoat ? -1 : waterWalkLevel);
  return cost && movementLeft >= *cost;
}
