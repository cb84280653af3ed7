// A computer hero in its own town: the exchange with the defenders, the
// purchases, a dwelling built for creatures to take along and the next
// mage-guild level; and the kingdom's hire of a tavern hero at the end of
// its turn, in the town where the hero is worth most.
#include "game/ai/town_visits.h"

#include "game/ai/ai_game_state.h"
#include "game/ai/ai_player.h"
#include "game/ai/ai_towns.h"
#include "game/ai/army_builder.h"
#include "game/ai/artifact_values.h"
#include "game/ai/hero_planning.h"
#include "game/ai/kingdom_planning.h"
#include "game/ai/market_trades.h"
#include "game/ai/tavern_hiring.h"
#include "game/heroes/creature_table.h"
#include "game/heroes/skill_ids.h"
#include "game/state/resource_kinds.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr int kBasicDwellings = 7;
constexpr int kGuildLevels = 5;
constexpr int kPower = 2;
constexpr int kKnowledge = 3;
// A hero of little power and knowledge still wants the first level when
// it can cast neither of these.
constexpr int kGuildSpellA = 35;
constexpr int kGuildSpellB = 37;

// Both limits must still be unreached: at difficulty 2 a player with 3 heroes may hire while the
// computer players hold fewer than 14 together.
constexpr aiHiringLimits kHiringLimits[5] = {{2, 8}, {3, 11}, {4, 14}, {5, 17}, {6, 20}};

player& ownerOf(const aiKingdom& plan) { return gGame->players[plan.playerIndex]; }

// The player whose turn it is: the hero's owner when no turn is set.
int turnPlayer(const hero& h) { return IsPlayerIndex(gTurn.currentPlayerIndex) ? gTurn.currentPlayerIndex : h.owner; }

// The purse pays the whole cost with nothing going below zero.
bool covers(const int32_t* purse, const resourceAmounts& cost) {
  for (int r = 0; r < kResourceCount; ++r) {
    if (purse[r] < cost[r]) return false;
  }
  return true;
}

// Nothing is checked here: covers has to accept the same purse first, or amounts go below zero.
void pay(int32_t* purse, const resourceAmounts& cost) {
  for (int r = 0; r < kResourceCount; ++r) purse[r] -= cost[r];
}

// The defenders the hero deals with: none when the hero is the garrison
// hero itself.
armyGroup* defendersOf(hero& h, town& t) {
  armyGroup& defenders = t.GetGarrisonArmy();
  // Compared by address, since a garrison hero's army is the garrison army; null keeps it from
  // being exchanged with itself.
  return &defenders == &h.army ? nullptr : &defenders;
}

int heroMorale(const hero& h) { return h.GetMorale(nullptr, false, true); }

int clampedSkill(const hero& h, int which) { return std::clamp(h.GetPrimarySkill(which), 1, 99); }

}  // namespace

// --- The town visit ---

void AITownVisitPurchases(aiKingdom& plan, hero& h, town& t) {
  // The steps run in a fixed order: exchange with the defenders, buy from the town's pools, then
  // perhaps build one dwelling and buy again with what is left.
  if (!gGame || !IsPlayerIndex(plan.playerIndex) || !IsPlayerIndex(h.owner)) return;
  player& p = gGame->players[h.owner];
  armyGroup* defenders = defendersOf(h, t);
  AIArmyBuilder builder = AIArmyBuilder::FromTownPools(h.owner, t);
  if (defenders) AIExchangeArmies(builder, h, *defenders, AIHeroById(t.garrisonHero));
  // Cleared only after the exchange, so the exchange is weighed under the builder's initial
  // setting and the purchases are not.
  builder.costPenalty = false;
  AIBuyIntoArmy(builder, h.army, heroMorale(h), defenders, p.resources, true);

  // The town builds once a day; the purchases above are made either way.
  if (t.builtToday) return;
  // At difficulty 0 a dwelling is built only when a human shares the team of the player whose turn
  // it is.
  if (AIDifficulty() == 0 && !gGame->IsHumanOnTeamOf(turnPlayer(h))) return;
  const uint64_t buildable = t.GetBuildableBuildings();
  int chosen = -1;
  int32_t best = 0;
  for (int b = kBuildingFirstDwelling; b < kBuildingFirstDwelling + kBasicDwellings; ++b) {
    if (!(buildable & BuildingBit(b))) continue;
    const resourceAmounts& cost = t.GetBuildingCost(b);
    if (!covers(p.resources, cost)) continue;
    int32_t purse[kResourceCount];
    std::copy(std::begin(p.resources), std::end(p.resources), purse);
    // The estimate sees only what the dwelling would leave: with 5000 gold and a price of 2000,
    // creatures are weighed against 3000.
    pay(purse, cost);
    const int creature = t.GetDwellingCreature(b - kBuildingFirstDwelling);
    const creatureTraits* traits = GetCreatureTraits(creature);
    if (!traits) continue;
    int16_t growth = static_cast<int16_t>(std::clamp<int32_t>(traits->growth, 0, INT16_MAX));
    builder.SetSingleOffer(creature, &growth);
    const int32_t estimate = AIEstimatePurchase(builder, h.army, heroMorale(h), defenders, purse);
    // Starting from 0 with a strict comparison, a dwelling that brings no gain is not built, and
    // on a tie the lower building number stays.
    if (estimate > best) {
      best = estimate;
      chosen = b;
    }
  }
  if (chosen < 0) return;
  const resourceAmounts cost = t.GetBuildingCost(chosen);
  if (!covers(p.resources, cost)) return;
  t.BuildBuilding(chosen, true, true);
  pay(p.resources, cost);
  // The builder still holds the last single creature tried in the loop, so it is loaded again from
  // the town, now with the new dwelling.
  builder.SetTownOffers(t);
  AIBuyIntoArmy(builder, h.army, heroMorale(h), defenders, p.resources, true);
}

void AIBuildMageGuildOnVisit(aiKingdom& plan, hero& h, town& t) {
  if (!gGame || !IsPlayerIndex(plan.playerIndex)) return;
  const int level = t.mageGuildLevel;
  const int wisdom = h.skillLevel[kSecondarySkillWisdom];
  // The current level is also the offset of the next one. Without wisdom the hero gets levels 1
  // and 2, as level 2 meets the limit 0 + 2; each step of wisdom allows one more.
  if (level >= kGuildLevels || level >= wisdom + 2 || !t.CanBuild(kBuildingMageGuild + level)) return;
  const bool learned = clampedSkill(h, kPower) > 2 || clampedSkill(h, kKnowledge) > 2;
  const bool withoutFirstSpells = level == 0 && !h.castable[kGuildSpellA] && !h.castable[kGuildSpellB];
  if (!learned && !withoutFirstSpells) return;
  // Only the first level can skip the look at other towns, and only when wood and ore both reach
  // the amounts the plan wants.
  const bool plenty = level == 0 && plan.available[kResourceWood] >= plan.wanted[kResourceWood] &&
                      plan.available[kResourceOre] >= plan.wanted[kResourceOre];
  if (!plenty) {
    // Another town's higher guild the hero could still use comes first.
    bool elsewhere = false;
    AIForEachTownOf(ownerOf(plan), [&](const town& other) {
      const int higher = other.mageGuildLevel;
      // With level 1 here and wisdom 1, another town at level 2 counts, but one at level 3 does
      // not, since 3 reaches the limit 1 + 2.
      if (&other == &t || higher <= level || higher >= wisdom + 2 || higher >= kGuildLevels) return;
      elsewhere = elsewhere || other.CanBuild(kBuildingMageGuild + higher);
    });
    if (elsewhere) return;
  }
  int32_t cost[kResourceCount] = {};
  t.CopyBuildingCost(kBuildingMageGuild + level, cost);
  AITradeForPurchase(plan, cost, 1);
  // Asked again after the trades, which may not have raised the whole cost.
  if (t.CanAffordBuilding(kBuildingMageGuild + level) && !t.builtToday) t.BuyBuilding(kBuildingMageGuild + level);
}

// --- Tavern hiring ---

aiHiringLimits AIHiringLimits(int difficulty) { return kHiringLimits[std::clamp(difficulty, 0, 4)]; }

int32_t AIHeroArtifactValue(const hero& h, int playerIndex) {
  int64_t sum = 0;
  for (const artifactEntry& entry : h.backpack) sum += AIArtifactValue(entry, playerIndex);
  for (const artifactEntry& entry : h.doll) sum += AIArtifactValue(entry, playerIndex);
  // Summed in 64 bits, so the total is brought to 32 bits once, at the end.
  return AIHeld32(sum);
}

bool AIHireTavernHero(aiKingdom& plan) {
  if (!gGame || !IsPlayerIndex(plan.playerIndex)) return false;
  const int playerIndex = plan.playerIndex;
  const player& p = ownerOf(plan);
  const aiHiringLimits limits = AIHiringLimits(AIDifficulty());
  if (p.heroCount > kMaxPlayerHeroes - 1 || p.resources[kResourceGold] < gHeroHirePrice ||
      p.heroCount >= limits.player) {
    return false;
  }
  int computerHeroes = 0;
  for (int i = 0; i < kPlayerCount; ++i) {
    if (!gGame->eliminated[i] && !gGame->IsHumanPlayer(i)) computerHeroes += gGame->players[i].heroCount;
  }
  // A player left without heroes is exempt from the joint limit, so it can still get one.
  if (p.heroCount > 0 && computerHeroes >= limits.allComputers) return false;
  hero* chosen = nullptr;
  int32_t chosenValue = 0;
  for (const int32_t id : p.tavernHeroes) {
    hero* offered = AIHeroById(id);
    if (!offered) continue;
    const int32_t value = AIHeroArtifactValue(*offered, playerIndex);
    // Artifacts decide first and the primary skills only on a tie; if those are equal too, the
    // hero offered first stays.
    const bool better = !chosen || value > chosenValue ||
                        (value == chosenValue && offered->GetPrimarySkillSum() > chosen->GetPrimarySkillSum());
    if (better) {
      chosen = offered;
      chosenValue = value;
    }
  }
  // Only the better hero is tried; when no town suits him, the other is not considered.
  return chosen && AIHireHeroInTown(playerIndex, *chosen);
}

bool AIHireHeroInTown(int playerIndex, hero& h) {
  if (!gGame || !IsPlayerIndex(playerIndex)) return false;
  player& p = gGame->players[playerIndex];
  double worth = AIHeroArtifactValue(h, playerIndex);
  for (int slot = 0; slot < armyGroup::kSlots; ++slot) {
    if (h.army.type[slot] < 0) continue;
    int32_t cost[kResourceCount] = {};
    GetCreatureCost(h.army.type[slot], cost);
    for (int r = 0; r < kResourceCount; ++r) {
      // The fraction is dropped after each resource, not at the end: a cost of 3 at weight 0.5 for
      // 5 creatures adds 7.5, so 100 becomes 107.
      worth = std::trunc(worth + cost[r] * AIResourceWeight(playerIndex, r) * h.army.count[slot]);
    }
  }
  const int32_t value = AIHeld32(static_cast<int64_t>(worth));
  const int64_t hirePrice = gHeroHirePrice;
  // The bar rises with each hero held: nothing for the first, and for a price of 2500 at weight 1
  // with three heroes, 7500.
  const int32_t threshold = AIHeld32(
      static_cast<int64_t>(std::trunc(hirePrice * AIResourceWeight(playerIndex, kResourceGold) * p.heroCount)));
  // A hero worth less than the bar is still considered when the gold would pay the hire price once
  // per hero already held.
  if (threshold > value && p.resources[kResourceGold] < hirePrice * p.heroCount) return false;

  town* chosen = nullptr;
  // Starting from the threshold, a town is chosen only when its score is strictly above it.
  int64_t best = threshold;
  AIForEachTownOf(p, [&](town& t) {
    if (t.visitingHero >= 0) return;
    int64_t worthHere = value;
    if (!t.IsBuilt(kBuildingTavern)) {
      if (!t.CanBuild(kBuildingTavern) || !covers(p.resources, t.GetBuildingCost(kBuildingTavern))) return;
      // The missing tavern's price counts against this town, so one that already has a tavern wins
      // at equal worth.
      worthHere -= p.ValueOfResources(t.GetBuildingCost(kBuildingTavern));
    }
    // Each town's search is a long one: the window answers between them.
    AiTimeSlice(false);
    const int64_t score = worthHere + AIValueOfHeroAtTown(t, h);
    if (score > best) {
      best = score;
      chosen = &t;
    }
  });
  if (!chosen) return false;
  if (!chosen->IsBuilt(kBuildingTavern) && !chosen->BuyBuilding(kBuildingTavern)) return false;
  // The tavern may just have used up gold, so the hire price is checked again.
  if (p.resources[kResourceGold] < hirePrice) return false;
  return chosen->HireHero(h.id, playerIndex);
}
