// What a computer hero does where a human would decide in a window: in its
// own town, at a garrison, at artifact and war-machine sellers, dwellings,
// creature pools, an upgrade object and a skill school, when it meets
// another hero of its owner, and the yes/no answers some objects need.
// Every purchase is paid from the owner's resources and only when all
// seven amounts are there.
#pragma once

#include <cstdint>

struct armyGroup;
struct hero;
struct mapCell;
struct town;

void AIVisitTown(hero& h, town& t);
void AIVisitGarrison(hero& h, int garrisonIndex);
// The merchant's stock index in the game's list (price kind 5).
void AIVisitArtifactMerchant(hero& h, int merchantIndex);
void AIVisitMachineFactory(hero& h);
void AIHeroesMeet(hero& a, hero& b);
void AIRecruitFromDwelling(hero& h, int dwellingIndex);
void AIRecruitCreaturePool(hero& h, int type, int32_t* count);
// Creatures that join for free but do not fit the army as it is.
void AIFitCreaturesIntoArmy(hero& h, int type, int count);
void AIUpgradeArmy(hero& h);
void AILearnSkillAtObject(hero& h, mapCell* cell);
// 3 (knowledge) or 2 (power).
int AIChoosePrimarySkill(const hero& h);
bool AIIsCreatureOfferWorth(const hero& h, const mapCell* cell, int type, int count, int price);
bool AIIsGainWorthCost(const hero& h, int resource, int amount, int experience);
// The experience a hero gains by giving up creatures: every stack of more
// than one creature keeps 0.7 of its count (truncated); the hero's
// experience factor times the hit points given up, truncated. Changes the
// army.
int AIArmyLossValue(const hero& h, armyGroup& army);

// The artifact's price at a seller of price kind 0-10 in the resource the
// player pays most cheaply by its weights (written to resource); 0 (and
// resource -1) when nothing can be priced: no such artifact, kind 0 (no
// marketplace), or a kind outside 0-10.
int32_t AIArtifactPrice(int artifact, int priceKind, int playerIndex, const int32_t purse[7], int* resource);
// The artifact's value to the player less its weighted price; 0 when the
// purse lacks the price or nothing is worth buying.
int32_t AIMerchantArtifactValue(int artifact, int priceKind, int playerIndex, const int32_t purse[7]);
// Buys the offered artifacts worth their price, best first, and removes
// them from the offer (-1); the backpack is sorted into the equipment at
// the end.
void AIBuyArtifacts(hero& h, int32_t offer[7], int priceKind);
// A war machine (artifact 4, 5 or 6) for the hero less its weighted cost
// (not counted for a route cost of 500 or less); 0 when the hero has it,
// on difficulty 0 or when the owner cannot pay.
int32_t AIWarMachineValue(const hero& h, int machine, int32_t routeCost);
void AIBuyWarMachine(hero& h, town& t, int building, int machine);
void AIUpgradeInTown(hero& h, town& t);
void AIBuyTownBonusBuilding(hero& h, town& t);
void AIBuyAtTownMerchant(hero& h, town& t);
void AIConsiderGarrisoning(hero& h, town& t);
bool AIShouldGuardVictoryTown(const hero& h, const town& t);
// The player's hero with the highest primary-skill sum (the later one on
// equal sums); null when the player has none.
hero* AIStrongestHero(int playerIndex);

// The cost of upgrading count creatures at an upgrade object: the town's
// upgrade cost with its gold scaled by the creature's level (none at level
// 0, a quarter a level up to the whole from level 4).
void AIUpgradeCostAtObject(int creature, int count, int32_t cost[7]);
// The owner has all seven amounts.
bool AIOwnerCanPay(const hero& h, const int32_t cost[7]);
