// The combat AI's yardstick: the battle context of one decision, the value
// of an attack with its answer, of a shot, the stacks' target memory, the
// turn-order keys, the simulated round (pending damage), the towers'
// target, the fire-shield estimate and the ranged strength. Every value is
// the fight value of hit points taken from the enemy less what it costs.
#pragma once

#include <cstdint>
#include <vector>

class combatManager;
class combatStack;

// The range of a search that the stack's speed does not limit.
inline constexpr int kUnlimitedRange = 127;
// A creature flag the combat AI reads beyond the stack record's names.
inline constexpr uint32_t kStackIgnoresFireShield = 1u << 14;
// Creatures with choices of their own.
inline constexpr int kCreatureAreaShooterA = 45;
inline constexpr int kCreatureAreaShooterB = 64;
inline constexpr int kCreatureAreaShooterC = 65;
inline constexpr int kCreatureSafeStrikerA = 72;
inline constexpr int kCreatureSafeStrikerB = 73;
inline constexpr int kCreatureChargerA = 10;
inline constexpr int kCreatureChargerB = 11;

// The game's difficulty 0-4 (2 without a game).
int AICombatDifficulty();
// The side's owner is a human (a side played automatically gets the full
// behaviour) or the difficulty is above the level.
bool AISidePlaysAbove(const combatManager& battle, int side, int level);
// Disabled: blind, stone or paralysed. Out of action: disabled, dead, or
// a first-aid tent or ammunition cart.
bool AIIsDisabled(const combatStack& stack);
bool AIIsOutOfAction(const combatStack& stack);
// The hit points the AI counts: net of pending damage when livingOnly.
int AIHitPoints(const combatStack& stack, bool livingOnly);

// Battle-hex reach for the AI: the path finder's marks of the hexes the
// stack reaches within range movement points (and of the enemies it can
// strike from them, or every enemy for a shooter), with the stops its
// speed gives. The path distance and stop mark of a hex after it.
void AIMarkReach(combatStack& stack, int range);
bool AIIsHexReached(const combatManager& battle, int hex);
int AIPathDistance(int hex);
// The stack could stand on the hex: no obstacle and no other stack on
// any of its cells.
bool AIIsHexFreeFor(const combatManager& battle, int hex, const combatStack& stack);
bool AIIsStopHex(int hex);

struct combatAIContext {
  combatAIContext(combatManager& battle, int side, bool livingOnly = false);

  combatManager* battle = nullptr;
  int side = 0;
  int enemySide = 1;
  int32_t attackBaseline = 0;
  int32_t defenceBaseline = 0;
  // Damage counts 1000 a creature killed: the side is far behind.
  bool killCount = false;
  // Simulating: hit points net of pending damage, stacks without any
  // ignored.
  bool livingOnly = false;
  int32_t ownValue = 0;
  int32_t enemyValue = 0;
  int32_t ownFighting = 0;
  int32_t enemyFighting = 0;
  // 1-7 by the ratio of the fighting values.
  int rounds = 7;
};

// The rounds estimate of two fighting values.
int AIEstimateRounds(int32_t a, int32_t b);

// The damage of as many whole creatures as the hit points make, at most
// the target's hit points.
int EstimateDamageOfHitPoints(const combatStack& stack, int hitPoints, const combatStack& target, bool ranged,
                              int distance);
// One strike on two hit-point counters: the target loses the damage, a
// melee attacker its fire shield's answer.
void AIApplyStrike(const combatAIContext& context, const combatStack& attacker, int& attackerHitPoints,
                   const combatStack& target, int& targetHitPoints, bool ranged, int distance);
// The strike, the answer and a second strike on the counters.
void AISimulateAttack(const combatAIContext& context, const combatStack& attacker, int& attackerHitPoints,
                      const combatStack& target, int& targetHitPoints, bool ranged, int distance);
// The target answers the attacker's blow.
bool AIWillRetaliate(const combatAIContext& context, const combatStack& attacker, const combatStack& target);
int AIExchangeValue(const combatAIContext& context, const combatStack& attacker, const combatStack& target,
                    bool ranged, int distance);
// The exchange followed by the target's own exchange against the attacker.
int AITwoWayExchangeValue(const combatAIContext& context, const combatStack& attacker, const combatStack& target,
                          bool ranged, int distance);
int AIShotValue(const combatAIContext& context, const combatStack& shooter, const combatStack& target);

// Fills the target memory of the side's stacks (all but the excluded one);
// thisTurn: only enemies acting later that can be struck this turn.
void AIComputeTargets(combatManager& battle, int side, const combatStack* excluded, bool thisTurn,
                      const combatAIContext& context);
// Order keys of all stacks (higher acts earlier) and the turn order.
void AISortStacksByOrder(combatManager& battle, std::vector<combatStack*>* order);
// Promises the damage the side's next stacks (and then the other side's,
// with bothSides) would do this round as pending damage.
void AISimulateRound(combatManager& battle, int side, bool bothSides);

// What an enemy with one retaliation left is worth to the side's other
// stacks once the deciding stack has drawn it.
int AIRetaliationUseValue(const combatAIContext& context, const combatStack& stack, const combatStack& enemy);
// The value of the area and breath damage the masked enemies threaten the
// stack with.
int AISplashThreat(const combatAIContext& context, const combatStack& stack, uint32_t enemyMask);

// The stack of the side a tower shot of the damage should hit, or -1.
int AIChooseTarget(combatManager& battle, int side, int attack, int damage);
int EstimateFireShieldDamage(combatManager& battle, int damage, const combatStack& attacker,
                             const combatStack& target, int targetHitPoints);
bool AIIsStrongerAtRange(combatManager& battle, const combatAIContext& context);
// The value of the side's hero's best damage spell with the army value,
// when the side may cast; else 0.
int AIHeroRangedSpellValue(const combatManager& battle, int side, int armyValue);
