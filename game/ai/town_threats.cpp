// The two threat passes over the enemies' heroes: one search per hero
// within its full movement plus 800, one simulated battle per town it
// reaches; the threat count per town and the garrison bought against it.
#include "game/ai/town_threats.h"

#include "game/ai/ai_adventure.h"
#include "game/ai/ai_game_state.h"
#include "game/ai/ai_heroes.h"
#include "game/ai/ai_player.h"
#include "game/ai/ai_towns.h"
#include "game/ai/army_builder.h"
#include "game/ai/battle_valuation.h"
#include "game/ai/computer_routes.h"

namespace {

constexpr double kAttackerStrength = 1.25;
constexpr double kDefenderStrength = 0.75;
// A garrison's morale besides its own stacks.
constexpr int kAIGarrisonMorale = 3;

bool isEnemyOf(int other, int playerIndex) {
  return other != playerIndex && !gGame->AreAllies(other, playerIndex) && !gGame->eliminated[other];
}

}  // namespace

void type_town_threat_checker::Begin() {
  for (town& t : gGame->towns) AIThreatCounter(t) = 0;
}

bool type_town_threat_checker::SkipTown(town&) { return false; }

void type_town_threat_checker::OnThreat(town& t) {
  uint8_t& counter = AIThreatCounter(t);
  if (counter < UINT8_MAX) ++counter;
}

void type_town_threat_checker::Run() {
  if (!gGame || !IsPlayerIndex(playerIndex_)) return;
  Begin();
  if (!gPathFinder) return;
  for (int other = 0; other < kPlayerCount; ++other) {
    if (!isEnemyOf(other, playerIndex_)) continue;
    AIForEachHeroOf(gGame->players[other], [&](hero& enemy) {
      enemy.aiValue2 = 0;
      const bool inBoat = gGame->FindBoatOfHero(enemy.id, 1) != nullptr;
      const int budget = enemy.GetMaxMovementNow() + kAIThreatSearchSlack;
      // A destination outside the map lets the search run to its budget.
      gPathFinder->SearchFromHero(enemy, AIHeroPosition(enemy), mapPoint::None(0), budget, inBoat,
                                  AIRouteRules(routeKind::enemyReach), enemy.GetMaxMovementNow(), false);
      CheckHero(enemy, *gPathFinder);
      // Many enemy heroes keep the window answering.
      AiTimeSlice(false);
    });
  }
  if (gAdvManager) gAdvManager->InvalidatePathSearch();
}

void type_town_threat_checker::CheckHero(hero& enemy, pathFinder& finder) {
  const player& p = gGame->players[playerIndex_];
  const int towns = p.townCount;
  AIForEachTownOf(p, [&](town& t) {
    if (SkipTown(t)) return;
    const searchRecord* record = finder.RecordAt(t.x, t.y, t.level, 0);
    if (!record || !record->Has(searchRecord::kReached)) return;
    if (!AIHeroCanTakeTown(enemy, t)) return;
    enemy.aiValue2 = towns > 0 ? kAITownThreatValue / towns : 0;
    OnThreat(t);
  });
}

// The defenders are bought by fighting value alone, from the town's pools
// and the purse in hand, trading at the marketplaces when short; stacks
// they give up are lost.
void type_garrison_purchaser::OnThreat(town& t) {
  AIArmyBuilder builder = AIArmyBuilder::FromTownPools(playerIndex_, t);
  builder.costPenalty = false;
  AIBuyIntoArmy(builder, t.GetGarrisonArmy(), kAIGarrisonMorale, nullptr, gGame->players[playerIndex_].resources,
                true);
}

bool AIHeroCanTakeTown(hero& h, town& t) {
  armyGroup attackers = h.army;
  armyGroup defenders = t.GetGarrisonArmyConst();
  const int ground = AIBattleGround(t.GetCell());
  AIBattleSide attacker(&h, &attackers, nullptr, &t, ground);
  attacker.BuildStacks(kAttackerStrength);
  AIBattleSide defender(nullptr, &defenders, &h, nullptr, ground);
  defender.BuildStacks(kDefenderStrength);
  AISimulateBattle(attacker, defender);
  return attacker.total > 0;
}
