// What the battle does of the rules not built yet: each does the least
// said beside it.
#include "game/combat/combat_manager.h"
#include "game/heroes/hero_record.h"

#include <algorithm>
#include <climits>
#include <cstdint>

// The end test: a side that fled, surrendered or has no fighting stack
// left ends the battle, and a hidden battle that passed 30 rounds ends
// with the armies as they stand and nobody winning. The armies are written
// back; the results, experience and spoils come with the end of battle.
bool combatManager::CheckBattleEnd(uiEvent* event) {
  auto hasFighter = [&](int side, bool countSummoned) {
    for (int i = 0; i < kCreatureStacksPerSide; ++i) {
      const combatStack& stack = stacks[side][i];
      if (!stack.IsInBattle() || stack.TestFlags(kStackWarMachine)) continue;
      if (countSummoned || !stack.TestFlags(kStackSummoned)) return true;
    }
    return false;
  };
  if (!battleOver) {
    const bool settled = IsBattleHidden() && roundCounter > 30;
    bool over = settled;
    for (int side = 0; side < kCombatSides; ++side) {
      over = over || retreated[side] || surrendered[side] || !hasFighter(side, true);
    }
    if (!over) return false;
    battleOver = 1;
    outcome = -1;
    if (!settled) {
      auto won = [&](int side) {
        const int other = 1 - side;
        return hasFighter(side, false) && (retreated[other] || surrendered[other] || !hasFighter(other, true));
      };
      if (won(controllingSide)) outcome = controllingSide;
      if (won(1 - controllingSide)) outcome = outcome == -1 ? 1 - controllingSide : -1;
    }
    if (retreated[0] || retreated[1]) gLastBattleRetreat = 1;
    if (surrendered[0] || surrendered[1]) gLastBattleSurrender = 1;
    WriteBackArmy(0);
    WriteBackArmy(1);
  }
  event->type = kEventManagerControl;
  event->subtype = kControlEndLoop;
  return true;
}

// Until the combat screen takes the player's input, the computer chooses
// for a stack of this machine's human; a remote player's stack waits.
int combatManager::HandleHumanInput(uiEvent*) {
  if (thisMachineActs) AIStackAction(controllingSide);
  return kEventTaken;
}

// No hero spell is cast yet.
void combatManager::CastSpell(int, int, int) {}

// There is no drawbridge to raise or lower yet.
void combatManager::RaiseDrawbridgeIfClear() {}
void combatManager::LowerDrawbridge() {}

// The price of the controlling side's creatures: half their gold cost
// (temporary creatures excluded), times the hero's surrender factor.
int combatManager::GetSurrenderCost(int side) {
  if (side < 0 || side >= kCombatSides) return 0;
  int64_t sum = 0;
  for (int i = 0; i < kCreatureStacksPerSide; ++i) {
    const combatStack& stack = stacks[side][i];
    const creatureTraits* traits = GetCreatureTraits(stack.creatureType);
    if (!traits || stack.count <= 0 || stack.TestFlags(kStackWarMachine)) continue;
    sum += int64_t{stack.count - stack.temporaryCount} * traits->cost[6];
  }
  const long double factor = heroes[side] ? heroes[side]->GetSurrenderCostFactor() : 1.0L;
  return static_cast<int>(std::clamp<long double>(factor * (sum / 2), 0, INT32_MAX));
}

// No fire walls or land mines are laid yet.
bool combatManager::TriggerFireWall(combatStack&, int, bool) { return false; }
bool combatManager::TriggerLandMine(combatStack&, int, bool) { return false; }

// The entry is emptied; its hex loses the obstacle.
void combatManager::RemoveObstacle(int entry) {
  if (entry < 0 || static_cast<size_t>(entry) >= obstacles.size()) return;
  const int hex = obstacles[static_cast<size_t>(entry)].hex;
  if (IsValidHex(hex) && hexes[hex].obstacleIndex == entry) hexes[hex].obstacleIndex = -1;
  obstacles[static_cast<size_t>(entry)] = obstacleEntry{};
}

// There is no status line without the combat window.
void combatManager::ShowStatus(const std::string&) {}

// The pointer follows the turn once the combat screen takes input.
void combatManager::UpdatePointerForTurn() {}

// Strikes and shots deal nothing yet and end no battle.
bool combatStack::AttackHex(int, bool) { return false; }
int combatStack::TakeDamage(int) { return 0; }

// Wall attacks and special abilities have no effect yet.
void combatStack::AttackWalls(int) {}
void combatStack::UseSpecialAbility(int) {}

// The stack is redrawn with the rest of the battlefield.
void combatStack::PrepareRedraw() {
  if (gCombatManager) gCombatManager->MarkStack(side, index);
}

// Nothing is shown of a poisoning or an added stack.
void combatManager::ShowPoisoning(combatStack&) {}
void combatManager::RevealAddedStack(combatStack&) {}

// No stack may be teleported.
bool combatManager::CanTeleportStackTo(const combatStack&, int) const { return false; }

// Auras protect nothing and roots hold nothing.
void combatStack::AttachAuras() {}
void combatStack::DetachAuras() {}
void combatStack::ReleaseBindings() {}

// The stack leaves the battle and its hexes; it leaves no corpse and its
// spells end.
void combatStack::Die() {
  RemoveAllSpells();
  if (gCombatManager) gCombatManager->RemoveStackFromHexes(*this);
  count = 0;
  creature.flags |= kStackDead;
}
