// The stacks' target memory, the turn order the AI expects (order keys)
// and the simulation of the next stacks' attacks of a round, which
// promises their damage as pending damage.
#include "game/ai/combat/combat_ai_context.h"

#include "game/ai/ai_combat.h"
#include "game/ai/combat/stack_actions.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <vector>

namespace {

// The keys fall into bands: fresh stacks at their speed, waiting ones below zero, then stacks that
// acted, held stacks and last the helpers. The bands stay apart as long as speeds are far below
// 1000.
constexpr int kKeyOfHelpers = -100000;
constexpr int kKeyOfHeldStacks = -10000;
constexpr int kKeyOfStacksThatActed = -1000;

// A spell in its last round (duration 1) does not count here, so the checks after this one place
// such a stack.
bool heldForMoreThanARound(const combatStack& stack) {
  for (const int spell : {kSpellStoneGaze, kSpellBlindness}) {
    if (stack.HasSpell(spell) && stack.spellDuration[spell] > 1) return true;
  }
  return false;
}

// A higher key acts earlier. Waiting stacks get the negated speed, so the slowest goes first:
// speeds 5 and 9 give -5 and -9. A fresh stack of speed 9 gets 9, one that has acted -991. The
// held check precedes the others, so a held stack that also waits still gets the held key.
int orderKey(const combatManager& battle, const combatStack& stack) {
  const int speed = stack.GetSpeed();
  if (stack.creatureType == kCreatureFirstAidTent || stack.creatureType == kCreatureAmmoCart) return kKeyOfHelpers;
  if (heldForMoreThanARound(stack)) return kKeyOfHeldStacks;
  if (stack.TestFlags(kStackHadTurn) || AIIsDisabled(stack)) return speed + kKeyOfStacksThatActed;
  if (stack.TestFlags(kStackWaiting) || battle.IsWaitingPass()) return -speed;
  return speed;
}

// The sum is formed in 64 bits and clamped to 0..INT_MAX, so repeated promises saturate instead of
// overflowing.
void addPending(combatStack& stack, int64_t damage) {
  stack.SetPendingDamage(static_cast<int>(std::clamp<int64_t>(stack.pendingDamage + damage, 0, INT_MAX)));
}

// One simulated melee blow from the hex with its breath or sweep; the
// attacker is promised its fire shield's answer.
void promiseBlow(combatManager& battle, combatStack& attacker, combatStack& target, int fromHex, int distance) {
  // Read once before any damage is promised, so one victim's fire shield does not weaken the same
  // blow on the next victim.
  const int hitPoints = AIHitPoints(attacker, true);
  auto strike = [&](combatStack& victim, int walked, bool shield) {
    const int damage = EstimateDamageOfHitPoints(attacker, hitPoints, victim, false, walked);
    if (shield) {
      addPending(attacker,
                 EstimateFireShieldDamage(battle, damage, attacker, victim, AIHitPoints(victim, true)));
    }
    addPending(victim, damage);
  };
  if (attacker.TestFlags(kStackMultiHead)) {
    const uint8_t directions = attacker.GetAttackableDirections(fromHex, &target, target.hex);
    std::vector<combatStack*> struck;
    for (int d = 0; d < 8; ++d) {
      if (!(directions & (1u << d))) continue;
      const int next = attacker.GetAdjacentHexOfBody(fromHex, d);
      combatStack* victim = IsValidHex(next) ? battle.hexes[next].GetStack() : nullptr;
      if (!victim || !attacker.IsEnemyOf(victim)) continue;
      // A two-hex victim can be met in two directions but takes the blow once.
      if (std::find(struck.begin(), struck.end(), victim) != struck.end()) continue;
      struck.push_back(victim);
      strike(*victim, 0, true);
    }
    // The chosen target is struck even if the direction mask did not lead to it.
    if (std::find(struck.begin(), struck.end(), &target) == struck.end()) strike(target, distance, true);
    return;
  }
  strike(target, distance, true);
  if (!attacker.TestFlags(kStackBreath)) return;
  const int direction = attacker.GetAttackDirection(fromHex, &target, target.hex);
  if (direction < 0) return;
  const int struckHex = attacker.GetAdjacentHexOfBody(fromHex, direction);
  int beyond = attacker.GetAdjacentHex(struckHex, direction);
  // A two-hex target can also fill the hex beyond, so the breath then looks one hex further. The
  // stack found there may belong to either side, and its fire shield is not asked.
  if (IsValidHex(beyond) && battle.hexes[beyond].GetStack() == &target) beyond = attacker.GetAdjacentHex(beyond, direction);
  combatStack* behind = IsValidHex(beyond) ? battle.hexes[beyond].GetStack() : nullptr;
  if (behind && behind != &attacker && behind != &target) {
    addPending(*behind, EstimateDamageOfHitPoints(attacker, hitPoints, *behind, false, distance));
  }
}

// Runs the real decision code in simulation and reads the outcome from battle.action, where b is
// the target's hex and a the hex to strike from. A wait, a defence or a plain move promises
// nothing.
void simulateStack(combatManager& battle, combatStack& stack, int side) {
  const combatAIContext context(battle, side, true);
  const bool shooter = stack.CanShoot(nullptr) || stack.creatureType == kCreatureBallista;
  if (shooter) {
    AIShooterAction(battle, stack, true, side);
    if (battle.action.kind != kActionShoot || !IsValidHex(battle.action.b)) return;
    combatStack* target = battle.hexes[battle.action.b].GetStack();
    if (!target || target == &stack) return;
    addPending(*target, EstimateDamageOfHitPoints(stack, AIHitPoints(stack, true), *target, true, 0));
    return;
  }
  int distance = 0;
  AIMeleeTurn(battle, stack, false, true, side, &distance);
  if (battle.action.kind != kActionMoveAndMelee || !IsValidHex(battle.action.b)) return;
  combatStack* target = battle.hexes[battle.action.b].GetStack();
  if (!target || target == &stack) return;
  const int fromHex = IsValidHex(battle.action.a) ? battle.action.a : stack.hex;
  const int targetBefore = AIHitPoints(*target, true);
  promiseBlow(battle, stack, *target, fromHex, distance);
  // The order matters: the target answers only if it has hit points left once the first blow is
  // promised.
  if (AIWillRetaliate(context, stack, *target) && AIHitPoints(*target, true) > 0) {
    promiseBlow(battle, *target, stack, target->hex, 0);
  }
  if (stack.TestFlags(kStackDoubleStrike) && AIHitPoints(stack, true) > 0 &&
      target->pendingDamage < targetBefore) {
    promiseBlow(battle, stack, *target, fromHex, distance);
  }
}

}  // namespace

void AIComputeTargets(combatManager& battle, int side, const combatStack* excluded, bool thisTurn,
                      const combatAIContext& context) {
  if (side < 0 || side >= kCombatSides) return;
  const int enemySide = 1 - side;
  for (combatStack& stack : battle.stacks[side]) {
    // Cleared ahead of the filters, so a skipped stack ends with no target rather than one from an
    // earlier call.
    stack.aiTarget = nullptr;
    stack.aiTargetValue = 0;
    stack.aiTargetDistance = 0;
    stack.aiReachableMask = 0;
    if (!stack.IsInBattle() || &stack == excluded) continue;
    if (stack.TestFlags(kStackWarMachine) && stack.creatureType != kCreatureBallista) continue;
    if (context.livingOnly && AIHitPoints(stack, true) <= 0) continue;
    if (heldForMoreThanARound(stack) || stack.HasSpell(kSpellHypnotize) || stack.HasSpell(kSpellBerserk)) continue;
    const bool shoots = stack.CanShoot(nullptr);
    if (shoots && thisTurn) continue;
    const int speed = stack.GetSpeed();
    if (!shoots) AIMarkReach(stack, thisTurn ? speed : kUnlimitedRange);
    for (combatStack& enemy : battle.stacks[enemySide]) {
      if (!enemy.IsInBattle()) continue;
      // Ranks count down in turn order, so this keeps the enemies that act after the stack.
      // AISortStacksByOrder must have run first.
      if (thisTurn && enemy.aiRank >= stack.aiRank) continue;
      if (!shoots && !AIIsHexReached(battle, enemy.hex)) continue;
      if (context.livingOnly && AIHitPoints(enemy, true) <= 0) continue;
      const int distance = shoots ? 1 : AIPathDistance(enemy.hex);
      if (speed == 0 && distance != 0) continue;
      // The walk is passed on only when it fits in one turn: a melee stack of speed 6 passes 4 for
      // distance 4, but 0 for distance 9.
      const int value = AIExchangeValue(context, stack, enemy, shoots, distance <= speed ? distance : 0);
      stack.ConsiderTarget(&enemy, value, distance);
    }
  }
}

void AISortStacksByOrder(combatManager& battle, std::vector<combatStack*>* order) {
  std::vector<combatStack*> list;
  for (auto& sideStacks : battle.stacks) {
    for (combatStack& stack : sideStacks) {
      if (!stack.IsInBattle()) continue;
      stack.aiRank = orderKey(battle, stack);
      list.push_back(&stack);
    }
  }
  std::stable_sort(list.begin(), list.end(), [](const combatStack* a, const combatStack* b) {
    if (a->aiRank != b->aiRank) return a->aiRank > b->aiRank;
    return a->index < b->index;
  });
  // Equal keys alternate between the sides, beginning with the side of
  // the active stack, as the turn loop takes them.
  int expected = std::clamp(battle.activeSide, 0, 1);
  // Example: side 0 has stacks 0 and 1, side 1 has stack 2, all with key 7, and side 1 is active.
  // Sorted they stand 0, 1, 2; the rotation pulls 2 to the front and keeps 0 before 1. Where the
  // expected side has no equal key left, the order stands.
  for (size_t p = 0; p < list.size(); ++p) {
    if (list[p]->side != expected) {
      for (size_t q = p + 1; q < list.size(); ++q) {
        if (list[q]->side == expected && list[q]->aiRank == list[p]->aiRank) {
          std::rotate(list.begin() + static_cast<long>(p), list.begin() + static_cast<long>(q),
                      list.begin() + static_cast<long>(q) + 1);
          break;
        }
      }
    }
    expected = 1 - list[p]->side;
  }
  const int n = static_cast<int>(list.size());
  // Unique ranks from n down to 1 replace the keys, so later comparisons of aiRank meet no ties
  // among these stacks.
  for (int p = 0; p < n; ++p) list[static_cast<size_t>(p)]->aiRank = n - p;
  if (order) *order = std::move(list);
}

// The result is left in pendingDamage, which starts from zero for both sides. The battle's action
// is put back at the end because the simulated decisions overwrite it.
void AISimulateRound(combatManager& battle, int side, bool bothSides) {
  if (side < 0 || side >= kCombatSides) return;
  std::vector<combatStack*> order;
  AISortStacksByOrder(battle, &order);
  for (auto& sideStacks : battle.stacks) {
    for (combatStack& stack : sideStacks) stack.pendingDamage = 0;
  }
  const combatAction saved = battle.action;
  size_t position = 0;
  // Both runs share the position, so the second goes on where the first stopped. With the order A
  // A B B A and side A, the first run simulates two stacks, the second the two of B, and the last
  // A is left out.
  auto run = [&](int runSide) {
    for (; position < order.size(); ++position) {
      combatStack& stack = *order[position];
      // Stacks that cannot act this round neither act nor end the run.
      if (AIIsOutOfAction(stack) || stack.HasSpell(kSpellBerserk) || stack.creatureType == kCreatureCatapult) {
        continue;
      }
      if (AIHitPoints(stack, true) <= 0) continue;
      if (stack.GetControllingSide() != runSide) break;
      simulateStack(battle, stack, runSide);
    }
  };
  run(side);
  if (bothSides) run(1 - side);
  battle.action = saved;
}
