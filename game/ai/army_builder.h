// The computer player's army builder: what one more stack is worth to a
// seven-slot army (value, morale, speed, a free slot), which stack gives
// way when the army is full, the purchase of offers one at a time with a
// kingdom's purse, the exchange of stacks between two armies towards the
// stronger hero, the slot order, and the arrangement of a hero's army
// just before a battle.
#pragma once

#include "game/state/army_group.h"

#include <cstdint>
#include <vector>

struct dwelling;
struct hero;
struct town;

// One purchasable stack: its creature, the pool it comes from (written
// back at the end of a purchase), what is still on offer, and whether it
// costs nothing.
struct aiOffer {
  int32_t creature = -1;
  int16_t* pool = nullptr;
  int16_t count = 0;
  bool free = false;
};

// A builder lives for one decision.
struct AIArmyBuilder {
  armyGroup* army = nullptr;
  // Receives the stacks pushed out of the army; the source of an exchange.
  armyGroup* secondArmy = nullptr;
  // The morale the army will have besides its own stacks.
  int16_t moraleFigure = 0;
  int16_t factions = 0;
  uint8_t stacksPerFaction[armyGroup::kFactionCounters] = {};
  int32_t totalValue = 0;
  int16_t skillAdvantage = 0;
  int32_t playerIndex = 0;
  int32_t* resources = nullptr;
  bool costPenalty = true;
  std::vector<aiOffer> offers;

  explicit AIArmyBuilder(int player) : playerIndex(player) {}

  // One offer per dwelling of the town whose pool is positive, never free.
  static AIArmyBuilder FromTownPools(int player, town& t);
  // The map dwelling's creature slots; a creature of level 0 is free.
  static AIArmyBuilder FromDwelling(int player, dwelling& d);
  static AIArmyBuilder FromPool(int player, int creature, int16_t* count, bool free);
  // The list becomes the one non-free offer.
  void SetSingleOffer(int creature, int16_t* count);
  // The list rebuilt from the town's pools (after a new dwelling).
  void SetTownOffers(town& t);
  // The army's faction counts, read again.
  void RecountFactions();
};

// The worth to the army of n more creatures of the type and the slot they
// would take (-1 when none may be given up: the answer is then 0); with
// mustSwap the creature may not join a slot of its own kind and always
// takes another stack's place.
int32_t AIStackGain(AIArmyBuilder& builder, int creature, int count, int* slot, bool mustSwap);
// The slot whose stack gives way to a new one, -1 when none may.
int AIChooseStackToReplace(AIArmyBuilder& builder, bool newShoots, bool moraleDominated);
// Puts the stack into the slot; a different stack there goes to the
// second army.
void AIPlaceStack(AIArmyBuilder& builder, int creature, int count, int slot);
// The stack joins the army (null: it is lost); a full army gives up its
// weakest stack when the newcomer is worth more, else the newcomer is lost.
void AIDropIntoArmy(armyGroup* army, int creature, int count);
// Stacks that add nothing to the army move to the second army.
void AIReviewArmy(AIArmyBuilder& builder);
// Takes the second army's stack worth most to the army; answers the gain.
int32_t AITakeBestStack(AIArmyBuilder& builder, bool wholeStacks);
// How much stronger the hero is than the other (or none): never below 0.
int16_t AISkillAdvantage(const hero& h, const hero* other);
void AIExchangeArmies(AIArmyBuilder& builder, hero& h, armyGroup& other, const hero* otherHero);
// The sum of the exchange's gains, worked on copies: nothing changes.
// placedValue, when given, receives the value of the stacks the exchange
// placed in the army.
int32_t AIEstimateExchange(AIArmyBuilder& builder, hero& h, const armyGroup& other, const hero* otherHero,
                           int32_t* placedValue = nullptr);
// Buys the offers into the army and writes what is left back into the
// pools.
void AIBuyIntoArmy(AIArmyBuilder& builder, armyGroup& army, int moraleFigure, armyGroup* secondArmy,
                   int32_t* resources, bool tradesAllowed);
// The sum of the purchase's gains, worked on copies without trades:
// nothing changes. placedValue, when given, receives the value of the
// stacks the purchase placed in the army.
int32_t AIEstimatePurchase(AIArmyBuilder& builder, const armyGroup& army, int moraleFigure,
                           const armyGroup* secondArmy, const int32_t* resources, int32_t* placedValue = nullptr);
// Buys the offer worth most; answers its gain (0 or less: none bought).
int32_t AIBuyBestOffer(AIArmyBuilder& builder, bool tradesAllowed);
// How many of the wanted creatures the purse pays for.
int32_t AICountAffordable(const int32_t* resources, int creature, int32_t wanted);

void AIMergeDuplicateStacks(armyGroup& army);
// Shooters fastest first into slots 0, 2, 4, 6, 1, 3, 5; the others
// slowest first into the first empty slot.
void AIArrangeArmy(armyGroup& army);
// Splits the slot's stack into pieces worth at least the piece value, in
// as many empty slots as allowed; answers the new stacks made.
int AISplitStack(armyGroup& army, int slot, int32_t pieceValue, int freeSlots);
void AISplitForBattle(hero& h, const hero* enemy, const armyGroup* enemyArmy);
// A computer hero's army just before a battle: merged, split, arranged.
void AIMergeArmies(hero& h, hero* enemy, armyGroup* enemyArmy);
