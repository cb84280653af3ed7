// The army builder: offers and their sources, the gain of a stack, the
// stack that gives way, purchases paid from a purse, exchanges towards the
// stronger hero, the slot order and the split before a battle.
#include "game/ai/army_builder.h"

#include "game/ai/ai_game_state.h"
#include "game/ai/ai_heroes.h"
#include "game/ai/ai_towns.h"
#include "game/ai/kingdom_planning.h"
#include "game/ai/market_trades.h"
#include "game/heroes/creature_table.h"
#include "game/heroes/movement_tables.h"
#include "game/town/building_tables.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

// Two creatures that never lose heart leave the morale count.
constexpr int kMoraleFreeCreatures[2] = {78, 79};
// The morale below which a newcomer of another faction is weighed: the
// faction that keeps its morale highest needs more.
constexpr int kMoraleThreshold = 1;
constexpr int kMoraleThresholdFaction4 = 2;
constexpr int kMoraleFaction4 = 4;
constexpr int kEmptyArmySpeed = kSlowestSpeedLimit;
// Added to the army's value before the speed comparison, so that even an army worth next to
// nothing puts a price on a slow newcomer.
constexpr int kSpeedRuleBase = 500;
// From this many shooters on, a further shooter may only replace another shooter.
constexpr int kShootersOnly = 4;
// A gain is multiplied by the skill advantage and divided by this, so an advantage of 40 counts
// the gain in full and one of 10 a quarter of it.
constexpr int kSkillAdvantageDivisor = 40;
// Shooters take the even slots first, the front of the battle line.
constexpr int kShooterSlots[armyGroup::kSlots] = {0, 2, 4, 6, 1, 3, 5};
// A piece split from an own shooter stack is worth at least this many times the enemy's strongest
// stack.
constexpr int kBattlePieceFactor = 5;
// An exchange gains each time it takes a stack; this many steps end even
// one that would trade stacks back and forth for ever.
constexpr int kMostExchangeSteps = 64;

const creatureTraits* traitsOf(int creature) { return GetCreatureTraits(creature); }

int32_t creatureValue(int creature) {
  const creatureTraits* traits = traitsOf(creature);
  return traits ? traits->aiValue : 0;
}

// The count arrives as 64 bits, so the product is formed in 64 bits too; callers bring it back to
// 32 only at the end.
int64_t stackValue(int creature, int64_t count) { return count * creatureValue(creature); }

int64_t slotValue(const armyGroup& army, int slot) {
  return army.type[slot] < 0 ? 0 : stackValue(army.type[slot], army.count[slot]);
}

bool shoots(int creature) {
  const creatureTraits* traits = traitsOf(creature);
  return traits && (traits->flags & kCreatureShoots);
}

int speedOf(int creature) {
  const creatureTraits* traits = traitsOf(creature);
  return traits ? traits->speed : 0;
}

bool occupied(const armyGroup& army, int slot) { return army.type[slot] >= 0; }

// Counters are shifted by one: a creature of faction -1, or one without traits, falls into counter
// 0, and the clamp keeps the index inside the array.
int factionCounter(int creature) {
  const creatureTraits* traits = traitsOf(creature);
  const int index = traits ? traits->faction + 1 : 0;
  return std::clamp(index, 0, armyGroup::kFactionCounters - 1);
}

bool countsForMorale(int creature) {
  const creatureTraits* traits = traitsOf(creature);
  if (!traits || (traits->flags & kCreatureNoMorale)) return false;
  return std::find(std::begin(kMoraleFreeCreatures), std::end(kMoraleFreeCreatures), creature) ==
         std::end(kMoraleFreeCreatures);
}

int firstEmptySlot(const armyGroup& army) {
  for (int slot = 0; slot < armyGroup::kSlots; ++slot) {
    if (!occupied(army, slot)) return slot;
  }
  return -1;
}

int emptySlots(const armyGroup& army) { return armyGroup::kSlots - army.CountStacks(); }

bool isFull(const armyGroup& army) { return firstEmptySlot(army) < 0; }

// The slot of the same creature, else the first empty one; -1 for none.
int slotFor(const armyGroup& army, int creature) {
  for (int slot = 0; slot < armyGroup::kSlots; ++slot) {
    if (army.type[slot] == creature) return slot;
  }
  return firstEmptySlot(army);
}

// The movement a day by the slowest speed, the speed held to the table.
int32_t landMovement(int speed) { return gLandMovementBySpeed[std::clamp(speed, 0, kSlowestSpeedLimit)]; }

std::array<int32_t, kResourceCount> creatureCost(int creature) {
  std::array<int32_t, kResourceCount> cost{};
  GetCreatureCost(creature, cost.data());
  return cost;
}

// The army's stacks taken away from the second army towards the hero's:
// the sum of the gains.
int64_t exchangeInto(AIArmyBuilder& builder) {
  // Merging comes first because it frees slots and leaves each creature in one slot; the review
  // then pushes out stacks that add nothing, and these may be taken back later if they prove worth
  // it.
  AIMergeDuplicateStacks(*builder.army);
  AIReviewArmy(builder);
  int64_t sum = 0;
  for (int step = 0; step < kMostExchangeSteps; ++step) {
    // Asked again at each step: while the second army has more than one stack, stacks leave whole.
    // Its last one leaves a creature behind unless another stack takes its place, so the exchange
    // does not empty that army.
    const int32_t gain = AITakeBestStack(builder, builder.secondArmy->CountStacks() > 1);
    if (gain <= 0) break;
    sum += gain;
  }
  return sum;
}

}  // namespace

// --- Offers ---

AIArmyBuilder AIArmyBuilder::FromTownPools(int player, town& t) {
  AIArmyBuilder builder(player);
  builder.SetTownOffers(t);
  return builder;
}

// The offers point into the dwelling's own counts, so the dwelling must outlive the builder. Empty
// slots are listed too, and AIBuyBestOffer passes over them.
AIArmyBuilder AIArmyBuilder::FromDwelling(int player, dwelling& d) {
  AIArmyBuilder builder(player);
  for (int slot = 0; slot < dwelling::kSlots; ++slot) {
    const creatureTraits* traits = traitsOf(d.creatures[slot]);
    if (!traits) continue;
    builder.offers.push_back({d.creatures[slot], &d.available[slot], d.available[slot], traits->level == 0});
  }
  return builder;
}

AIArmyBuilder AIArmyBuilder::FromPool(int player, int creature, int16_t* count, bool free) {
  AIArmyBuilder builder(player);
  if (count && traitsOf(creature)) builder.offers.push_back({creature, count, *count, free});
  return builder;
}

void AIArmyBuilder::SetSingleOffer(int creature, int16_t* count) {
  offers.clear();
  if (count && traitsOf(creature)) offers.push_back({creature, count, *count, false});
}

// The counts are copied out of the pools, so call this again after a pool changes; purchases not
// yet written back are forgotten. A town type outside the table leaves the list empty.
void AIArmyBuilder::SetTownOffers(town& t) {
  offers.clear();
  if (t.type >= kTownTypes) return;
  for (int slot = 0; slot < town::kDwellingSlots; ++slot) {
    if (t.available[slot] <= 0) continue;
    const int creature = gTownDwellingCreatures[t.type][slot];
    if (traitsOf(creature)) offers.push_back({creature, &t.available[slot], t.available[slot], false});
  }
}

void AIArmyBuilder::RecountFactions() {
  factions = static_cast<int16_t>(army ? army->CountFactions(stacksPerFaction) : 0);
}

// --- One stack ---

int32_t AIStackGain(AIArmyBuilder& builder, int creature, int count, int* slot, bool mustSwap) {
  *slot = -1;
  armyGroup& army = *builder.army;
  int64_t value = stackValue(creature, count);
  // Callers change the army between calls (AIReviewArmy has just cleared a slot), so the counts
  // kept in the builder may be stale here.
  builder.RecountFactions();

  bool dominated = false;
  // Morale is weighed only when the newcomer would bring a new faction into an army that already
  // has stacks.
  if (builder.stacksPerFaction[factionCounter(creature)] == 0 && army.HasAnyStack()) {
    const int morale = army.GetMorale(nullptr, nullptr, nullptr, nullptr, false, true) + builder.moraleFigure;
    const creatureTraits* traits = traitsOf(creature);
    const int threshold = traits && traits->faction == kMoraleFaction4 ? kMoraleThresholdFaction4 : kMoraleThreshold;
    if (morale < threshold) {
      // Adds up the stacks that feel morale, the newcomer included if it does. A newcomer worth
      // 1000 beside 9000 of such stacks gives 10000, ten times its own value, and is dominated: it
      // may then only take the place of a faction's sole stack, even if a slot is free.
      int64_t sum = countsForMorale(creature) ? value : 0;
      for (int i = 0; i < armyGroup::kSlots; ++i) {
        if (occupied(army, i) && countsForMorale(army.type[i])) sum += slotValue(army, i);
      }
      dominated = sum >= 10 * value;
    }
  }

  int slowest = kEmptyArmySpeed;
  for (int i = 0; i < armyGroup::kSlots; ++i) {
    if (occupied(army, i)) slowest = std::min(slowest, speedOf(army.type[i]));
  }
  slowest = std::clamp(slowest, 0, kSlowestSpeedLimit);
  const int speed = speedOf(creature);
  // A table without movement for the slowest speed has nothing to compare.
  if (speed < slowest && landMovement(slowest) != 0) {
    // A newcomer slower than the whole army is charged for the movement it costs everyone. With an
    // army worth 9500, the base makes 10000; if the daily movement drops from 2000 to 1500, the
    // newcomer's value falls by 2500 and may turn negative.
    const double x = static_cast<double>(army.GetAIValue()) + kSpeedRuleBase;
    value += static_cast<int64_t>(std::trunc(x * landMovement(speed) / landMovement(slowest) - x));
  }

  for (int i = 0; i < armyGroup::kSlots; ++i) {
    if (army.type[i] == creature) {
      *slot = i;
      // With mustSwap the stack may not join its own kind; the -1 keeps it from being chosen,
      // while the slot still names where that kind stands.
      return mustSwap ? -1 : AIHeld32(value);
    }
  }
  // At six stacks with a second army at hand, a newcomer has to replace a stack although the
  // seventh slot is free; the stack it displaces is not lost but goes to the second army.
  const bool crowded = army.CountStacks() >= 6 && builder.secondArmy;
  if (dominated || mustSwap || crowded || isFull(army)) {
    *slot = AIChooseStackToReplace(builder, shoots(creature), dominated);
    if (*slot < 0) return 0;
    // The gain is net of the stack given up: 3000 in place of 1200 is worth 1800, and a newcomer
    // weaker than the chosen stack gives a negative figure.
    return AIHeld32(value - slotValue(army, *slot));
  }
  *slot = firstEmptySlot(army);
  return AIHeld32(value);
}

// Picks the least valuable stack among those the three rules below leave, the lowest slot on a
// tie. The rules can exclude every stack, and callers must expect -1.
int AIChooseStackToReplace(AIArmyBuilder& builder, bool newShoots, bool moraleDominated) {
  const armyGroup& army = *builder.army;
  int shooters = 0;
  for (int i = 0; i < armyGroup::kSlots; ++i) shooters += occupied(army, i) && shoots(army.type[i]) ? 1 : 0;
  uint8_t perFaction[armyGroup::kFactionCounters] = {};
  army.CountFactions(perFaction);
  int chosen = -1;
  int64_t weakest = 0;
  for (int i = 0; i < armyGroup::kSlots; ++i) {
    if (!occupied(army, i)) continue;
    const bool shooter = shoots(army.type[i]);
    if (newShoots && shooters >= kShootersOnly && !shooter) continue;
    // The army's only shooter stack does not give way to a creature that cannot shoot.
    if (!newShoots && shooters == 1 && shooter) continue;
    // Only a stack that is alone in its faction may go, so the swap adds the new faction without
    // raising the number of factions.
    if (moraleDominated && perFaction[factionCounter(army.type[i])] != 1) continue;
    const int64_t value = slotValue(army, i);
    if (chosen < 0 || value < weakest) {
      chosen = i;
      weakest = value;
    }
  }
  return chosen;
}

void AIPlaceStack(AIArmyBuilder& builder, int creature, int count, int slot) {
  armyGroup& army = *builder.army;
  if (slot < 0 || slot >= armyGroup::kSlots) return;
  // The running total gains the plain value of what comes in and loses that of what is pushed out;
  // the speed charge of AIStackGain is not part of it.
  int64_t total = int64_t{builder.totalValue} + stackValue(creature, count);
  if (occupied(army, slot) && army.type[slot] != creature) {
    total -= slotValue(army, slot);
    // The old stack is handed over before its slot is cleared, since the call reads its creature
    // and count from there. Without a second army it is lost.
    AIDropIntoArmy(builder.secondArmy, army.type[slot], army.count[slot]);
    army.ClearSlot(slot);
  }
  builder.totalValue = AIHeld32(total);
  army.Add(creature, count, slot);
}

void AIDropIntoArmy(armyGroup* army, int creature, int count) {
  if (!army) return;
  int slot = slotFor(*army, creature);
  if (slot < 0) {
    // Full: the weakest stack is lost to a newcomer worth more.
    int64_t weakest = 0;
    for (int i = 0; i < armyGroup::kSlots; ++i) {
      // The first pass takes slot 0 as the starting point, which is valid because the army is full
      // here; a tie keeps the lower slot.
      if (slot < 0 || slotValue(*army, i) < weakest) {
        slot = i;
        weakest = slotValue(*army, i);
      }
    }
    if (stackValue(creature, count) <= weakest) return;
    army->ClearSlot(slot);
  }
  army->Add(creature, count, slot);
}

void AIReviewArmy(AIArmyBuilder& builder) {
  armyGroup& army = *builder.army;
  armyGroup* second = builder.secondArmy;
  if (!second || second->CountStacks() >= armyGroup::kSlots || army.CountStacks() <= 1) return;
  for (int i = 0; i < armyGroup::kSlots; ++i) {
    // Checked on each pass because the moves change both armies: the second needs a free slot, and
    // the army keeps at least one stack.
    if (isFull(*second) || army.CountStacks() <= 1) break;
    if (!occupied(army, i)) continue;
    const int creature = army.type[i], count = army.count[i];
    // The stack is lifted out so that AIStackGain judges it as a newcomer to the rest. Out of
    // seven stacks, six remain, which counts as crowded, so a stack worth no more than the one it
    // would replace moves to the second army.
    army.ClearSlot(i);
    int slot = -1;
    if (AIStackGain(builder, creature, count, &slot, false) > 0) {
      // Goes back to its own slot, which is still empty; the slot AIStackGain proposed is not
      // used, as only the sign of the gain matters here.
      army.Add(creature, count, i);
    } else {
      second->Add(creature, count, -1);
    }
  }
  builder.RecountFactions();
}

int32_t AITakeBestStack(AIArmyBuilder& builder, bool wholeStacks) {
  armyGroup& second = *builder.secondArmy;
  builder.RecountFactions();
  int bestFrom = -1, bestSlot = -1, bestCount = 0;
  int32_t bestGain = 0;
  int64_t bestScore = 0;
  for (int i = 0; i < armyGroup::kSlots; ++i) {
    if (!occupied(second, i) || second.count[i] <= 0) continue;
    const int creature = second.type[i], count = second.count[i];
    int slot = -1, taken = count;
    int32_t gain = 0;
    if (wholeStacks) {
      gain = AIStackGain(builder, creature, count, &slot, false);
    } else {
      // The last stack may leave whole only for one put in its place.
      gain = AIStackGain(builder, creature, count, &slot, true);
      // The alternative to a swap is to take all but one creature, which leaves the second army
      // with a stack. The better of the two counts.
      if (count > 1) {
        int fewerSlot = -1;
        const int32_t fewer = AIStackGain(builder, creature, count - 1, &fewerSlot, false);
        if (fewer > gain) {
          gain = fewer;
          slot = fewerSlot;
          taken = count - 1;
        }
      }
    }
    // Integer division makes small gains vanish: 100 with an advantage of 8 scores 20, but 30 with
    // an advantage of 1 scores 0. As a score must exceed 0, an advantage of 0 moves nothing at
    // all.
    const int64_t score = int64_t{gain} * builder.skillAdvantage / kSkillAdvantageDivisor;
    if (slot >= 0 && score > bestScore) {
      bestScore = score;
      bestFrom = i;
      bestSlot = slot;
      bestCount = taken;
      bestGain = gain;
    }
  }
  if (bestFrom < 0) return 0;
  const int creature = second.type[bestFrom];
  // The source gives up its creatures before AIPlaceStack runs, so a slot emptied here is free for
  // the stack that the newcomer pushes back.
  if (bestCount >= second.count[bestFrom]) {
    second.ClearSlot(bestFrom);
  } else {
    second.count[bestFrom] -= bestCount;
  }
  AIPlaceStack(builder, creature, bestCount, bestSlot);
  return bestGain;
}

// --- Exchanges ---

int16_t AISkillAdvantage(const hero& h, const hero* other) {
  const int difference = h.GetPrimarySkillSum() - (other ? other->GetPrimarySkillSum() : 0);
  return static_cast<int16_t>(std::clamp(difference, 0, int{INT16_MAX}));
}

// Leaves the builder pointing at both armies, which must stay alive as long as it is used. Only
// the hero's army is put into slot order afterwards.
void AIExchangeArmies(AIArmyBuilder& builder, hero& h, armyGroup& other, const hero* otherHero) {
  builder.army = &h.army;
  builder.secondArmy = &other;
  builder.moraleFigure = static_cast<int16_t>(h.GetMorale(nullptr, false, true));
  builder.skillAdvantage = AISkillAdvantage(h, otherHero);
  exchangeInto(builder);
  AIArrangeArmy(h.army);
}

int32_t AIEstimateExchange(AIArmyBuilder& builder, hero& h, const armyGroup& other, const hero* otherHero,
                           int32_t* placedValue) {
  // The exchange merges, reviews and moves stacks, so both armies and the builder are copied and
  // the caller's stay as they were.
  armyGroup army = h.army, source = other;
  AIArmyBuilder copy = builder;
  copy.army = &army;
  copy.secondArmy = &source;
  copy.moraleFigure = static_cast<int16_t>(h.GetMorale(nullptr, false, true));
  copy.skillAdvantage = AISkillAdvantage(h, otherHero);
  // Starts from 0 so that placedValue covers this exchange alone. It can differ from the returned
  // sum, because gains include the speed charge and the total holds plain stack values.
  copy.totalValue = 0;
  const int64_t sum = exchangeInto(copy);
  if (placedValue) *placedValue = copy.totalValue;
  return AIHeld32(sum);
}

// --- Purchases ---

int32_t AICountAffordable(const int32_t* resources, int creature, int32_t wanted) {
  const std::array<int32_t, kResourceCount> cost = creatureCost(creature);
  // A negative wish counts as 0. Each resource with a cost then lowers the limit: ten creatures at
  // 1000 gold and 1 of a material, paid from 9500 gold and 6 of the material, give min(10, 9, 6) =
  // 6.
  int64_t affordable = std::max(wanted, 0);
  for (int r = 0; r < kResourceCount; ++r) {
    if (cost[r] <= 0) continue;
    const int64_t purse = resources[r] < 1 ? 0 : resources[r];
    affordable = std::min(affordable, purse / cost[r]);
  }
  return static_cast<int32_t>(affordable);
}

int32_t AIBuyBestOffer(AIArmyBuilder& builder, bool tradesAllowed) {
  aiKingdom* kingdom = AIKingdomOf(builder.playerIndex);
  const player* payer = gGame && IsPlayerIndex(builder.playerIndex) ? &gGame->players[builder.playerIndex] : nullptr;
  aiOffer* best = nullptr;
  int32_t bestGain = 0, bestCount = 0;
  int bestSlot = -1;
  for (aiOffer& offer : builder.offers) {
    if (offer.count <= 0) continue;
    int32_t units = offer.count;
    const std::array<int32_t, kResourceCount> cost = creatureCost(offer.creature);
    if (!offer.free) {
      // Trades come before the count, so that what they bring in is included in the number of
      // units the purse pays for.
      if (tradesAllowed && kingdom) AITradeForPurchase(*kingdom, cost.data(), offer.count);
      // Without a purse nothing can be paid for, and only free offers remain.
      units = builder.resources ? AICountAffordable(builder.resources, offer.creature, offer.count) : 0;
    }
    if (units <= 0) continue;
    int slot = -1;
    int64_t gain = AIStackGain(builder, offer.creature, units, &slot, false);
    if (gain > 0 && builder.costPenalty && !offer.free && payer) {
      const int64_t weighted = int64_t{payer->ValueOfResources(cost)} * units;
      // The price takes away at most three quarters of the gain: a gain of 4000 against a weighted
      // cost of 5000 still leaves 1000. A worthwhile stack therefore stays above 0, and cost
      // decides between offers without ruling one out.
      gain -= std::min(weighted, 3 * gain / 4);
    }
    if (slot >= 0 && gain > bestGain) {
      best = &offer;
      bestGain = AIHeld32(gain);
      bestCount = units;
      bestSlot = slot;
    }
  }
  if (!best || bestGain <= 0) return bestGain;
  if (!best->free) {
    // A later offer's trades may have sold what this one needs: the
    // purse pays only what it holds.
    bestCount = std::min(bestCount, AICountAffordable(builder.resources, best->creature, bestCount));
    if (bestCount <= 0) return 0;
    const std::array<int32_t, kResourceCount> cost = creatureCost(best->creature);
    for (int r = 0; r < kResourceCount; ++r) {
      builder.resources[r] = AIHeld32(int64_t{builder.resources[r]} - int64_t{cost[r]} * bestCount);
    }
  }
  AIPlaceStack(builder, best->creature, bestCount, bestSlot);
  // Only the offer's count drops, by at least one for each purchase, which is what ends the
  // callers' loops. The pool itself is untouched until AIBuyIntoArmy writes it back.
  best->count = static_cast<int16_t>(best->count - bestCount);
  return bestGain;
}

void AIBuyIntoArmy(AIArmyBuilder& builder, armyGroup& army, int moraleFigure, armyGroup* secondArmy,
                   int32_t* resources, bool tradesAllowed) {
  builder.army = &army;
  builder.secondArmy = secondArmy;
  builder.moraleFigure = static_cast<int16_t>(moraleFigure);
  builder.resources = resources;
  AIMergeDuplicateStacks(army);
  AIReviewArmy(builder);
  while (AIBuyBestOffer(builder, tradesAllowed) > 0) {
  }
  // Every offer with a pool is written back, bought from or not, so the pools must not change
  // elsewhere between building the offers and this point.
  for (const aiOffer& offer : builder.offers) {
    if (offer.pool) *offer.pool = offer.count;
  }
}

int32_t AIEstimatePurchase(AIArmyBuilder& builder, const armyGroup& army, int moraleFigure,
                           const armyGroup* secondArmy, const int32_t* resources, int32_t* placedValue) {
  armyGroup armyCopy = army, secondCopy;
  if (secondArmy) secondCopy = *secondArmy;
  // With no resources given the purse stays at zero, and the estimate covers free offers only.
  int32_t purse[kResourceCount] = {};
  if (resources) std::copy(resources, resources + kResourceCount, purse);
  // The copied offers still point at the real pools, but AIBuyBestOffer changes only the counts
  // inside the copy, so nothing reaches them.
  AIArmyBuilder copy = builder;
  copy.army = &armyCopy;
  copy.secondArmy = secondArmy ? &secondCopy : nullptr;
  copy.moraleFigure = static_cast<int16_t>(moraleFigure);
  copy.resources = purse;
  copy.totalValue = 0;
  AIMergeDuplicateStacks(armyCopy);
  AIReviewArmy(copy);
  int64_t sum = 0;
  for (;;) {
    // Trades stay off because they would act on the real kingdom and not on the copied purse.
    const int32_t gain = AIBuyBestOffer(copy, false);
    if (gain <= 0) break;
    sum += gain;
  }
  if (placedValue) *placedValue = copy.totalValue;
  return AIHeld32(sum);
}

// --- Slot order and splits ---

void AIMergeDuplicateStacks(armyGroup& army) {
  for (int slot = 0; slot < armyGroup::kSlots - 1; ++slot) {
    if (!occupied(army, slot)) continue;
    // Later stacks fold into the earliest slot of their kind, so that slot keeps its place and the
    // later ones become free.
    for (int later = slot + 1; later < armyGroup::kSlots; ++later) {
      if (army.type[later] != army.type[slot]) continue;
      army.count[slot] = SaturatingAdd(army.count[slot], army.count[later]);
      army.ClearSlot(later);
    }
  }
}

void AIArrangeArmy(armyGroup& army) {
  struct stack {
    int32_t creature;
    int32_t count;
  };
  std::vector<stack> stacks;
  for (int slot = 0; slot < armyGroup::kSlots; ++slot) {
    if (occupied(army, slot)) stacks.push_back({army.type[slot], army.count[slot]});
  }
  // One ascending sort serves both groups: shooters are read from the back, fastest first, and the
  // others from the front. Shooters of speed 6 and 4 take slots 0 and 2; walkers of speed 5 and 9
  // then fill slots 1 and 3.
  std::stable_sort(stacks.begin(), stacks.end(),
                   [](const stack& a, const stack& b) { return speedOf(a.creature) < speedOf(b.creature); });
  army.Clear();
  int next = 0;
  for (auto it = stacks.rbegin(); it != stacks.rend(); ++it) {
    if (!shoots(it->creature)) continue;
    const int slot = kShooterSlots[next++];
    army.type[slot] = it->creature;
    army.count[slot] = it->count;
  }
  for (const stack& each : stacks) {
    if (shoots(each.creature)) continue;
    // There is always room, because no more stacks go back than the seven slots they were read
    // from.
    const int slot = firstEmptySlot(army);
    army.type[slot] = each.creature;
    army.count[slot] = each.count;
  }
}

int AISplitStack(armyGroup& army, int slot, int32_t pieceValue, int freeSlots) {
  if (pieceValue <= 0 || slot < 0 || slot >= armyGroup::kSlots || !occupied(army, slot)) return 0;
  int64_t pieces = stackValue(army.type[slot], army.count[slot]) / pieceValue;
  // Limited by the free slots plus the stack's own, and by its count so that no piece is empty.
  // The caller must not pass more free slots than the army has, as the answer is fixed before the
  // loop fills them.
  pieces = std::min<int64_t>({pieces, int64_t{freeSlots} + 1, army.count[slot]});
  if (pieces <= 1) return 0;
  const int made = static_cast<int>(pieces - 1);
  for (int empty = 0; empty < armyGroup::kSlots && pieces > 1; ++empty) {
    if (occupied(army, empty)) continue;
    // Dividing what is left by the pieces still due spreads the remainder. A hundred creatures
    // worth 50 each with a piece value of 1500 make three pieces: 33 go, then 67 / 2 = 33, and 34
    // stay.
    const int32_t piece = static_cast<int32_t>(army.count[slot] / pieces);
    army.count[slot] -= piece;
    army.type[empty] = army.type[slot];
    army.count[empty] = piece;
    --pieces;
  }
  return made;
}

void AISplitForBattle(hero& h, const hero* enemy, const armyGroup* enemyArmy) {
  armyGroup& army = h.army;
  if (emptySlots(army) == 0 || !enemyArmy) return;
  const double own = h.GetAttackDefenseFactor();
  if (own <= 0) return;
  // Enemy values are scaled by the ratio of the heroes' factors, an enemy without a hero counting
  // as 1. Factors of 1.5 against 1.2 give 1.25, so an enemy stack of 4000 counts as 5000.
  const double factor = (enemy ? enemy->GetAttackDefenseFactor() : 1.0) / own;
  int64_t strongest = 0, enemyShooting = 0;
  int enemyShooters = 0;
  for (int i = 0; i < armyGroup::kSlots; ++i) {
    if (!occupied(*enemyArmy, i)) continue;
    const int64_t scaled = static_cast<int64_t>(std::trunc(factor * static_cast<double>(slotValue(*enemyArmy, i))));
    strongest = std::max(strongest, scaled);
    if (shoots(enemyArmy->type[i])) {
      enemyShooting += scaled;
      ++enemyShooters;
    }
  }
  // Nothing to measure the pieces by.
  if (strongest <= 0) return;
  const int32_t shooterPiece = AIHeld32(kBattlePieceFactor * strongest);
  // Noted before any split, so that the new pieces, which land in slots the loop has yet to reach,
  // are not split again.
  bool wasShooter[armyGroup::kSlots] = {};
  for (int i = 0; i < armyGroup::kSlots; ++i) wasShooter[i] = occupied(army, i) && shoots(army.type[i]);
  for (int i = 0; i < armyGroup::kSlots && emptySlots(army) > 0; ++i) {
    if (wasShooter[i]) AISplitStack(army, i, shooterPiece, emptySlots(army));
  }
  if (enemyShooters == 0) return;
  int64_t ownShooting = 0;
  int walkers = 0;
  bool wasWalker[armyGroup::kSlots] = {};
  for (int i = 0; i < armyGroup::kSlots; ++i) {
    if (!occupied(army, i)) continue;
    if (shoots(army.type[i])) {
      ownShooting += slotValue(army, i);
    } else {
      wasWalker[i] = true;
      ++walkers;
    }
  }
  // Non-shooters are split only against stronger enemy shooting. Passing this test also means
  // enemyShooting is above 0, which the division below relies on.
  if (ownShooting >= enemyShooting) return;
  // Half the enemy's shooter stacks, reduced by the share own shooting matches, less the walkers
  // already there. Four shooters with 4000 against own shooting of 1000 give (4 - 1 + 1) / 2 = 2,
  // so with one walker stack one more is wanted.
  int64_t wanted =
      (enemyShooters - enemyShooters * ownShooting / enemyShooting + 1) / 2 - walkers;
  for (int i = 0; i < armyGroup::kSlots && wanted > 0 && emptySlots(army) > 0; ++i) {
    if (!wasWalker[i]) continue;
    const int allowed = static_cast<int>(std::min<int64_t>(wanted, emptySlots(army)));
    // Each piece must be worth at least the strongest enemy stack, so weak stacks stay whole and
    // the wish may remain partly unmet.
    wanted -= AISplitStack(army, i, AIHeld32(strongest), allowed);
  }
}

void AIMergeArmies(hero& h, hero* enemy, armyGroup* enemyArmy) {
  // The order matters: merging frees the slots that the split fills, and arranging comes last so
  // that the new pieces are sorted too.
  AIMergeDuplicateStacks(h.army);
  // An army passed in takes precedence over the enemy hero's own; with neither, nothing is split
  // and the army is only merged and arranged.
  AISplitForBattle(h, enemy, enemyArmy ? enemyArmy : enemy ? &enemy->army : nullptr);
  AIArrangeArmy(h.army);
}
