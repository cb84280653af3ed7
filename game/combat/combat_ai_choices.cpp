// The computer's decisions in a battle: what the computer player
// (game/state/computer_player.h) answers, and otherwise the battle's own least
// choices, so that a battle between two computer sides still runs: no
// spell is cast, nobody gives up, the towers aim at the first living
// attacker, and a stack shoots, strikes or walks towards the nearest enemy.
#include "game/combat/combat_manager.h"
#include "game/shell/private_rolls.h"
#include "game/state/computer_player.h"
#include "game/state/network_play.h"

#include <climits>
#include <optional>

namespace {

// The enemy nearest to the stack by hex distance; the lower side and
// index on ties.
combatStack* nearestEnemy(combatManager& battle, const combatStack& stack) {
  combatStack* best = nullptr;
  int bestDistance = INT_MAX;
  for (auto& side : battle.stacks) {
    for (combatStack& other : side) {
      if (!other.IsInBattle() || !stack.IsEnemyOf(&other)) continue;
      const int distance = GetHexDistance(stack.hex, other.hex);
      if (distance < bestDistance) {
        best = &other;
        bestDistance = distance;
      }
    }
  }
  return best;
}

bool isBeside(const combatManager& battle, const combatStack& stack, const combatStack& enemy) {
  for (const int own : {stack.hex, stack.GetSecondHex()}) {
    for (const int theirs : {enemy.hex, enemy.GetSecondHex()}) {
      if (battle.AreHexesAdjacent(own, theirs)) return true;
    }
  }
  return false;
}

void chooseLeastStackAction(combatManager& battle) {
  combatStack* stack = battle.GetActiveStack();
  combatStack* enemy = stack ? nearestEnemy(battle, *stack) : nullptr;
  if (!enemy || stack->TestFlags(kStackWarMachine) || stack->GetSpeed() <= 0) {
    if (enemy && stack->CanShoot(enemy)) {
      battle.action.Set(kActionShoot, -1, enemy->hex);
    } else {
      battle.action.Set(kActionDefend, -1, -1);
    }
    return;
  }
  if (!battle.placementPhase) {
    if (stack->CanShoot(enemy)) {
      battle.action.Set(kActionShoot, -1, enemy->hex);
      return;
    }
    if (isBeside(battle, *stack, *enemy)) {
      battle.action.Set(kActionMoveAndMelee, -1, enemy->hex);
      return;
    }
    for (int d = 0; d < 6; ++d) {
      const int from = GetNeighbourHex(enemy->hex, d);
      if (from >= 0 && stack->FindPath(from, false)) {
        battle.action.Set(kActionMoveAndMelee, from, enemy->hex);
        return;
      }
    }
  }
  int bestHex = -1;
  int bestDistance = GetHexDistance(stack->hex, enemy->hex);
  for (int hex = 0; hex < kBattleHexes; ++hex) {
    const int distance = GetHexDistance(hex, enemy->hex);
    if (distance >= bestDistance || hex == stack->hex) continue;
    if (!stack->FindPath(hex, false)) continue;
    bestHex = hex;
    bestDistance = distance;
  }
  if (bestHex >= 0) {
    battle.action.Set(kActionMove, -1, bestHex);
  } else {
    battle.action.Set(kActionDefend, -1, -1);
  }
}

}  // namespace

void combatManager::AIStackAction(int side) {
  if (ComputerPlayer().ChooseStackAction(*this, side)) return;
  chooseLeastStackAction(*this);
}

void combatManager::AICastSpell() {
  const bool humanSide = (controllingSide == 0 || controllingSide == 1) && isHuman[controllingSide];
  std::optional<privateRolls> ownRolls;
  if (humanSide && !IsBattleHidden() && IsTwoHumanNetworkBattle()) {
    // Only the machine that plays the human's side automatically weighs its
    // spells, as its stack's turn begins: before the towers' shots that
    // both machines roll alike. Its draws leave the shared sequence alone.
    ownRolls.emplace();
  }
  ComputerPlayer().CastSpell(*this);
}

bool combatManager::AIConsiderRetreat() { return ComputerPlayer().ConsiderRetreat(*this); }

int combatManager::AIChooseTarget(int side, int attack, int damage) {
  if (const std::optional<int> chosen = ComputerPlayer().ChooseTarget(*this, side, attack, damage)) return *chosen;
  if (side < 0 || side >= kCombatSides) return -1;
  for (int i = 0; i < kStacksPerSide; ++i) {
    if (stacks[side][i].IsInBattle()) return i;
  }
  return -1;
}
