// The end of a round of turns: the new day with its income and spell
// points, the new week with creature growth, taverns, rumours and the
// map's weekly refreshes, and the new month with its doubling, plague or
// new monsters.
#include "game/heroes/creature_ids.h"
#include "game/heroes/creature_table.h"
#include "game/shell/random.h"
#include "game/state/calendar.h"
#include "game/state/game.h"
#include "game/state/game_end_state.h"
#include "game/state/object_kinds.h"
#include "game/state/random_objects.h"
#include "game/state/game_events.h"
#include "game/state/ai_theme_music.h"

#include <algorithm>

namespace {

// Advances the calendar one day at a time, starting from NewDay. When the day passes 7, NewDay
// calls NewWeek, which itself raises the week, and when that passes 4 it calls NewMonth. The order
// matters: NewMonth reads the week kind NewWeek has just drawn and works on town pools that
// already had their weekly recruits. Only then come the daily steps: building waits, hero flags,
// hidden areas, income and spell points. The draws are left in gWeekKind, gWeekSubject, gMonthKind
// and gMonthSubject.
constexpr int kDaysInWeek = 7;
constexpr int kWeeksInMonth = 4;
constexpr int kWeekNames = 15;
constexpr int kMonthNames = 10;
// RandomInRange includes both ends, so this and the next constant are the highest ids that can be
// drawn, not counts.
constexpr int kLastWeekCreature = 111;
constexpr int kLastMapCreature = 117;
constexpr int kWeekCreatureExtra = 5;
// The creatures a month may be named after.
constexpr int kMonthCreatures[12] = {0, 94, 16, 92, 90, 20, 62, 86, 14, 30, 24, 64};
constexpr int kGrailWeekTownType = 3;
constexpr int kHidingTownType = 4;
constexpr int kHidingRadius = 20;
constexpr int kResourceTownType = 1;
constexpr int kWeeklyResources[4] = {1, 3, 4, 5};  // mercury, sulfur, crystal, gems
constexpr int kDwellingChoiceTownType = 5;
constexpr int kMonsterChance = 200;
// Has to stay below 4096, since a monster's count is held in 12 bits of the cell's value word.
constexpr uint32_t kMonsterCountLimit = 4000;

// Object kinds the new week refreshes.
enum : int {
  kWeeklyBonusObject = 30,
  kLookout = 48,
  kWeeklySkillObject = 55,
  kCreatureGenerator = 78,
  kWeeklyVisitObject = 109,
  kWeeklyRewardObject = 112,
};
// A monster whose count stays as the map set it.
constexpr uint32_t kMonsterFixedCount = 1u << 18;

// An id without a row in the creature table grows by 0, so callers need no check of their own.
int growthOf(int creature) {
  const creatureTraits* traits = GetCreatureTraits(creature);
  return traits ? traits->growth : 0;
}

// The object under the cell's hero (or the cell's own) gets its weekly
// refresh in its value word.
void refreshWeeklyObject(mapCell& cell) {
  uint32_t& value = cell.value;
  switch (cell.kind) {
    case kWeeklyBonusObject: {
      // The four outcomes are equally likely; a draw of 0 is stored as 15, while 1 to 3 are stored
      // as drawn.
      const int draw = RandomInRange(0, 3);
      value = WithBits(value, 13, 4, draw == 0 ? 15u : static_cast<uint32_t>(draw));
      break;
    }
    case kLookout: value |= 1u << 6; break;
    case kObjectMonster:
      // Grows by a fifth in whole numbers: 100 becomes 120, 3500 stops at 4000 instead of 4200,
      // and a group of 4 or fewer stays as it is because 4 / 5 is 0.
      if (!(value & kMonsterFixedCount)) {
        const uint32_t count = BitsOf(value, 0, 12);
        value = WithBits(value, 0, 12, std::min(count + count / 5, kMonsterCountLimit));
      }
      break;
    case kWeeklySkillObject:
      value = WithBits(value, 6, 4, RandomInRange(0, 1) == 1 ? 6u : 5u);
      value |= 1u << 10;
      break;
    case kCreatureGenerator: {
      // Both the creature and the stock are replaced: the whole value word becomes the new
      // creature's growth, so what was left from last week is lost.
      const int creature = RandomInRange(0, kLastMapCreature);
      cell.subtype = static_cast<int16_t>(creature);
      value = static_cast<uint32_t>(growthOf(creature));
      break;
    }
    case kWeeklyVisitObject: value = WithBits(value, 0, 5, 2); break;
    case kWeeklyRewardObject: {
      const int a = RandomInRange(1, 5);
      const int b = RandomInRange(3, 6);
      value = WithBits(WithBits(value, 0, 4, static_cast<uint32_t>(a)), 13, 4, static_cast<uint32_t>(b));
      break;
    }
    default: break;
  }
}

}  // namespace

int gWeekKind = kNoWeekKind;
int gWeekSubject = 0;
int gMonthKind = kMonthNamed;
int gMonthSubject = 0;

// Expects the day to be between turns: it raises the day first, and the steps below work with the
// new date. NewWeek may leave the week at 5, which is put back to 1 here before NewMonth runs.
void game::NewDay() {
  ++day;
  if (!gGameEnd.over && day > kDaysInWeek) {
    day = 1;
    NewWeek();
    if (week > kWeeksInMonth) {
      week = 1;
      NewMonth();
    }
  }

  // Towns wait a day before building again; on the easy difficulties the
  // towns of computer teams wait longer.
  const bool easy = setup.difficulty <= 1;
  for (town& each : towns) {
    // The owner is tested first because an unowned town has a negative owner, which must not index
    // the teams. Unowned towns therefore count with the computer's.
    const bool computerTeam = each.owner < 0 || header.teams[each.owner] < 0 || !IsHumanOnTeamOf(each.owner);
    if (easy && computerTeam) {
      // Falls by one a day here, so a value of 3 keeps the mark for three new days, where the
      // other branch clears it at once.
      if (each.builtToday > 0) --each.builtToday;
    } else {
      each.builtToday = 0;
    }
  }

  for (hero& each : heroes) {
    each.flags &= ~(kHeroUsedSpellPointObject | kHeroInTavernSlot);
    // The value -1 means that the spell is not active; 0 would be a level.
    each.spell4Level = each.flyLevel = each.waterWalkLevel = each.visionsLevel = -1;
    each.dimensionDoorCasts = 0;
  }

  bool hidden = false;
  for (const town& each : towns) {
    if (each.type != kHidingTownType || !each.IsBuilt(kBuildingSpecial)) continue;
    HideAreaFromOtherTeams(each.x, each.y, each.level, each.owner, kHidingRadius);
    hidden = true;
  }
  // Runs once after the last area is hidden, so that what owners can see around their own objects
  // is uncovered again even where several hidden areas overlap.
  if (hidden) RevealAroundOwnedObjects();

  // The resource drawn here stays for the week, as the other days skip this block. Towns that do
  // not qualify are reset, so a former bonus does not linger.
  if (day == 1) {
    for (town& each : towns) {
      if (each.type == kResourceTownType && each.IsBuilt(kBuildingSpecial)) {
        each.bonusResourceKind = kWeeklyResources[RandomInRange(0, 3)];
        each.bonusResourceAmount = static_cast<uint8_t>(RandomInRange(1, 4));
      } else {
        each.bonusResourceKind = -1;
        each.bonusResourceAmount = 0;
      }
    }
  }

  ComputeDailyIncome();
  for (int i = 0; i < kPlayerCount; ++i) {
    if (eliminated[i]) continue;
    for (int r = 0; r < kResourceCount; ++r) {
      // Summed in 64 bits and then held to the int32 range: 2147483000 plus 1000 stays at
      // 2147483647 instead of wrapping to a negative amount.
      const int64_t sum = int64_t{players[i].resources[r]} + players[i].income.dailyIncome[r];
      players[i].resources[r] = static_cast<int32_t>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
    }
  }

  // Tested after the income is added, so a resource goal reached by today's income counts today.
  if (header.victory.TestResources()) CheckGameOver(0);

  for (hero& each : heroes) {
    const int most = each.GetMaxSpellPoints();
    // Only ever raises the points. With a maximum of 30 and a gain of 5, 28 becomes 30, but a hero
    // holding 40 keeps 40, because the capped 30 is not greater.
    const int regained = std::min(each.spellPoints + each.GetDailySpellPointGain(), most);
    if (regained > each.spellPoints) each.spellPoints = static_cast<int16_t>(regained);
  }
  for (const town& each : towns) {
    if (!each.IsBuilt(kBuildingMageGuild)) continue;
    for (int id : {int{each.visitingHero}, int{each.garrisonHero}}) {
      if (!IsValidHeroId(id)) continue;
      hero& guest = heroes[id];
      // Fills the hero up to the maximum, and the larger value is kept so that points above the
      // maximum are not cut. It follows the daily gain, which it overrides for heroes in such a
      // town.
      guest.spellPoints = static_cast<int16_t>(std::max<int>(guest.spellPoints, guest.GetMaxSpellPoints()));
    }
  }
  dailyNoticeShown = 0;
}

// Called with the old week number still in place. The number is raised halfway through, after the
// week kind is drawn and before the taverns and dwellings are refreshed.
void game::NewWeek() {
  gWeekKind = kWeekNamed;
  gWeekSubject = RandomInRange(0, kWeekNames - 1);
  // The first week of a month is the month's.
  if (week != kWeeksInMonth && RandomInRange(1, 4) == 1) {
    gWeekKind = kWeekOfCreature;
    gWeekSubject = RandomInRange(0, kLastWeekCreature);
  }
  int bonusCreature = gWeekKind == kWeekOfCreature ? gWeekSubject : -1;
  int secondCreature = -1;
  int bonusAmount = kWeekCreatureExtra;
  const bool grailWeek = std::any_of(towns.begin(), towns.end(), [](const town& each) {
    return each.type == kGrailWeekTownType && each.IsBuilt(kBuildingGrail);
  });
  // A grail week replaces whatever was drawn above. Both the creature and its upgrade get the
  // bonus, and the amount is the creature's full growth instead of 5.
  if (grailWeek) {
    gWeekKind = kGrailWeek;
    gWeekSubject = kGrailCreature;
    bonusCreature = kGrailCreature;
    secondCreature = kGrailCreatureUpgraded;
    bonusAmount = growthOf(kGrailCreature);
  }
  for (town& each : towns) {
    each.AddWeeklyRecruits(bonusCreature, secondCreature, bonusAmount);
    each.weeklyBonusReady = 1;
  }

  ++week;
  RefreshTaverns();
  for (dwelling& each : dwellings) each.Restock();

  for (mapCell& cell : map.cells) {
    // A hero standing on an object steps off while it is refreshed.
    const bool heroOnTop = cell.kind == kObjectHero;
    // Cells without an entrance are skipped. Under a hero the cell describes the hero, so the
    // entrance has to be asked for separately.
    if (!(heroOnTop ? cell.IsEntranceUnderHero() : cell.HasFlag(kCellEntrance))) continue;
    // On a hero's cell the value word holds the hero's id.
    const int standingId = heroOnTop ? static_cast<int>(cell.value) : -1;
    mapOccupant* standing = IsValidHeroId(standingId) ? &heroes[standingId].placement : nullptr;
    // The hero is lifted only if its own placement points back to this very cell; otherwise
    // removing it would alter some other place on the map.
    if (standing && (!standing->isPlaced || map.CellAt(standing->placedAt.x(), standing->placedAt.y(),
                                                        standing->placedAt.level()) != &cell)) {
      standing = nullptr;
    }
    // Taking the hero off brings the object's own kind and value back into the cell. Refreshing
    // before this would look at the hero's kind, and the hero must be put back afterwards with the
    // same id.
    if (standing) standing->RemoveFromMap();
    if (cell.HasFlag(kCellEntrance)) refreshWeeklyObject(cell);
    if (standing) standing->PlaceOnMap(kObjectHero, standingId);
  }

  for (hero& each : heroes) each.flags &= ~kHeroVisitMovementBonus;
  for (player& each : players) each.visitedSubtypes[0] = each.visitedSubtypes[1] = 0;

  ChooseWeeklyRumour();
  GrowNeutralTownGarrisons();
  PickTypeFiveTownCreatures();
}

void game::PickTypeFiveTownCreatures() {
  for (int i = 0; i < kPlayerCount; ++i) {
    if (eliminated[i]) continue;
    const player& owner = players[i];
    // The count is capped at the array's length and each town index is checked before use, so a
    // stale entry is passed over.
    for (int t = 0; t < std::min<int>(owner.townCount, kMaxPlayerTowns); ++t) {
      if (owner.towns[t] >= towns.size()) continue;
      town& place = towns[owner.towns[t]];
      if (place.type == kDwellingChoiceTownType && place.IsBuilt(kBuildingSpecial3)) {
        place.PickRandomOwnedDwellingCreature();
      }
    }
  }
}

void game::NewMonth() {
  ++month;
  // Of ten outcomes, 1 to 5 give a named month, 6 to 9 a creature month and 10 a plague. A grail
  // week overrides the draw, and the tutorial otherwise gets a named month.
  const int r = RandomInRange(1, 10);
  const bool grailWeek = gWeekKind == kGrailWeek;
  if (grailWeek) {
    gMonthKind = kMonthOfCreature;
    gMonthSubject = kGrailCreature;
  } else if (r <= 5 || tutorial) {
    gMonthKind = kMonthNamed;
    gMonthSubject = RandomInRange(0, kMonthNames - 1);
  } else if (r <= 9) {
    gMonthKind = kMonthOfCreature;
    gMonthSubject = kMonthCreatures[RandomInRange(0, 11)];
  } else {
    gMonthKind = kPlagueMonth;
  }

  for (town& each : towns) {
    for (int slot = 0; slot < town::kDwellingSlots; ++slot) {
      const int growth = each.GetWeeklyGrowth(slot);
      if (growth <= 0) continue;
      if (gMonthKind == kMonthOfCreature && !grailWeek && each.GetDwellingCreature(slot) == gMonthSubject) {
        // Doubled, as far as the pool holds.
        each.ChangePool(slot, each.available[slot]);
      } else if (gMonthKind == kPlagueMonth) {
        // Takes off one week's growth and halves the rest: a pool of 20 with a growth of 8 leaves
        // 6. A pool smaller than the growth ends at 0, not below.
        each.available[slot] = static_cast<int16_t>(std::max(each.available[slot] - growth, 0) / 2);
      }
    }
  }

  if (gMonthKind == kMonthOfCreature) {
    const int creature = gMonthSubject;
    const size_t size = static_cast<size_t>(map.size);
    for (size_t i = 0; i < map.cells.size(); ++i) {
      const mapCell& cell = map.cells[i];
      // New monsters need a cell that can be stood on and has neither an entrance nor an event;
      // water and rock are ruled out next. The one in 200 draw is made only for cells that pass.
      if (cell.HasFlag(kCellEntrance) || !cell.HasFlag(kCellStandable) || cell.kind == kObjectEvent) continue;
      if (cell.terrain == kTerrainWater || cell.terrain == kTerrainRock) continue;
      if (RandomInRange(1, kMonsterChance) != 1) continue;
      const uint32_t count = static_cast<uint32_t>(2 * RandomCreatureCount(creature));
      const uint32_t value = WithBits(WithBits(0, 0, 12, count), 12, 5, static_cast<uint32_t>(RandomInRange(1, 10)));
      // The cells run by column, then row, then level, and the index is split back accordingly: at
      // size 36, index 1300 is column 4, row 0, level 1.
      AddMapObject(static_cast<int>(i % size), static_cast<int>(i / size % size), static_cast<int>(i / (size * size)),
                   kObjectRandomMonster, creature, value);
    }
    // Done once after the loop, since the monsters just added change which cells are guarded.
    MarkMonsterGuardedCells();
  }

  DrawMerchantArtifacts();
  GameEvents().RedrawMapView();
}
