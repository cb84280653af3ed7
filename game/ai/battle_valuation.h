// Army and battle valuation: the fight value of an army, and a fast
// simulation of a battle between two armies as lists of stacks that trade
// damage values over at most three rounds, cast their heroes' spells and
// are then resolved in one step. The simulation decides and applies a
// battle between two computer sides (AIEstimateBattle), settles the rest
// of a hidden battle (AIEstimateBattleArmies) and tells a computer hero
// what a fight would be worth (AIEvaluateFight).
#pragma once

#include <cstdint>
#include <vector>

struct armyGroup;
struct hero;
struct mapCell;
struct town;

// One spell-cast candidate: the battle simulation's and the combat AI's.
struct AISpellChoice {
  int spell = -1;
  int schoolLevel = 0;
  int power = 0;
  int duration = 0;
  int target = -1;
  int secondTarget = -1;  // spell 35: an enemy stack in place of an own one
  int value = 0;
  // The value rules multiply the chance that the spell takes hold.
  uint8_t weigh = 1;
  // Cast it in this stack's turn rather than wait for a later one.
  uint8_t castNow = 0;
};

// One occupied army slot of a simulated side.
struct AIBattleStack {
  int slot = 0;
  int type = -1;
  int count = 0;
  int initialCount = 0;
  int speed = 0;
  double meleeFactor = 0.2;
  double enduranceFactor = 1.0;
  double rangedFactor = 0;
  double valuePerHitPoint = 0;
  int turnsToReach = 0;
  int unitValue = 0;
  int stackValue = 0;

  bool Alive() const { return stackValue > 0; }
  // Takes d of the stack's value: all of it when d exceeds it (answering
  // the old value), else d, the count rounded up. A stack of unit value 0
  // counts as empty.
  int TakeDamage(int d);
  // Raises (lowers, with a negative value) the stack's value; the unit
  // value follows in proportion and the value per hit point keeps the
  // stack's hit points.
  void ChangeValue(int value);
  // The value a damage D of the spell takes off the stack, at most its
  // value; 0 for an empty stack.
  int SpellDamageValue(int spell, const hero* caster, const hero* targetHero, int damage) const;
  // The value a bonus (penalty) spell adds to (takes off) the stack.
  int BuffValue(int spell, int schoolLevel, int duration, const hero* caster, const hero* targetHero) const;
};

// One side of a simulated battle, copied by value for look-ahead.
class AIBattleSide {
 public:
  // The side of the hero (or none) with the army against the enemy hero
  // (or none); a town is given only to the side that attacks it; the
  // special ground kind is the battle cell's (0 none).
  AIBattleSide(hero* h, armyGroup* army, hero* enemy, const town* attackedTown, int specialGround);
  // Builds the stacks with the side's strength factor and sorts them by
  // ascending unit value (army-slot order among equals).
  void BuildStacks(double strength);

  bool Alive() const { return total > 0; }
  int TurnsToReach(const AIBattleStack& stack) const;
  int DamageOutput(int round, bool allStacks) const;
  void TakeDamage(int value, int round);
  int DistributeDamage(int value, int lowTurns, int highTurns);
  int FinalStrength() const;
  void Wipe();
  // The fastest living stack's speed, 0 when none is alive.
  int FastestSpeed() const;
  // The surviving counts into the army; a wiped side clears all seven
  // slots and, with removeHero, its hero leaves the map.
  void WriteBack(bool removeHero);

  // Choosing and casting the side's best spell against the enemy.
  void CastBestSpell(AIBattleSide& enemy, int round);
  int ValueDamageSpell(AIBattleSide& enemy, const AISpellChoice& choice, bool apply);
  int ValueMassDamage(AIBattleSide& enemy, const AISpellChoice& choice, bool apply);
  int ValueBuffSpell(AIBattleSide& enemy, AISpellChoice& choice, bool apply);
  int ValueResurrection(AISpellChoice& choice, bool apply);
  // The next stack a chain of spell 19 jumps to from the index: the first
  // not yet hit with a positive value downward, else upward; -1 when none.
  int NextChainTarget(int from, const std::vector<bool>& hit, int spell, const hero* caster, int damage) const;

  std::vector<AIBattleStack> stacks;
  bool expertCasting = false;
  int spellPoints = 0;
  bool canCast = false;
  int total = 0;
  int approachAdvantage = 0;
  hero* leader = nullptr;
  armyGroup* army = nullptr;
  hero* enemyHero = nullptr;
  bool attacksWalls = false;
  int16_t wallsDelay = 0;
};

// The special ground kind of a battle cell (or none).
int AIBattleGround(const mapCell* cell);

// The exchanges of one round.
void AIExchangeRangedFire(AIBattleSide& a, AIBattleSide& b);
void AIExchangeAdvance(AIBattleSide& a, int round, AIBattleSide& b);
void AIExchangeMelee(AIBattleSide& a, AIBattleSide& b);
// Whether the side does best by advancing in this round.
bool AIShouldAdvanceNow(const AIBattleSide& a, const AIBattleSide& b, int round);
void AISimulateSpellPhase(AIBattleSide& a, AIBattleSide& b, int round);
void AIResolveBattleEnd(AIBattleSide& a, AIBattleSide& b);
void AISimulateBattle(AIBattleSide& a, AIBattleSide& b);

// The winner's and loser's sides applied to heroes, armies and the town:
// spell points, experience, artifacts, the town's owner, survivors,
// removals, raised dead and a spell learned.
void AIApplyBattleResult(AIBattleSide& winner, AIBattleSide& loser, town* t);
void AIRaiseDead(hero& h, int count, armyGroup& army);
void AILearnSpellFromLoser(hero& winner, const hero* loser);

// A battle between two computer sides, decided and applied; true when
// the attacker wins.
bool AIEstimateBattle(hero* attacker, hero* defender, armyGroup* defendingArmy, town* t, mapCell* cell);
// The surviving counts of both armies and the heroes' spell points left,
// nothing else.
void AIEstimateBattleArmies(hero* heroA, hero* heroB, armyGroup& armyA, armyGroup& armyB, town* t, mapCell* cell);
// What fighting the enemy army is worth to the hero: -1,000,000,000 for a
// lost fight.
int AIEvaluateFight(hero& h, hero* enemyHero, armyGroup* enemyArmy, town* t, mapCell* cell);
// While on (a computer turn), fights against an army alone are remembered
// and asked again cost nothing; turning it on or off forgets them all.
void AIRememberFights(bool on);
// Forgets the fights remembered so far (a hero's plan starts afresh).
void AIForgetFights();

// The army's fight value, scaled by the hero's attack and defence.
int AIGetArmyValue(const hero* h, const armyGroup& army);
int AIGetHeroArmyValue(const hero& h);
// The value of one experience point to the hero with the army.
double AIExperiencePointValue(const hero& h, const armyGroup& army);
// The weight of a beaten army of the player: 0 for none, else the owner
// weight of a human's or a computer's army.
long double AIGetPlayerRiskShare(int16_t playerIndex);
