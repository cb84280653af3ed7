// The least forms of the computer player's services: what each answers
// until its full rules are built. The kingdom's plans, hero values and the
// enemy reach keep nothing; objects are worth a pick-up's value or a lost
// fight; the destination is the best valued cell the search reached, and
// the walk goes step by step through the adventure map's own moves.
#include "game/ai/ai_least_rules.h"

#include "game/ai/ai_player.h"

#include "game/adventure/adv_manager.h"
#include "game/adventure/adventure_hooks.h"
#include "game/adventure/path_finder.h"
#include "game/adventure/visit_dispatch.h"
#include "game/ai/combat/combat_ai_context.h"
#include "game/ai/combat/stack_actions.h"
#include "game/combat/combat_hooks.h"
#include "game/combat/combat_manager.h"
#include "game/heroes/hero_record.h"
#include "game/shell/random.h"
#include "game/state/army_group.h"
#include "game/state/end_of_game.h"
#include "game/state/game.h"
#include "game/state/map_cell.h"
#include "game/state/map_data.h"
#include "game/state/owned_objects.h"
#include "game/state/player.h"
#include "game/state/state_hooks.h"
#include "game/town/town_record.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace {

// Objects a hero takes by walking onto them: artifacts, resources, gold
// and resource finds, treasure chests.
constexpr std::array kPickUpKinds = {5, 12, 29, 79, 101};
constexpr uint16_t kShroudGuarded = 0x100;

bool isPickUp(int kind) { return std::find(kPickUpKinds.begin(), kPickUpKinds.end(), kind) != kPickUpKinds.end(); }

// The trade value of each resource (gold last).
constexpr int32_t kResourceValues[7] = {250, 500, 250, 500, 500, 500, 1};

}  // namespace

// --- Kingdom planning ---

void AIKingdomStartTurn(int playerIndex) {
  if (playerIndex < 0 || playerIndex >= kPlayerCount) return;
  const player& p = gGame->players[playerIndex];
  for (int i = 0; i < p.heroCount && i < kMaxPlayerHeroes; ++i) {
    const int id = p.heroes[i];
    if (id >= 0 && id < hero::kIds) gGame->heroes[id].aiTurnDone = 0;
  }
}

void AIKingdomEndTurn(int) {}

void AIRefreshScoutingValue(int) {}

// --- Hero, skill and artifact values ---

void AIRefreshHeroValues(hero&) {}

void AIAnalyzeMap() {}

int AIArtifactValue(int, int) { return 0; }

void InitAIPlayerTables() {}

void FreeArtifactEffectTable() {}

int AIChooseLevelUpSkill(const hero&, const int* offered, int count) { return count > 0 ? offered[0] : -1; }

int AIChoosePrimarySkill(const hero&) { return 2; }

// --- Objects and targets ---

int32_t AIEvaluateObjectAt(const hero& h, mapPoint position) {
  const game& g = *gGame;
  const int x = position.x(), y = position.y(), level = position.level();
  const mapCell* cell = g.map.IsInside(x, y, level) ? g.map.CellAt(x, y, level) : nullptr;
  if (!cell) return kAILostFight;
  const bool guarded = (GetShroudBits(x, y, level) & kShroudGuarded) != 0;
  if (isPickUp(cell->kind)) return guarded ? kAILostFight : kAIPickUpValue;
  if (const int mineIndex = g.FindMineAt(x, y, level); cell->kind == kObjectMine && mineIndex >= 0) {
    return g.mines[mineIndex].owner != h.owner && !guarded ? kAIPickUpValue : kAILostFight;
  }
  if (const int dwellingIndex = g.FindDwellingAt(x, y, level); dwellingIndex >= 0) {
    return g.dwellings[dwellingIndex].owner != h.owner && !guarded ? kAIPickUpValue : kAILostFight;
  }
  if (const int townIndex = g.FindTownAt(x, y, level); cell->kind == kObjectTown && townIndex >= 0) {
    const town& t = g.towns[townIndex];
    const bool undefended = t.GetGarrisonArmyConst().GetTotalCount() == 0;
    if (t.owner != h.owner && !g.AreAllies(t.owner, h.owner) && undefended) return kAIUndefendedTownValue;
  }
  return kAILostFight;
}

void AIMarkEnemyReach(int, int32_t*) {}

aiTarget AIChooseHeroDestination(hero& h, int budget, bool, bool) {
  aiTarget best;
  if (!gPathFinder) return best;
  const mapPoint start = mapPoint::Pack(h.placement.x, h.placement.y, h.placement.level);
  const bool inBoat = gGame->FindBoatOfHero(h.id, 1) != nullptr;
  // A destination outside the map lets the search run to its budget.
  gPathFinder->SearchFromHero(h, start, mapPoint::None(0), budget, inBoat, kSearchHuman, h.movementLeft, false);
  aiTarget fallback;
  for (const searchRecord* record : gPathFinder->ReachedCells()) {
    if (!record || record->position == start || record->routeCost > budget) continue;
    const mapPoint at = record->position;
    const mapCell* cell = gGame->map.CellAt(at.x(), at.y(), at.level());
    if (!cell) continue;
    if (cell->HasFlag(kCellEntrance)) {
      const int32_t value = AIEvaluateObjectAt(h, at);
      if (value <= 0) continue;
      const bool better = !best.found || value > best.value ||
                          (value == best.value && (record->routeCost < best.routeCost ||
                                                   (record->routeCost == best.routeCost && at.bits < best.position.bits)));
      if (better) best = {true, at, value, record->routeCost, false};
    } else if (record->IsStandable() && cell->kind == kObjectNone && record->movementUsed <= h.movementLeft) {
      const bool farther = !fallback.found || record->routeCost > fallback.routeCost ||
                           (record->routeCost == fallback.routeCost && at.bits < fallback.position.bits);
      if (farther) fallback = {true, at, 1, record->routeCost, true};
    }
  }
  return best.found ? best : fallback;
}

bool AIMoveHeroToDestination(hero& h) {
  advManager* manager = gAdvManager;
  if (!manager || !gPathFinder || gGameOver) return !gGameOver;
  const int steps = gPathFinder->BuildRoute(h, kUnlimitedMapCost);
  if (steps <= 0) {
    h.movementLeft = 0;
    return true;
  }
  // The route is kept apart: a visit on the way searches again.
  std::vector<int> directions;
  const std::vector<searchRecord*>& route = gPathFinder->Route();
  for (auto it = route.rbegin(); it != route.rend(); ++it) directions.push_back((*it)->direction);
  const mapPoint before = mapPoint::Pack(h.placement.x, h.placement.y, h.placement.level);
  mapCell* reached = nullptr;
  mapPoint reachedAt;
  for (size_t i = 0; i < directions.size(); ++i) {
    bool lastStep = i + 1 == directions.size();
    int noMovement = 0, fought = 0;
    reached = manager->MoveHero(directions[i], &lastStep, &reachedAt, &noMovement, true, &fought, false);
    if (reached || noMovement || fought || gMoveStoppedByEvent || gGameOver || lastStep) break;
  }
  manager->InvalidatePathSearch();
  if (reached && !gGameOver) {
    HeroVisitAt(*manager, reached, h, reachedAt);
    manager->InvalidatePathSearch();
  }
  if (gGameOver) return false;
  // A move that could not take a single step would be tried for ever.
  const mapPoint after = mapPoint::Pack(h.placement.x, h.placement.y, h.placement.level);
  if (!reached && after == before) h.movementLeft = 0;
  return true;
}

int32_t AIGetBoatPurchaseValue(const hero&, mapPoint) { return kAILostFight; }

// --- Armies and battles ---

int AIGetArmyValue(const armyGroup& army) { return army.GetAIValue(); }

int AIGetHeroArmyValue(const hero& h) { return h.army.GetAIValue(); }

bool AIEstimateBattle(hero* attacker, hero* defender, armyGroup* defendingArmy, town* t, mapCell*) {
  // The attacker's factor is drawn first, then the defender's.
  const double attackerFactor = RandomInRange(75, 125) / 100.0;
  const double defenderFactor = RandomInRange(75, 125) / 100.0;
  armyGroup* attackingArmy = attacker ? &attacker->army : nullptr;
  if (!defendingArmy && defender) defendingArmy = &defender->army;
  const double attackerValue = attackingArmy ? attackingArmy->GetAIValue() * attackerFactor : 0.0;
  const double defenderValue = defendingArmy ? defendingArmy->GetAIValue() * defenderFactor : 0.0;
  const bool attackerWins = attackerValue > defenderValue;
  armyGroup* loser = attackerWins ? defendingArmy : attackingArmy;
  if (loser) loser->Clear();
  if (attackerWins && t && attacker && t->owner != attacker->owner) {
    gGame->SetTownOwner(t->id, attacker->owner, false, true);
  }
  return attackerWins;
}

// --- Resources and offers ---

int32_t GetResourceValue(int resource) { return resource >= 0 && resource < 7 ? kResourceValues[resource] : 0; }

int32_t ValueOfResources(int, const std::array<int32_t, 7>& amounts) {
  int64_t sum = 0;
  for (int resource = 0; resource < 7; ++resource) {
    sum += static_cast<int64_t>(amounts[resource]) * GetResourceValue(resource);
  }
  return static_cast<int32_t>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
}

// With every weight 1.0 the comparison is amount against experience.
bool AIIsGainWorthCost(const hero&, int, int amount, int experience) { return amount > experience; }

bool AIIsCreatureOfferWorth(const hero&, const mapCell*, int, int, int) { return false; }

// --- The seams ---

void ConnectComputerPlayer() {
  ComputerPlayerHooks& hooks = gComputerPlayerHooks;
  hooks.evaluateObjectAt = [](const hero* h, mapPoint position) { return AIEvaluateObjectAt(*h, position); };
  hooks.boatPurchaseValue = [](const hero* h, mapPoint position) { return AIGetBoatPurchaseValue(*h, position); };
  hooks.valueOfResources = ValueOfResources;
  hooks.isGainWorthCost = [](const hero* h, int resource, int amount, int experience) {
    return AIIsGainWorthCost(*h, resource, amount, experience);
  };
  hooks.estimateBattle = AIEstimateBattle;
  hooks.heroArmyValue = [](const hero* h) { return static_cast<int32_t>(AIGetHeroArmyValue(*h)); };
  hooks.isCreatureOfferWorth = [](const hero* h, const mapCell* cell, int type, int count, int price) {
    return AIIsCreatureOfferWorth(*h, cell, type, count, price);
  };
  hooks.runTurn = [](int playerIndex) {
    if (gAIPlayer) gAIPlayer->RunTurn(playerIndex);
  };
  gStateGameHooks.analyzeMap = AIAnalyzeMap;
  // The battle asks for the computer sides' stack actions, the towers'
  // targets and the fire-shield estimate; spells and giving up keep the
  // battle's own answers (no spell, nobody gives up).
  gCombatAiHooks.stackAction = AIStackAction;
  gCombatAiHooks.chooseTarget = AIChooseTarget;
  gCombatAiHooks.estimateFireShieldDamage = [](int damage, const combatStack& attacker, const combatStack& target,
                                               int targetHitPoints) {
    return gCombatManager ? EstimateFireShieldDamage(*gCombatManager, damage, attacker, target, targetHitPoints) : 0;
  };
}

void DisconnectComputerPlayer() {
  gComputerPlayerHooks = {};
  gStateGameHooks.analyzeMap = nullptr;
  gCombatAiHooks.stackAction = nullptr;
  gCombatAiHooks.chooseTarget = nullptr;
  gCombatAiHooks.estimateFireShieldDamage = nullptr;
}
