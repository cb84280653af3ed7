// The kingdom's planning record and its turn: the start of turn (flags,
// income, scouting, threats, reserve and weights, dig target), the end of
// turn (reserve lowered by the day's income, threats, buildings, a tavern
// hero, weights, gifts to allies, the negative-resource report) and the
// figures they compute.
#include "game/ai/kingdom_planning.h"

#include "game/ai/ai_game_state.h"
#include "game/ai/ai_player.h"
#include "game/ai/ai_towns.h"
#include "game/ai/ally_gifts.h"
#include "game/ai/building_choice.h"
#include "game/ai/tavern_hiring.h"
#include "game/ai/town_threats.h"
#include "game/heroes/creature_table.h"
#include "game/resources/text_tables.h"
#include "game/shell/format.h"
#include "game/state/resource_kinds.h"
#include "game/town/market_rates.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

// Plans a computer kingdom around its heroes' moves and keeps the result in one record per player.
// The start of turn fills the record in full; the end of turn lowers the reserve, spends,
// recomputes the weights and then shares with allies. Both steps refresh the daily income first,
// because the reserve cut and the weights read it. The reserve, available and wanted amounts also
// limit what market trades may sell, so they are only as fresh as the last call that computed
// them. The weights go into the player record too, where the object valuations find them.
std::array<aiKingdom, kPlayerCount> gAIKingdoms = [] {
  std::array<aiKingdom, kPlayerCount> records{};
  for (int i = 0; i < kPlayerCount; ++i) records[i].playerIndex = static_cast<int16_t>(i);
  return records;
}();

namespace {

// The mean material weight sums the six materials' weights but divides by
// five: the weights 250, 500, 250, 500, 500, 500 give 500, which is what the
// valuations that read it were tuned on.
constexpr int kMeanMaterialDivisor = 5;
// Creature ids index the pool table of the weights directly, so an id at or above this is skipped
// there.
constexpr int kCreatureTypes = 118;
// The three pools are picked over the whole kingdom for the wanted amounts, while the two reserved
// ones below are picked town by town.
constexpr int kPoolsWanted = 3;
constexpr int kPoolsReserved = 2;
constexpr int kScoutedObjectType = 27;
constexpr int kScoutingRadius = 10;
constexpr int32_t kStrongScoutingValue = 1000000;
constexpr int kObjectTypes = 165;

// Entry n - 1 belongs to n marketplaces, and the ninth and tenth share 0.50. The clamp in
// AIMarketFactor must match the ten entries.
constexpr float kMarketFactors[10] = {0.10f, 0.15f, 0.20f, 0.25f, 0.30f, 0.35f, 0.40f, 0.45f, 0.50f, 0.50f};

// What finding an object of a type is worth to a scout, by object type.
constexpr std::array<int32_t, kObjectTypes> kExplorationValues = [] {
  // Worked out at compile time. Types missing from the list keep 0, and a listed type outside the
  // table would stop the build instead of writing past it.
  std::array<int32_t, kObjectTypes> values{};
  constexpr int32_t listed[][2] = {
      {2, 1},    {4, 100},  {5, 200},  {6, 400},  {8, 100},  {10, 500}, {11, 1},   {12, 10},  {13, 1000},
      {14, 1},   {15, 1},   {16, 10},  {17, 10},  {20, 10},  {22, 1},   {23, 100}, {24, 10},  {25, 10},
      {28, 1},   {29, 5},   {30, 1},   {31, 1},   {32, 100}, {35, 1},   {36, 1000}, {37, 200}, {38, 1},
      {39, 1},   {41, 400}, {42, 10},  {43, 50},  {45, 100}, {47, 50},  {48, 10},  {49, 10},  {51, 100},
      {52, 1},   {53, 20},  {55, 10},  {56, 1},   {57, 10},  {58, 100}, {60, 100}, {61, 100}, {62, 200},
      {63, 10},  {64, 1},   {78, 10},  {79, 10},  {81, 20},  {82, 10},  {83, 10},  {84, 10},  {85, 10},
      {86, 10},  {88, 10},  {89, 10},  {90, 10},  {93, 10},  {94, 10},  {96, 1},   {98, 200}, {100, 50},
      {101, 20}, {102, 100}, {104, 50}, {105, 1},  {106, 1},  {107, 50}, {108, 10}, {109, 10}, {110, 1},
      {111, 50}, {112, 10}, {113, 50}};
  for (const auto& entry : listed) values[entry[0]] = entry[1];
  return values;
}();

player& playerOf(const aiKingdom& kingdom) { return gGame->players[kingdom.playerIndex]; }

// playerOf indexes the players without a check, so each public step that uses it tests this first.
bool validKingdom(const aiKingdom& kingdom) { return gGame && IsPlayerIndex(kingdom.playerIndex); }

// The day of the week is 5, 6 or 7: next week's recruits are near.
bool lateInWeek() { return gGame->day > 4; }

// The checker is constructed only after the purchaser has run, so nothing it reads can predate the
// purchases.
void runThreatPasses(int playerIndex) {
  type_garrison_purchaser purchaser(playerIndex);
  purchaser.Run();
  type_town_threat_checker checker(playerIndex);
  checker.Run();
}

// Counts towns that allow a marketplace, built or not, so the weights use the factor the kingdom
// could reach. The trades count built ones through AICountMarketplaces.
int marketplacesAllowed(const player& p) {
  int count = 0;
  AIForEachTownOf(p, [&](const town& t) { count += t.IsBuildingAllowed(kBuildingMarketplace) ? 1 : 0; });
  return count;
}

bool hasMarketplace(const player& p) {
  bool found = false;
  AIForEachTownOf(p, [&](const town& t) { found = found || (t.builtBuildings & BuildingBit(kBuildingMarketplace)); });
  return found;
}

}  // namespace

aiKingdom* AIKingdomOf(int playerIndex) {
  return IsPlayerIndex(playerIndex) ? &gAIKingdoms[playerIndex] : nullptr;
}

void AINumberKingdoms() {
  for (int i = 0; i < kPlayerCount; ++i) gAIKingdoms[i].playerIndex = static_cast<int16_t>(i);
}

// Four marketplaces give 0.25; a count of 0 is read as 1 and gives 0.10, and 25 is read as 10 and
// gives 0.50.
float AIMarketFactor(int marketplaces) { return kMarketFactors[std::clamp(marketplaces, 1, 10) - 1]; }

int32_t AIExplorationValue(int objectType) {
  return objectType >= 0 && objectType < kObjectTypes ? kExplorationValues[objectType] : 0;
}

// --- The turn ---

void AIKingdomStartTurn(aiKingdom& kingdom) {
  if (!validKingdom(kingdom)) return;
  const int playerIndex = kingdom.playerIndex;
  player& p = playerOf(kingdom);
  const auto clearFlags = [](hero& h) {
    h.aiGoalKind = 0;
    h.aiTurnDone = 0;
  };
  AIForEachHeroOf(p, clearFlags);
  // Garrison heroes are reached through their towns as well. Clearing a hero twice does no harm,
  // since it only writes zeros.
  AIForEachTownOf(p, [&](town& t) {
    if (hero* garrison = AIHeroById(t.garrisonHero)) clearFlags(*garrison);
  });
  gGame->ComputeDailyIncome();
  // With difficulty 1 or more and at least one town, any unexplored land near the scouted objects
  // is raised to the fixed high value.
  const bool strong = AIDifficulty() >= 1 && p.townCount > 0;
  kingdom.scoutingValue = AIComputeScoutingValue(playerIndex, strong);
  runThreatPasses(playerIndex);
  AiTimeSlice(false);
  // Runs after the threat passes, so the creature pools it prices are those the passes left
  // behind.
  AIComputeRecruitReserve(kingdom);
  AIComputeResourceWeights(kingdom);
  AiTimeSlice(false);
  p.SetPuzzleTarget(playerIndex);
}

void AIKingdomEndTurn(aiKingdom& kingdom) {
  if (!validKingdom(kingdom)) return;
  const int playerIndex = kingdom.playerIndex;
  player& p = playerOf(kingdom);
  gGame->ComputeDailyIncome();
  for (int r = 0; r < kResourceCount; ++r) {
    // A reserve of 5000 with a daily income of 1000 drops to 4000; one of 600 stops at 0, so the
    // reserve does not turn negative.
    kingdom.reserve[r] = std::max(0, kingdom.reserve[r] - p.income.dailyIncome[r]);
  }
  runThreatPasses(playerIndex);
  AiTimeSlice(false);
  // Buildings come before the tavern hero, so the towns have first call on the purse.
  AIBuildInTowns(kingdom);
  AiTimeSlice(false);
  AIHireTavernHero(kingdom);
  AiTimeSlice(false);
  // Building and hiring may have spent resources, and the weights depend on what is in hand, so
  // they are worked out again before the gifts.
  AIComputeResourceWeights(kingdom);
  if (hasMarketplace(p)) {
    // Computer allies first, then human ones, each in colour order.
    for (const bool humans : {false, true}) {
      for (int other = 0; other < kPlayerCount; ++other) {
        if (other == playerIndex || gGame->eliminated[other] || !gGame->AreAllies(other, playerIndex)) continue;
        // Each ally matches just one of the two passes, so it is offered a share once.
        if (gGame->IsHumanPlayer(other) != humans) continue;
        AIShareResourcesWithAlly(kingdom, other);
      }
    }
  }
  // A negative resource is a fault of the purchases: it is told to whoever
  // runs the program rather than shown on the machine that plays the turn.
  const std::string report = AINegativeResourceReport(playerIndex);
  if (!report.empty()) std::fputs(report.c_str(), stderr);
}

// Measures again without the strong flag, so the real sum replaces the 1,000,000 the start of turn
// may have stored.
void AIRefreshScoutingValue(aiKingdom& kingdom) {
  if (!validKingdom(kingdom)) return;
  kingdom.scoutingValue = AIComputeScoutingValue(kingdom.playerIndex, false);
}

// Gives an empty text without a game or for a bad index. An amount of -150 of a resource named
// Gold gives the line "Warning!  AI player has -150 Gold."
std::string AINegativeResourceReport(int playerIndex) {
  std::string report;
  if (!gGame || !IsPlayerIndex(playerIndex)) return report;
  const player& p = gGame->players[playerIndex];
  for (int r = 0; r < kResourceCount; ++r) {
    if (p.resources[r] >= 0) continue;
    const char* name = gResourceNames[r] ? gResourceNames[r] : "";
    report += FormatString("Warning!  AI player has %i %s.\n", p.resources[r], name);
  }
  return report;
}

// --- Scouting ---

int32_t AIComputeScoutingValue(int playerIndex, bool strong) {
  const mapData& map = gGame->map;
  int64_t sum = 0;
  for (int level = 0; level < map.LevelCount(); ++level) {
    for (int x = 0; x < map.size; ++x) {
      for (int y = 0; y < map.size; ++y) {
        // Only entrance cells count, so an object's other cells add nothing. Land within reach of
        // two such objects is counted for both.
        const mapCell* cell = map.CellAt(x, y, level);
        if (!cell || cell->kind != kScoutedObjectType || !cell->HasFlag(kCellEntrance)) continue;
        sum += AICountUnexploredAround(mapPoint::Pack(x, y, level), playerIndex, kScoutingRadius);
      }
    }
  }
  if (strong && sum > 0) return kStrongScoutingValue;
  return static_cast<int32_t>(std::min<int64_t>(sum, INT32_MAX));
}

int32_t AICountUnexploredAround(mapPoint centre, int playerIndex, int radius) {
  if (!IsPlayerIndex(playerIndex)) return 0;
  const mapData& map = gGame->map;
  const int x0 = centre.x(), y0 = centre.y(), level = centre.level();
  const uint16_t bit = static_cast<uint16_t>(1u << playerIndex);
  // The half cell rounds the circle out: at radius 10, an offset of 10 and 3 (distance 10.44) is
  // inside the limit of 10.5, while 10 and 4 (10.77) is outside.
  const double limit = radius + 0.5;
  int64_t count = 0;
  for (int y = std::max(0, y0 - radius); y <= y0 + radius && y < map.size; ++y) {
    for (int x = std::max(0, x0 - radius); x <= x0 + radius && x < map.size; ++x) {
      const double dx = x - x0, dy = y - y0;
      if (std::sqrt(dx * dx + dy * dy) > limit || (GetShroudBits(x, y, level) & bit)) continue;
      ++count;
      const mapCell* cell = map.CellAt(x, y, level);
      // An unseen entrance of type 13 therefore adds 1 for the cell and 1000 for the object.
      if (cell && cell->HasFlag(kCellEntrance)) count += AIExplorationValue(cell->kind);
    }
  }
  return static_cast<int32_t>(std::min<int64_t>(count, INT32_MAX));
}

// --- Reserve and weights ---

void AIComputeRecruitReserve(aiKingdom& kingdom) {
  // Cleared before the check, so a record that cannot be planned ends with no reserve instead of
  // an old one.
  std::fill(std::begin(kingdom.reserve), std::end(kingdom.reserve), 0);
  if (!validKingdom(kingdom)) return;
  struct pool {
    int creature;
    int16_t value;
    int count;
  };
  AIForEachTownOf(playerOf(kingdom), [&](const town& t) {
    std::vector<pool> pools;
    for (int d = 0; d < town::kDwellingSlots; ++d) {
      const int count = t.available[d];
      const creatureTraits* traits = GetCreatureTraits(t.GetDwellingCreature(d));
      if (count <= 0 || !traits) continue;
      // The value is worked in 16 bits, as the pools' counts are.
      pools.push_back({t.GetDwellingCreature(d), static_cast<int16_t>(count * traits->aiValue), count});
    }
    // Ascending order puts the most valuable pools last; on equal values the later dwelling slot
    // stays behind and is preferred.
    std::stable_sort(pools.begin(), pools.end(), [](const pool& a, const pool& b) { return a.value < b.value; });
    // With five pools this is 3, so the last two are priced; with one or two pools it is 0 and all
    // are.
    const size_t first = pools.size() > kPoolsReserved ? pools.size() - kPoolsReserved : 0;
    int64_t cost[kResourceCount] = {};
    for (size_t i = first; i < pools.size(); ++i) {
      int32_t unit[kResourceCount] = {};
      GetCreatureCost(pools[i].creature, unit);
      for (int r = 0; r < kResourceCount; ++r) cost[r] += int64_t{pools[i].count} * unit[r];
    }
    for (int r = 0; r < kResourceCount; ++r) {
      // Towns are not added up: each resource keeps the largest need of a single town. Needs of
      // 3000 and 5000 gold reserve 5000.
      kingdom.reserve[r] = static_cast<int32_t>(std::clamp<int64_t>(std::max<int64_t>(kingdom.reserve[r], cost[r]),
                                                                    INT32_MIN, INT32_MAX));
    }
  });
}

// Sets what is available against what is wanted for each resource and scales the resource's base
// value by the result: scarce resources weigh more, plentiful ones less.
void AIComputeResourceWeights(aiKingdom& kingdom) {
  if (!validKingdom(kingdom)) return;
  player& p = playerOf(kingdom);
  for (int r = 0; r < kResourceCount; ++r) {
    // The purse plus two days of income: 10 in hand with 2 a day counts as 14.
    kingdom.available[r] = static_cast<int32_t>(
        std::clamp<int64_t>(int64_t{p.resources[r]} + 2 * int64_t{p.income.dailyIncome[r]}, INT32_MIN, INT32_MAX));
    kingdom.wanted[r] = 0;
  }
  // The dearest building each town could build next, resource by resource.
  AIForEachTownOf(p, [&](const town& t) {
    const uint64_t buildable = t.GetBuildableBuildings();
    for (int b = 0; b < kBuildingCount; ++b) {
      if (!(buildable & BuildingBit(b))) continue;
      const resourceAmounts& cost = t.GetBuildingCost(b);
      // The maximum is taken per resource, so the wanted amounts can mix the costs of different
      // buildings and towns.
      for (int r = 0; r < kResourceCount; ++r) kingdom.wanted[r] = std::max(kingdom.wanted[r], cost[r]);
    }
  });
  // The three most valuable creature pools of the kingdom.
  struct pool {
    int creature = 0;
    int64_t count = 0;
    int64_t value = 0;
  };
  std::vector<pool> pools(kCreatureTypes);
  // The sort below moves the pools, so each carries its creature id rather than relying on its
  // index.
  for (int c = 0; c < kCreatureTypes; ++c) pools[c].creature = c;
  const bool late = lateInWeek();
  AIForEachTownOf(p, [&](const town& t) {
    for (int d = 0; d < town::kDwellingSlots; ++d) {
      const int creature = t.GetDwellingCreature(d);
      if (creature < 0 || creature >= kCreatureTypes) continue;
      // From day 5 the coming week's growth counts too, so resources for it are wanted in advance.
      const int count = t.available[d] + (late ? t.GetWeeklyGrowth(d) : 0);
      if (count > 0) pools[creature].count += count;
    }
  });
  for (pool& each : pools) {
    const creatureTraits* traits = GetCreatureTraits(each.creature);
    each.value = traits ? each.count * traits->aiValue : 0;
  }
  std::stable_sort(pools.begin(), pools.end(), [](const pool& a, const pool& b) { return a.value > b.value; });
  // Three entries exist even for a kingdom with fewer pools; those with a count of 0 add no cost.
  for (int i = 0; i < kPoolsWanted; ++i) {
    int32_t unit[kResourceCount] = {};
    GetCreatureCost(pools[i].creature, unit);
    for (int r = 0; r < kResourceCount; ++r) {
      kingdom.wanted[r] = static_cast<int32_t>(
          std::clamp<int64_t>(kingdom.wanted[r] + pools[i].count * unit[r], INT32_MIN, INT32_MAX));
    }
  }
  const long double factor = AIMarketFactor(marketplacesAllowed(p));
  for (int r = 0; r < kResourceCount; ++r) {
    const long double w = kingdom.wanted[r], a = kingdom.available[r];
    long double f;
    if (w == 0) {
      f = factor;
    } else if (w <= a) {
      // Runs from the market factor when almost nothing is wanted up to 1 when all of it is. With
      // factor 0.30, 40 wanted of 100 gives (40 + 18) / 100 = 0.58.
      f = (w + factor * (a - w)) / a;
    } else {
      // 300 wanted with 100 available gives 3. An availability of 1 or less would make the ratio
      // useless or divide by zero, so the wanted amount stands in, and the next line caps it at 1
      // / factor, about 3.33 for 0.30.
      f = a > 1 ? w / a : w;
      f = std::min(f, 1 / factor);
    }
    kingdom.resourceWeight[r] = static_cast<double>(GetResourceValue(r) * f);
    p.income.planning.resourceWeight[r] = kingdom.resourceWeight[r];
  }
  p.income.planning.meanMaterialWeight = AIMeanMaterialWeight(kingdom.resourceWeight);
}

int32_t AIMeanMaterialWeight(const double weights[kResourceCount]) {
  double sum = 0;
  // The fraction is dropped at every step, not at the end: six weights of 0.9 sum to 0.
  for (int r = 0; r < kResourceMaterials; ++r) sum = std::trunc(sum + weights[r]);
  // The clamp comes before the cast because converting a double outside the int32 range is
  // undefined.
  return static_cast<int32_t>(std::clamp(sum, double{INT32_MIN}, double{INT32_MAX})) / kMeanMaterialDivisor;
}
