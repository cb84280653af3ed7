// Wandering monsters on the adventure map (object kind 54): how the hero's
// army and skills decide whether a monster joins, asks for gold, offers to
// flee or fights, the outcomes of each, and the battle against any guard
// stacks, spread over a number of stacks that depends on the hero's
// strength.
#pragma once

#include "game/state/map_point.h"

#include <cstdint>

class advManager;
struct armyGroup;
struct hero;
struct mapCell;

// The fields of a monster cell's value word.
int MonsterCount(const mapCell& cell);        // bits 0-11
int MonsterDisposition(const mapCell& cell);  // bits 12-16, signed -16..15
bool MonsterNeverFlees(const mapCell& cell);  // bit 17
bool MonsterHasTreasure(const mapCell& cell);  // bit 31
int MonsterTreasureIndex(const mapCell& cell);  // bits 19-30

// 0 when none of the hero's creatures is of the monster's kind (its type,
// or the other member of a town creature's basic and upgraded pair), 2
// when more than half of them are, else 1.
int GetMonsterKinship(const hero& h, int creatureType);
// -3..11 from the hero's strength over the monster's; a ratio that is not
// a number gives -3.
int StrengthRatioToCategory(float ratio);
// The army value of the hero as the computer player weighs it (the army's
// own AI value until the computer player says otherwise).
int HeroArmyValue(const hero& h);

// What a monster offers a hero with the level of secondary skill 4
// given: it attacks, offers to join, to join for gold, or none of these
// (then it offers to flee, or fights when insulted or when it never
// flees). Insulted: its disposition equals the hero's total.
enum class monsterOffer { attack, join, joinForGold, none };
struct monsterDecision {
  monsterOffer offer = monsterOffer::attack;
  bool insulted = false;
};
monsterDecision DecideMonsterEncounter(const hero& h, const mapCell& cell, int skill);
// The level of skill 4 the encounter counts: one more (at most 3) for a
// human on the easiest difficulty.
int EncounterSkill(const hero& h, bool human);

// What the monster does when the hero meets it, and the outcome.
void RunMonsterEncounter(advManager& manager, mapCell* cell, hero& h, mapPoint position, bool human);
// The visit of a monster: it turns toward the hero, then the encounter.
void VisitMonster(advManager& manager, mapCell* cell, hero& h, mapPoint position, bool human);

// The hero fights count guards of type t (and, when set, further kinds with
// their counts and numbers of stacks); count receives the survivors of
// type t. Answers the battle's outcome; a count of 0 or less answers 0 at
// once, and a call whose stacks cannot fit seven slots is refused with 1.
int FightCreatureGuards(advManager& manager, hero& h, int t, int* count, mapPoint position, int secondType,
                        int secondCount, int secondStacks, int thirdType, int thirdCount, int thirdStacks);
// The guards of such a battle as the position's seed spreads them; false
// (guards untouched) for a count of 0 or less, a creature outside the
// table, or further kinds that need more than seven slots or give no
// stacks.
bool BuildGuardArmy(const hero& h, int t, int n, mapPoint position, int secondType, int secondCount,
                    int secondStacks, int thirdType, int thirdCount, int thirdStacks, armyGroup& guards);
// The number of stacks the guards of a main kind are spread over before
// other kinds take theirs: by the strength ratio, then by a roll 1-100.
int GuardStackCount(double ratio, int roll);
// The seed of the random numbers of a guard battle at a position.
int GuardBattleSeed(mapPoint position);

// The outcomes of an encounter.
void FightMapMonster(advManager& manager, hero& h, mapCell* cell, mapPoint position, bool human);
void OfferFightMapMonster(advManager& manager, hero& h, mapCell* cell, mapPoint position, bool human);
bool MonsterJoinsHero(advManager& manager, hero& h, mapCell* cell, mapPoint position, bool insulted, bool human);
bool MonsterJoinsForGold(advManager& manager, hero& h, mapCell* cell, mapPoint position, bool insulted,
                         bool human);
void GiveMonsterRewards(advManager& manager, hero& h, mapCell* cell, bool human);
