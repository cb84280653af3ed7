// The computer player's turn: its order, the choice of the next hero, one
// hero's turn with its search budget, the boat flags and the time slices.
#include "game/ai/ai_player.h"
#include "game/ai/hero_values.h"
#include "game/ai/hero_planning.h"
#include "game/ai/hero_routes.h"
#include "game/ai/hero_visits.h"
#include "game/ai/kingdom_planning.h"
#include "game/ai/artifact_values.h"
#include "game/ai/battle_valuation.h"

#include "game/ai/ai_adventure.h"
#include "game/ai/ai_game_state.h"
#include "game/ai/ai_heroes.h"
#include "game/ai/ai_shell.h"
#include "game/ai/ai_towns.h"
#include "game/state/game_events.h"
#include "game/state/resource_kinds.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

// Plays a computer player's turn as two passes over its heroes, with the kingdom's end step
// between them and one threat buffer shared by both. Each pass keeps choosing a hero that can act
// and playing it, and marks a hero done when its turn changed nothing. A hero's move runs between
// setting and clearing the boat flags and the path finder's cell values, so neither outlives the
// move. The search for a target widens its budget until the result is good enough or a limit stops
// it. Long stretches call the time slice so that the window keeps answering.
aiPlayer* gAIPlayer = nullptr;
int gAIHeroMoving = 0;
float gAIComputerOwnerWeight = 0.5f;
float gAIHumanOwnerWeight = 0.5f;

namespace {

constexpr int kFirstValuedArtifact = 7;
constexpr int kLastValuedArtifact = 126;
constexpr int kMaxHeroesForGarrisonOut = 7;
constexpr int kBoatWoodNeeded = 10;
constexpr int kBoatGoldNeeded = 1000;
// The search cost of one step of distance from a roam area's centre.
constexpr int kRoamCostPerStep = 200;
constexpr int kRouteSlack = 200;

// The hero's cell or a neighbour is seen by the local player.
bool seenNearby(const hero& h) { return IsAreaVisible(h.placement.x, h.placement.y, h.placement.level, gTurn.localPlayerBit); }

// The boat cell of a town, null without water.
mapCell* boatCellOf(const town& t) {
  if (t.boatX == 255) return nullptr;
  return gGame->map.CellAt(t.boatX, t.boatY, t.level);
}

// The player's shipyards' boat cells (the shipyard's data bytes hold them).
template <typename Visit>
void forEachBoatCell(int playerIndex, Visit visit) {
  player& p = gGame->players[playerIndex];
  // The visitor gets the town with a town's boat cell and null with a shipyard's, which is how it
  // tells whether a building may still have to be paid for.
  AIForEachTownOf(p, [&](town& t) {
    if (mapCell* cell = boatCellOf(t)) visit(cell, &t);
  });
  for (const mapPoint& yard : p.shipyards) {
    const mapCell* cell = gGame->map.CellAt(yard.x(), yard.y(), yard.level());
    if (!cell) continue;
    // The low byte is the column and the next byte the row: a value of 0x0C22 gives x 34 and y 12.
    // Higher bits are ignored.
    const int boatX = static_cast<int>(cell->value & 0xFF), boatY = static_cast<int>((cell->value >> 8) & 0xFF);
    if (mapCell* boat = gGame->map.CellAt(boatX, boatY, yard.level())) visit(boat, nullptr);
  }
}

// The boat's own price is not checked when the shipyard stands, so the caller must have checked it
// first, as AIFlagBuyableBoats does.
bool canBuyBoat(const player& p, const town& t) {
  if (t.IsBuilt(kBuildingShipyard)) return true;
  if (!t.CanBuild(kBuildingShipyard)) return false;
  const resourceAmounts& cost = t.GetBuildingCost(kBuildingShipyard);
  for (int resource = 0; resource < 7; ++resource) {
    // The building must leave enough for the boat: if it cost 20 of resource 0, the player would
    // need 30.
    const int64_t reserve = resource == 0 ? kBoatWoodNeeded : resource == kResourceGold ? kBoatGoldNeeded : 0;
    if (p.resources[resource] < cost[resource] + reserve) return false;
  }
  return true;
}

// A human plays on the team of the player whose turn it is.
bool humanOnCurrentTeam() {
  for (int i = 0; i < kPlayerCount; ++i) {
    if (gGame->IsHumanPlayer(i) && AIIsAlly(i)) return true;
  }
  return false;
}

// At the end of its turn a hero on a town becomes its garrison, or changes
// places with a garrison hero that can still act or whose army is weaker.
void stationInTown(hero& h) {
  const int townIndex = AITownUnder(h);
  if (townIndex < 0) return;
  if (gAdvManager) gAdvManager->PutCurrentHeroOnMap(false, false);
  town& t = gGame->towns[townIndex];
  if (t.garrisonHero < 0) {
    gGame->players[h.owner].MoveHeroToGarrison(t);
    return;
  }
  const hero* garrison = AIHeroById(t.garrisonHero);
  if (!garrison) return;
  const armyGroup& garrisonArmy = t.GetGarrisonArmyConst();
  // A garrison hero without troops who can no longer act keeps his place, however strong the
  // visitor is.
  if (AICanAct(*garrison) ||
      (garrisonArmy.GetTotalCount() > 0 && garrisonArmy.GetAIValue() < h.army.GetAIValue())) {
    t.SwapVisitorAndGarrison();
  }
}

}  // namespace

// --- The turn ---

void aiPlayer::RunTurn(int playerIndex) {
  PumpIdle();
  if (gAdvManager) gAdvManager->SetBottomViewMode(kBottomViewDefault, 0);
  if (!gGameEnd.over && IsPlayerIndex(playerIndex)) {
    AIRememberFights(true);
    const mapData& map = gGame->map;
    // One zeroed value for each cell of each level, so a map of size 72 with two levels needs
    // 10,368. It must live until both hero loops are done, as the path finder is pointed at it.
    std::vector<int32_t> threat(static_cast<size_t>(map.size) * map.size * map.LevelCount());
    AIKingdomStartTurn(gAIKingdoms[playerIndex]);
    AIPrepareTurn(playerIndex);
    AIRunHeroLoop(playerIndex, threat.data());
    AIKingdomEndTurn(gAIKingdoms[playerIndex]);
    // The second pass plays whoever can act after the kingdom's end step. Heroes marked done or
    // without movement are passed over.
    AIRunHeroLoop(playerIndex, threat.data());
    AIRememberFights(false);
  }
  // This runs even when the game has ended or the index was no player's.
  gGame->OnComputerTurnEnd();
  AIShowPointer();
}

// Level 1 gives 0.5 and 0.5, level 4 gives -0.25 and 1.25. Level 0 stands outside the formula,
// with a negative weight for human-owned armies.
void AIOwnerWeights(int level, float* computerOwned, float* humanOwned) {
  if (level <= 0) {
    *computerOwned = 1.0f;
    *humanOwned = -0.4f;
    return;
  }
  *computerOwned = 0.75f - 0.25f * static_cast<float>(level);
  *humanOwned = 0.25f + 0.25f * static_cast<float>(level);
}

void AIPrepareTurn(int playerIndex) {
  player& p = gGame->players[playerIndex];
  AIForEachHeroOf(p, [](hero& h) {
    AiTimeSlice(false);
    AIRefreshHeroValues(h);
  });
  double sum = 0;
  for (int artifact = kFirstValuedArtifact; artifact <= kLastValuedArtifact; ++artifact) {
    AiTimeSlice(false);
    sum += AIArtifactValue(artifactEntry{artifact, -1}, playerIndex);
  }
  // Both end ids count, so the sum is divided by 126 - 7 + 1 = 120.
  p.aiAverageArtifactValue = static_cast<float>(sum / (kLastValuedArtifact - kFirstValuedArtifact + 1));
  AIOwnerWeights(AIDifficulty(), &gAIComputerOwnerWeight, &gAIHumanOwnerWeight);
}

void AIRunHeroLoop(int playerIndex, int32_t* threatBuffer) {
  // One bonus serves the whole pass: it goes to the heroes by reference, and once one of them has
  // used it up the later ones search without it.
  bool unexploredBonus = AIDifficulty() > 0 && gGame->players[playerIndex].townCount > 0;
  while (!gGameEnd.over) {
    bool onlyHero = false;
    hero* h = AIHeroById(AIChooseNextHero(playerIndex, &onlyHero));
    if (!h) break;
    const mapPoint before = AIHeroPosition(*h);
    const int movementBefore = h->movementLeft;
    // A turn of many heroes keeps the window answering.
    AiTimeSlice(false);
    AIPlayHero(*h, threatBuffer, onlyHero, unexploredBonus);
    // A hero whose turn changed nothing would be chosen again for ever.
    if (h->movementLeft == movementBefore && AIHeroPosition(*h) == before) {
      h->aiTurnDone = 1;
    }
  }
  if (gAdvManager) gAdvManager->PutCurrentHeroOnMap(false, false);
}

int AIChooseNextHero(int playerIndex, bool* onlyHero) {
  *onlyHero = true;
  player& p = gGame->players[playerIndex];
  int chosen = -1;
  bool chosenRoams = false;
  int chosenScore = 0;
  int free = 0;
  AIForEachHeroOf(p, [&](const hero& h) {
    if (!AICanAct(h)) return;
    if (++free == 2) *onlyHero = false;
    const bool roams = AIHasRoamArea(h);
    const int score = h.GetPrimarySkillSum();
    // A hero without a roam area and a skill sum of 12 goes before a roaming one with 5. Within
    // the same group the lower sum wins, and a tie keeps the hero listed first.
    const bool better = chosen < 0 || (chosenRoams && !roams) || (roams == chosenRoams && score < chosenScore);
    if (better) {
      chosen = h.id;
      chosenRoams = roams;
      chosenScore = score;
    }
  });
  if (chosen >= 0) return chosen;

  *onlyHero = false;
  if (gAdvManager) gAdvManager->PutCurrentHeroOnMap(false, false);
  p.selectedHero = -1;
  if (p.heroCount > kMaxHeroesForGarrisonOut) return -1;
  int brought = -1;
  AIForEachTownOf(p, [&](town& t) {
    // Only the first hero that really gets out counts; when a move out fails, the next town is
    // tried.
    if (brought >= 0 || t.garrisonHero < 0 || t.visitingHero >= 0) return;
    const hero* garrison = AIHeroById(t.garrisonHero);
    if (!garrison || garrison->army.GetTotalCount() == 0 || !AICanAct(*garrison)) return;
    const int id = garrison->id;
    if (t.MoveGarrisonHeroOut()) brought = id;
  });
  return brought;
}

void AIPlayHero(hero& h, int32_t* threatBuffer, bool onlyHero, bool& unexploredBonus) {
  const int playerIndex = h.owner;
  // The fights remembered for the last hero's plan go: this one's start
  // afresh.
  AIForgetFights();
  const bool pointerShown = AIPointerShown();
  if (const int townIndex = AITownUnder(h); townIndex >= 0) AIVisitTown(h, gGame->towns[townIndex]);
  if (AIHasRoamArea(h) && h.roamRadius == 0) {
    // A radius of 0 pins the hero to its place. Without movement it fails AICanAct, so the loop
    // does not choose it again.
    h.movementLeft = 0;
    return;
  }
  if (gGameEnd.over) return;
  gAIHeroMoving = 0;
  if (gAdvManager && gAdvManager->window) gAdvManager->window->AnimateBottomView(false);
  if (h.movementLeft > 0 && IsPlayerIndex(playerIndex)) {
    gMapAnimationOn = !gPreferences.hideOtherMoves && !gNetGameActive && seenNearby(h) ? 1 : 0;
    if (gGame->GetCurrentHeroIndex() != h.id) {
      if (gAdvManager) gAdvManager->SetCurrentHero(h.id, false, false, false);
      const mapData& map = gGame->map;
      // The marks left from another hero must go before this hero's are made.
      std::fill_n(threatBuffer, static_cast<size_t>(map.size) * map.size * map.LevelCount(), 0);
      if (AIDifficulty() > 0 || humanOnCurrentTeam()) AIMarkEnemyReach(h, threatBuffer);
    } else {
      // The same hero is playing again: the buffer keeps its marks, and its search starts from the
      // normal budget instead of the full 32,000.
      onlyHero = false;
    }
    AIFlagBuyableBoats(playerIndex);
    if (gPathFinder) gPathFinder->cellValues = threatBuffer;
    AIMoveHeroToBestTarget(h, onlyHero, unexploredBonus);
    // The buffer belongs to the running turn, so the path finder must not keep a pointer to it.
    if (gPathFinder) gPathFinder->cellValues = nullptr;
    AIClearBoatFlags(playerIndex);
  }
  // The owner is read again here, because the hero may have lost it during the move.
  if (!gGameEnd.over && IsPlayerIndex(h.owner) && (h.movementLeft <= 0 || h.aiTurnDone)) stationInTown(h);
  if (pointerShown && !AIPointerShown()) AIShowPointer();
}

aiSearchBudget AIInitialSearchBudget(const hero& h, bool onlyHero) {
  int64_t cap = kAIMaxSearchCost;
  int64_t budget = kAIStartSearchCost;
  if (AIHasDestination(h)) {
    // The budget must cover the rest of a route begun earlier: with 1,500 movement and 2,300 cost
    // left it becomes 4,000.
    budget = std::max<int64_t>(budget, static_cast<int64_t>(h.movementLeft) + h.aiGoalCost + kRouteSlack);
  }
  if (onlyHero) budget = kAIMaxSearchCost;
  if (AIHasRoamArea(h)) {
    // The distance is counted along both axes, and the radius is added to it. A hero 3 columns and
    // 2 rows from the centre with a radius of 5 gets (3 + 2 + 5) * 200 = 2,000, which limits even
    // an only hero.
    const int64_t roam = (static_cast<int64_t>(std::abs(h.placement.x - h.roamCentreX)) +
                          std::abs(h.placement.y - h.roamCentreY) + h.roamRadius) *
                         kRoamCostPerStep;
    cap = std::min(cap, roam);
    budget = std::min(budget, roam);
  }
  aiSearchBudget result;
  result.cap = static_cast<int>(std::clamp<int64_t>(cap, 0, kAIMaxSearchCost));
  // The cap is clamped first because it is the upper bound here.
  result.budget = static_cast<int>(std::clamp<int64_t>(budget, 0, result.cap));
  return result;
}

namespace {
aiDestinationSearch gDestinationSearch = AIFindHeroDestination;
}  // namespace

void AISetDestinationSearch(aiDestinationSearch search) {
  gDestinationSearch = search ? search : AIFindHeroDestination;
}

void AIMoveHeroToBestTarget(hero& h, bool onlyHero, bool& unexploredBonus) {
  aiSearchBudget limits = AIInitialSearchBudget(h, onlyHero);
  if (!AIHasDestination(h)) h.aiGoalKind = 0;
  aiDestination target;
  for (int searches = 1;; ++searches) {
    AiTimeSlice(false);
    target = gDestinationSearch(h, limits.budget, true, unexploredBonus);
    // The cell beside the hero that the choice falls back on is no target.
    const bool poor = !target.found() || target.besideHero || (target.value < 0 && !target.final);
    // A wider search is worth running only if the last one was cut short by its budget; otherwise
    // it would reach nothing new.
    if (!poor || !gPathFinder || !gPathFinder->limitReached || limits.budget >= limits.cap ||
        searches >= kAIMaxSearches) {
      break;
    }
    // From 1,000 the budget goes 2,000, 4,000, 8,000, 16,000, and the fifth search is the last.
    limits.budget = static_cast<int>(std::min<int64_t>(int64_t{limits.budget} * 2, limits.cap));
  }
  if (!target.found()) {
    h.destX = h.destY = -1;
    h.aiTurnDone = 1;
    return;
  }
  const int playerIndex = h.owner;
  // This has to be read before the move, which can itself uncover the target.
  const bool unseenBefore = IsPlayerIndex(playerIndex) && !AISeenBy(target.position, 1 << playerIndex);
  if (AITownUnder(h) >= 0 && target.value <= kAIDaySevenStayValue && gGame->day == 7) {
    h.aiTurnDone = 1;
    return;
  }
  gAIHeroMoving = 1;
  h.destX = target.position.x();
  h.destY = target.position.y();
  h.destLevel = static_cast<int16_t>(target.position.level());
  // What is left after this turn's movement, kept for the next search's budget: a cost of 3,500
  // with 1,500 movement stores 2,000, and a target within reach stores 0.
  h.aiGoalCost = static_cast<uint16_t>(std::clamp(target.cost - h.movementLeft, 0, 0xFFFF));
  if (!AIMoveHeroToDestination(h, target, true)) return;
  if (unseenBefore && unexploredBonus && AISeenBy(target.position, 1 << playerIndex)) {
    AIRefreshScoutingValue(gAIKingdoms[playerIndex]);
    unexploredBonus = false;
    // The newly seen ground may offer targets to heroes that had given up, so all may act again if
    // they have movement. The bonus is off by now, so this happens at most once in a pass.
    AIForEachHeroOf(gGame->players[playerIndex], [](hero& other) { other.aiTurnDone = 0; });
  }
}

// --- Boats ---

void AIFlagBuyableBoats(int playerIndex) {
  if (!IsPlayerIndex(playerIndex)) return;
  const player& p = gGame->players[playerIndex];
  if (p.resources[0] < kBoatWoodNeeded || p.resources[kResourceGold] < kBoatGoldNeeded) return;
  forEachBoatCell(playerIndex, [&](mapCell* cell, const town* t) {
    // The flag is written either way, so a town that cannot afford its shipyard has it switched
    // off. A shipyard's cell needs no more than the price checked above.
    cell->SetFlag(kCellBoatSpot, !t || canBuyBoat(p, *t));
  });
}

void AIClearBoatFlags(int playerIndex) {
  if (!IsPlayerIndex(playerIndex)) return;
  // Resources are not checked here: a purchase during the move may have spent what allowed the
  // flags, and they must still come off.
  forEachBoatCell(playerIndex, [](mapCell* cell, const town*) { cell->SetFlag(kCellBoatSpot, false); });
}

bool AIIsAlly(int playerIndex) {
  return playerIndex >= 0 && gTurn.currentPlayer && gGame->AreAllies(playerIndex, gTurn.currentPlayerIndex);
}

// --- Time slices ---

namespace {
bool gSliceStarted = false;
int gLastSlice = 0;
int gSliceDeadline = 0;
constexpr int kSliceInterval = 15;
constexpr int kSliceDeadline = 180;
}  // namespace

void AiResetTimeSlice() { gSliceStarted = false; }

bool AiTimeSlice(bool) {
  const int now = GetTickCount();
  // The first call only starts the clock and does not yield.
  if (!gSliceStarted) {
    gSliceStarted = true;
    gLastSlice = now;
    gSliceDeadline = now + kSliceDeadline;
    return false;
  }
  // A call 10 ms after the last slice returns at once, one 20 ms after it yields. A passed
  // deadline yields even within the 15 ms.
  if (now - gLastSlice <= kSliceInterval && now - gSliceDeadline < 0) return false;
  // The turn is busy, not idle: it answers the window without sleeping.
  YieldToSystem(false);
  PumpIdle();
  if (now - gSliceDeadline >= 0) gSliceDeadline = now + kSliceDeadline;
  // The time stored is the one read on entry, so time spent in the yield counts towards the next
  // interval.
  gLastSlice = now;
  return true;
}
