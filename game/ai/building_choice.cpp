// The building choice: the skip list, the building values, the chains of
// missing prerequisites with their cost and priority, and the purchase.
#include "game/ai/building_choice.h"

#include "game/ai/ai_game_state.h"
#include "game/ai/ai_towns.h"
#include "game/ai/kingdom_planning.h"
#include "game/ai/market_trades.h"
#include "game/heroes/creature_table.h"
#include "game/state/condition_kinds.h"
#include "game/state/resource_kinds.h"
#include "game/town/building_tables.h"

#include <algorithm>
#include <cmath>

namespace {

// Scores the buildings a player's towns could still get and buys the most rewarding next step. In
// each town that has not built today, every allowed missing building except the grail gets a
// value, and the value functions also add the price of the creatures it would bring to a cost row.
// The prices of its missing prerequisites join the same row, value over weighted cost gives a
// priority, and that priority is credited to the whole chain. The buildable building with the
// highest total over all towns is then paid for. Everything but the skip list is worked out afresh
// for each purchase, because a purchase changes both the resources and their weights.
constexpr int32_t kVictoryBonus = 5000000;
constexpr int kTopCreatureLevel = 6;
constexpr int kHeroClassNine = 9;
constexpr int kPriorityScale = 1000;

bool threatened(town& t) { return AIThreatCounter(t) != 0; }

bool lateInWeek() { return gGame->day > 4; }

const player* ownerOf(const town& t) { return IsPlayerIndex(t.owner) ? &gGame->players[t.owner] : nullptr; }

// An unowned town weighs gold at 0, which leaves a hall there with nothing but a possible victory
// bonus.
double goldWeight(const town& t) {
  const player* p = ownerOf(t);
  return p ? p->income.planning.resourceWeight[kResourceGold] : 0;
}

bool victoryAt(const town& t) {
  const victoryCondition& victory = gGame->header.victory;
  return victory.kind == kVictoryBuildInTown && victory.townX == t.x && victory.townY == t.y &&
         victory.townLevel == t.level;
}

// Ids outside the table, negative ones included, count as not skipped, so callers must turn down a
// missing creature themselves.
bool skipped(const aiSkipList& skip, int creature) {
  return creature >= 0 && creature < kAISkipCreatures && skip[creature];
}

int creatureValue(int creature) {
  const creatureTraits* traits = GetCreatureTraits(creature);
  return traits ? traits->aiValue : 0;
}

// Adds to what the row already holds instead of overwriting it. The count is 64-bit so that the
// product cannot overflow before AIHeld32 brings the sum back to 32 bits.
void addCreatureCost(aiBuildingCosts extraCost, int creature, int64_t count) {
  int32_t unit[kResourceCount] = {};
  GetCreatureCost(creature, unit);
  for (int r = 0; r < kResourceCount; ++r) extraCost[r] = AIHeld32(extraCost[r] + count * unit[r]);
}

// Catches the buildings AIBuildingValue has no rule for. The same special slot means something
// different in each town type, so the type is chosen first; 0 means the building is not pursued
// for its own sake, though it may still be bought as a prerequisite.
int32_t townTypeValue(town& t, int building) {
  const player* owner = ownerOf(t);
  switch (t.type) {
    case 1:
      if (building == kBuildingSpecial3) {
        if (gGame->day != 7 || !owner) return 0;
        // Worth a tenth of the weighted gold in hand, and on day 7 alone: 12000 gold at a weight
        // of 1.5 gives 1800.
        return AIHeld32(static_cast<int64_t>(std::trunc(owner->resources[kResourceGold] * goldWeight(t) / 10)));
      }
      if (building == kBuildingSpecial) return owner ? AIHeld32(2 * int64_t{owner->income.planning.meanMaterialWeight}) : 0;
      return 0;
    case 2:
      return building == kBuildingSpecial2 ? 100 : 0;
    case 4:
      if (building == kBuildingSpecial2) {
        int heroes = 0;
        if (owner) AIForEachHeroOf(*owner, [&](const hero& h) { heroes += h.heroClass == kHeroClassNine ? 1 : 0; });
        return 1000 * heroes;
      }
      return building == kBuildingSpecial ? 10 : 0;
    case 6:
      return building == kBuildingSpecial && threatened(t) && t.garrisonHero >= 0 ? 5000 : 0;
    case 7:
      if ((building == kBuildingSpecial2 || building == kBuildingSpecial3) && threatened(t)) {
        // A twentieth of the garrison's value, so an army worth 30000 makes the building worth
        // 1500 while the town is threatened.
        return t.GetGarrisonArmy().GetAIValue() / 20;
      }
      return 0;
    default:
      return 0;
  }
}

}  // namespace

// --- Skip list ---

int32_t AIWeeklyGrowthValue(int playerIndex) {
  // Any index that is not a player's gives 0, which AIMarkCreaturesToSkip relies on when there is
  // no current player.
  if (!gGame || !IsPlayerIndex(playerIndex)) return 0;
  int64_t sum = 0;
  AIForEachTownOf(gGame->players[playerIndex], [&](const town& t) {
    for (int d = 0; d < town::kDwellingSlots; ++d) {
      const int growth = t.GetWeeklyGrowth(d);
      if (growth > 0) sum += int64_t{growth} * creatureValue(t.GetDwellingCreature(d));
    }
  });
  return AIHeld32(sum);
}

void AIMarkCreaturesToSkip(const player& p, aiSkipList& skip) {
  int64_t budget[kResourceCount];
  // The budget is a week of income less the price of a week's growth in all towns. With 1 a day of
  // a resource there are 7 to spend; three creatures costing 3 each take 9, leaving -2, and from
  // then on each creature that needs this resource is skipped.
  for (int r = 0; r < kResourceCount; ++r) budget[r] = 7 * int64_t{p.income.dailyIncome[r]};
  AIForEachTownOf(p, [&](const town& t) {
    for (int d = 0; d < town::kDwellingSlots; ++d) {
      const int growth = t.GetWeeklyGrowth(d);
      if (growth <= 0) continue;
      int32_t unit[kResourceCount] = {};
      GetCreatureCost(t.GetDwellingCreature(d), unit);
      for (int r = 0; r < kResourceCount; ++r) budget[r] -= int64_t{growth} * unit[r];
    }
  });
  const int current = gTurn.currentPlayerIndex;
  // The growth limit applies on difficulty 0, and not when a human is on the current player's
  // team.
  const bool limits = AIDifficulty() == 0 && (current < 0 || !gGame->IsHumanOnTeamOf(current));
  int64_t humanBest = 0, own = 0;
  if (limits) {
    for (int i = 0; i < kPlayerCount; ++i) {
      if (gGame->IsHumanPlayer(i) && !gGame->eliminated[i]) humanBest = std::max<int64_t>(humanBest, AIWeeklyGrowthValue(i));
    }
    own = AIWeeklyGrowthValue(current);
  }
  for (int c = 0; c < kAISkipCreatures; ++c) {
    skip[c] = false;
    int32_t unit[kResourceCount] = {};
    GetCreatureCost(c, unit);
    // Only the resources below kResourceMaterials can rule a creature out here; one that needs
    // none of an exhausted resource stays allowed.
    for (int r = 0; r < kResourceMaterials; ++r) skip[c] = skip[c] || (unit[r] > 0 && budget[r] <= 0);
    if (!limits) continue;
    const creatureTraits* traits = GetCreatureTraits(c);
    if (!traits) continue;
    // Top-level creatures are always skipped under the limit. Others are skipped when one more
    // week of them would pass the best human: own growth 9000 plus 14 creatures worth 100 makes
    // 10400, too much against 10000.
    if (traits->level == kTopCreatureLevel || int64_t{traits->aiValue} * traits->growth + own > humanBest) skip[c] = true;
  }
}

// --- Values ---

int32_t AIFortValue(town& t, aiBuildingCosts extraCost) {
  // Starts from 0 and, unlike most of the other rules, does not give up on a threatened town. From
  // day 5 on, one creature of each growing dwelling is added to both the value and the cost.
  int64_t value = 0;
  const victoryCondition& victory = gGame->header.victory;
  if (victoryAt(t) && !(t.builtBuildings & BuildingBit(kBuildingFort + victory.fortLevel))) value += kVictoryBonus;
  if (lateInWeek()) {
    for (int d = 0; d < town::kDwellingSlots; ++d) {
      if (t.GetWeeklyGrowth(d) <= 0) continue;
      const int creature = t.GetDwellingCreature(d);
      value += creatureValue(creature);
      addCreatureCost(extraCost, creature, 1);
    }
  }
  return AIHeld32(value);
}

int32_t AIHallValue(town& t, int building) {
  if (threatened(t)) return -1;
  // The factor doubles with each step above the town hall: at a gold weight of 1 the town hall is
  // worth 3500, the city hall 7000 and the next one 14000. The comparison relies on the hall ids
  // rising in that order.
  const double k = building <= kBuildingTownHall ? 3500 : building == kBuildingCityHall ? 7000 : 14000;
  const victoryCondition& victory = gGame->header.victory;
  const double bonus = victoryAt(t) && building >= kBuildingTownHall + victory.hallLevel ? kVictoryBonus : 0;
  return AIHeld32(static_cast<int64_t>(std::trunc(goldWeight(t) * k + bonus)));
}

int32_t AIResourceBuildingValue(town& t) {
  if (threatened(t)) return -1;
  const player* owner = ownerOf(t);
  if (!owner) return 0;
  // A week's worth of the resources as the owner values them for this town's faction.
  return AIHeld32(7 * int64_t{owner->ValueOfResources(t.GetFactionInfo())});
}

int32_t AIGrowthBuildingValue(town& t, int building, const aiSkipList& skip, aiBuildingCosts extraCost) {
  if (threatened(t)) return -1;
  const hordeEntry* entry = t.GetGrowthBuildingInfo(building);
  // The entry must be checked before its creature is used, and the cost row is touched only after
  // every refusal, so a building turned down leaves no creature cost behind.
  if (!entry || entry->creature < 0 || skipped(skip, entry->creature)) return -1;
  addCreatureCost(extraCost, entry->creature, entry->bonus);
  return AIHeld32(int64_t{entry->bonus} * creatureValue(entry->creature));
}

int32_t AIGrowthUpgradeValue(town& t, int building, const aiSkipList& skip, aiBuildingCosts extraCost) {
  if (threatened(t)) return -1;
  const hordeEntry* entry = t.GetGrowthBuildingInfo(building);
  // Refused once the building with the id one below stands. Otherwise it is valued exactly like
  // the plain growth building, which relies on the two ids being neighbours.
  if (!entry || entry->creature < 0 || t.IsBuilt(building - 1)) return -1;
  return AIGrowthBuildingValue(t, building, skip, extraCost);
}

int32_t AIDwellingValue(town& t, int slot, const aiSkipList& skip, aiBuildingCosts extraCost) {
  if (threatened(t)) return -1;
  const int creature = t.GetDwellingCreature(slot);
  const creatureTraits* traits = GetCreatureTraits(creature);
  if (!traits || skipped(skip, creature)) return -1;
  int64_t count = traits->growth;
  // Up to day 4 one week's growth counts. Later the coming week counts too, with the fort's bonus:
  // a growth of 8 and a bonus of 4 give 20 creatures instead of 8.
  if (lateInWeek()) count = 2 * int64_t{traits->growth} + t.GetFortGrowthBonus(creature);
  addCreatureCost(extraCost, creature, count);
  return AIHeld32(count * traits->aiValue);
}

int32_t AIDwellingUpgradeValue(town& t, int slot, aiBuildingCosts extraCost) {
  if (threatened(t)) return -1;
  // Slots run through both dwelling rows, so 7 to 13 are the upgraded ones and slot 9 upgrades
  // slot 2; anything else is refused.
  const int basicSlot = slot - 7;
  if (basicSlot < 0 || basicSlot >= 7) return -1;
  const int basic = t.GetDwellingCreature(basicSlot), upgraded = t.GetDwellingCreature(slot);
  int64_t count = t.available[basicSlot];
  if (lateInWeek()) count += t.GetWeeklyGrowth(basicSlot);
  int32_t basicCost[kResourceCount] = {}, upgradedCost[kResourceCount] = {};
  GetCreatureCost(basic, basicCost);
  GetCreatureCost(upgraded, upgradedCost);
  // Only the difference in price is charged, since the basic creatures are counted as already
  // there. Ten of them going from a value of 100 to 126 make the upgrade worth 260.
  for (int r = 0; r < kResourceCount; ++r) extraCost[r] = AIHeld32(extraCost[r] + count * (upgradedCost[r] - basicCost[r]));
  return AIHeld32(count * (creatureValue(upgraded) - creatureValue(basic)));
}

// The named cases must come before the range tests and the fallback. Results of -1 and 0 both keep
// AIBuyBestBuilding from pursuing the building as a goal.
int32_t AIBuildingValue(town& t, int building, const aiSkipList& skip, aiBuildingCosts extraCost) {
  switch (building) {
    case kBuildingCitadel:
    case kBuildingCastle:
      return AIFortValue(t, extraCost);
    case kBuildingBasicHall:
    case kBuildingTownHall:
    case kBuildingCityHall:
    case kBuildingCapitol:
      return AIHallValue(t, building);
    case kBuildingResourceSilo:
      return AIResourceBuildingValue(t);
    case kBuildingHorde1:
    case kBuildingHorde2:
      return AIGrowthBuildingValue(t, building, skip, extraCost);
    case kBuildingHorde1Upgraded:
    case kBuildingHorde2Upgraded:
      return AIGrowthUpgradeValue(t, building, skip, extraCost);
    default:
      break;
  }
  if (building >= kBuildingFirstDwelling && building < kBuildingFirstUpgradedDwelling) {
    return AIDwellingValue(t, building - kBuildingFirstDwelling, skip, extraCost);
  }
  if (building >= kBuildingFirstUpgradedDwelling && building < kBuildingCount) {
    return AIDwellingUpgradeValue(t, building - kBuildingFirstDwelling, extraCost);
  }
  return townTypeValue(t, building);
}

// --- Chains and priorities ---

uint64_t AIBuildingChain(const town& t, int building) {
  // The building itself enters the chain without a look at whether it already stands, so callers
  // must leave out built ones.
  if (building < 0 || building >= kBuildingCount) return 0;
  uint64_t wanted = BuildingBit(building), result = 0;
  while (wanted) {
    int i = 0;
    while (!(wanted & BuildingBit(i))) ++i;
    if (!t.IsBuildingAllowed(i)) return 0;
    result |= BuildingBit(i);
    wanted |= t.GetPrerequisites(i) & kAllBuildings;
    // Dropping what is built or already collected is what ends the loop, even if prerequisites
    // were to name each other. If building 9 needs 4 and 7 and 4 stands, the result holds 9 and 7.
    wanted &= ~(t.builtBuildings | result);
  }
  return result;
}

// Adds to the creature costs already in the row, so the priority weighs the buildings and the
// troops they bring together.
void AIAddChainCost(const town& t, aiBuildingCosts extraCost, uint64_t chain) {
  for (int b = 0; b < kBuildingCount; ++b) {
    if (!(chain & BuildingBit(b))) continue;
    const resourceAmounts& cost = t.GetBuildingCost(b);
    for (int r = 0; r < kResourceCount; ++r) extraCost[r] = AIHeld32(int64_t{extraCost[r]} + cost[r]);
  }
}

int32_t AIWeightedCost(const aiKingdom& kingdom, const aiBuildingCosts cost) {
  double sum = 0;
  // The running sum is truncated after each resource, not once at the end: two costs of 2.5 add up
  // to 4, not 5. Moving the truncation would shift the priorities.
  for (int r = 0; r < kResourceCount; ++r) sum = std::trunc(sum + cost[r] * kingdom.resourceWeight[r]);
  return AIHeld32(static_cast<int64_t>(std::clamp(sum, double{INT32_MIN}, double{INT32_MAX})));
}

int32_t AIBuildingPriority(aiKingdom& kingdom, int32_t value, const aiBuildingCosts cost) {
  const player& p = gGame->players[kingdom.playerIndex];
  bool mustTrade = false;
  for (int r = 0; r < kResourceCount; ++r) {
    // A shortage that daily income will fill in time does not call for trade; only one without
    // income does.
    mustTrade = mustTrade || (p.resources[r] < cost[r] && p.income.dailyIncome[r] <= 0);
  }
  if (mustTrade) {
    aiTradeBalance balance = {};
    std::vector<int32_t> counts;
    // The second plan works on the balance and counts handed to the first, so the order matters,
    // and failure of either rules the goal out.
    if (!AIPlanTradeBalance(kingdom, cost, 1, balance, counts) ||
        !AIPlanMarketPurchase(kingdom, cost, balance, counts)) {
      return -1;
    }
  }
  const int32_t weighted = AIWeightedCost(kingdom, cost);
  // A chain that costs nothing would divide by zero.
  if (weighted == 0) return 0;
  // The scale keeps fractions in whole numbers: a value of 500 at a weighted cost of 2000 gives
  // 250, where a plain division would give 0.
  return AIHeld32(int64_t{value} * kPriorityScale / weighted);
}

// Priorities add up, so a prerequisite shared by goals of 300 and 500 gets 800 and is bought ahead
// of what only one of them needs.
void AIAddChainPriority(int32_t priorities[], int32_t priority, uint64_t chain) {
  for (int b = 0; b < kBuildingCount; ++b) {
    if (chain & BuildingBit(b)) priorities[b] = AIHeld32(int64_t{priorities[b]} + priority);
  }
}

// --- Buying ---

bool AIBuyBestBuilding(aiKingdom& kingdom, const aiSkipList& skip) {
  if (!gGame || !IsPlayerIndex(kingdom.playerIndex)) return false;
  player& p = gGame->players[kingdom.playerIndex];
  // Starting at 0 with a strict comparison means a priority of 0 is never bought, and on a tie the
  // building found first stays.
  int32_t best = 0;
  town* bestTown = nullptr;
  int bestBuilding = -1;
  AIForEachTownOf(p, [&](town& t) {
    if (t.builtToday) return;
    const uint64_t buildable = t.GetBuildableBuildings();
    int32_t values[kBuildingCount];
    int32_t extra[kBuildingCount][kResourceCount] = {};
    int32_t priorities[kBuildingCount] = {};
    for (int b = 0; b < kBuildingCount; ++b) {
      const bool never = !t.IsBuildingAllowed(b) || (t.builtBuildings & BuildingBit(b)) || b == kBuildingGrail;
      // Each building has its own zeroed cost row, which this call begins to fill and the chain
      // cost below completes.
      values[b] = never ? -1 : AIBuildingValue(t, b, skip, extra[b]);
    }
    for (int b = 0; b < kBuildingCount; ++b) {
      if (values[b] <= 0) continue;
      const uint64_t chain = AIBuildingChain(t, b);
      if (!chain) continue;
      AIAddChainCost(t, extra[b], chain);
      const int32_t priority = AIBuildingPriority(kingdom, values[b], extra[b]);
      if (priority >= 0) AIAddChainPriority(priorities, priority, chain);
    }
    for (int b = 0; b < kBuildingCount; ++b) {
      // A goal that cannot be built yet still counts, through the share it gave to its buildable
      // prerequisites.
      if ((buildable & BuildingBit(b)) && priorities[b] > best) {
        best = priorities[b];
        bestTown = &t;
        bestBuilding = b;
      }
    }
  });
  if (!bestTown) return false;
  int32_t cost[kResourceCount] = {};
  bestTown->CopyBuildingCost(bestBuilding, cost);
  // Trading comes before the payment test so that its proceeds count. Nothing here takes a trade
  // back if the purchase then fails.
  AITradeForPurchase(kingdom, cost, 1);
  if (bestTown->builtToday) return false;
  bool payable;
  // The range test relies on the hall, marketplace and silo ids lying together.
  if (bestBuilding >= kBuildingBasicHall && bestBuilding <= kBuildingResourceSilo) {
    payable = bestTown->CanAffordBuilding(bestBuilding);
  } else {
    payable = true;
    for (int r = 0; r < kResourceCount; ++r) {
      // Everything else must leave the reserve whole: a cost of 5000 with a reserve of 2000 needs
      // 7000 in hand. The sum is 64-bit so that it cannot overflow.
      payable = payable && int64_t{p.resources[r]} >= int64_t{kingdom.reserve[r]} + cost[r];
    }
  }
  // No second-best building is tried, so one unaffordable favourite also ends the loop in
  // AIBuildInTowns.
  if (!payable || !bestTown->BuyBuilding(bestBuilding)) return false;
  // The spending changed the stock, so the weights must be renewed before the next call prices
  // anything with them.
  AIComputeResourceWeights(kingdom);
  return true;
}

void AIBuildInTowns(aiKingdom& kingdom) {
  if (!gGame || !IsPlayerIndex(kingdom.playerIndex)) return;
  aiSkipList skip{};
  // Made once for the whole run, so dwellings bought below do not change which creatures are
  // skipped until the next run.
  AIMarkCreaturesToSkip(gGame->players[kingdom.playerIndex], skip);
  // A town builds once a day, so the purchases end by themselves; the
  // bound only guards against a building that does not mark its day.
  for (int bought = 0; bought <= kMaxPlayerTowns && AIBuyBestBuilding(kingdom, skip); ++bought) {
  }
}
