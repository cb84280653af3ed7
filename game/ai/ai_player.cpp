// The computer player's turn: its order, the choice of the next hero, one
// hero's turn with its search budget, the boat flags and the time slices.
#include "game/ai/ai_player.h"

#include "game/adventure/adv_manager.h"
#include "game/adventure/path_finder.h"
#include "game/ai/ai_least_rules.h"
#include "game/heroes/hero_record.h"
#include "game/net/net_globals.h"
#include "game/shell/idle_pump.h"
#include "game/shell/preferences.h"
#include "game/shell/timing.h"
#include "game/state/army_group.h"
#include "game/state/end_of_game.h"
#include "game/state/game.h"
#include "game/state/map_cell.h"
#include "game/state/map_data.h"
#include "game/state/player.h"
#include "game/state/turn_globals.h"
#include "game/town/town_record.h"
#include "game/ui/mouse_manager.h"
#include "game/ui/window_manager.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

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
constexpr int kGold = 6;
// The search cost of one step of distance from a roam area's centre.
constexpr int kRoamCostPerStep = 200;
constexpr int kRouteSlack = 200;
constexpr int kBottomViewDefault = 0;

bool validPlayer(int playerIndex) { return playerIndex >= 0 && playerIndex < kPlayerCount; }

hero* heroById(int id) { return id >= 0 && id < hero::kIds ? &gGame->heroes[id] : nullptr; }

bool hasRoamArea(const hero& h) { return h.roamRadius >= 0 && h.roamCentreX != 255; }

bool canAct(const hero& h) { return h.movementLeft > 0 && !h.aiTurnDone; }

int townUnder(const hero& h) { return gGame->FindTownAt(h.placement.x, h.placement.y, h.placement.level); }

int difficulty() { return std::clamp<int>(gGame->setup.difficulty, 0, 4); }

// The cell or one of its neighbours is seen by the local player.
bool seenNearby(const hero& h) {
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) {
      const int x = h.placement.x + dx, y = h.placement.y + dy;
      if (!gGame->map.IsInside(x, y, h.placement.level)) continue;
      if (GetShroudBits(x, y, h.placement.level) & gLocalPlayerBit) return true;
    }
  }
  return false;
}

bool seenBy(mapPoint position, int playerIndex) {
  return (GetShroudBits(position.x(), position.y(), position.level()) & (1 << playerIndex)) != 0;
}

// The boat cell of a town, null without water.
mapCell* boatCellOf(const town& t) {
  if (t.boatX == 255) return nullptr;
  return gGame->map.IsInside(t.boatX, t.boatY, t.level) ? gGame->map.CellAt(t.boatX, t.boatY, t.level) : nullptr;
}

// The player's shipyards' boat cells (the shipyard's data bytes hold them).
template <typename Visit>
void forEachBoatCell(int playerIndex, Visit visit) {
  player& p = gGame->players[playerIndex];
  for (int i = 0; i < p.townCount && i < kMaxPlayerTowns; ++i) {
    if (p.towns[i] >= gGame->towns.size()) continue;
    town& t = gGame->towns[p.towns[i]];
    if (mapCell* cell = boatCellOf(t)) visit(cell, &t);
  }
  for (const mapPoint& yard : p.shipyards) {
    const mapCell* cell = gGame->map.CellAt(yard.x(), yard.y(), yard.level());
    if (!cell) continue;
    const int boatX = static_cast<int>(cell->value & 0xFF), boatY = static_cast<int>((cell->value >> 8) & 0xFF);
    if (mapCell* boat = gGame->map.CellAt(boatX, boatY, yard.level())) visit(boat, nullptr);
  }
}

bool canBuyBoat(const player& p, const town& t) {
  if (t.IsBuilt(kBuildingShipyard)) return true;
  if (!t.CanBuild(kBuildingShipyard)) return false;
  const resourceAmounts& cost = t.GetBuildingCost(kBuildingShipyard);
  for (int resource = 0; resource < 7; ++resource) {
    const int64_t reserve = resource == 0 ? kBoatWoodNeeded : resource == kGold ? kBoatGoldNeeded : 0;
    if (p.resources[resource] < cost[resource] + reserve) return false;
  }
  return true;
}

}  // namespace

// --- The turn ---

void aiPlayer::RunTurn(int playerIndex) {
  PumpIdle();
  if (gAdvManager) gAdvManager->SetBottomViewMode(kBottomViewDefault, 0);
  if (!gGameOver && validPlayer(playerIndex)) {
    const mapData& map = gGame->map;
    std::vector<int32_t> threat(static_cast<size_t>(map.size) * map.size * map.LevelCount());
    AIKingdomStartTurn(playerIndex);
    AIPrepareTurn(playerIndex);
    AIRunHeroLoop(playerIndex, threat.data());
    AIKingdomEndTurn(playerIndex);
    AIRunHeroLoop(playerIndex, threat.data());
  }
  gGame->OnComputerTurnEnd();
  if (gMouseManager) gMouseManager->ShowPointer(true);
}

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
  for (int i = 0; i < p.heroCount && i < kMaxPlayerHeroes; ++i) {
    if (hero* h = heroById(p.heroes[i])) AIRefreshHeroValues(*h);
  }
  double sum = 0;
  for (int artifact = kFirstValuedArtifact; artifact <= kLastValuedArtifact; ++artifact) {
    sum += AIArtifactValue(artifact, playerIndex);
  }
  p.aiAverageArtifactValue = static_cast<float>(sum / (kLastValuedArtifact - kFirstValuedArtifact + 1));
  AIOwnerWeights(difficulty(), &gAIComputerOwnerWeight, &gAIHumanOwnerWeight);
}

void AIRunHeroLoop(int playerIndex, int32_t* threatBuffer) {
  bool unexploredBonus = difficulty() > 0 && gGame->players[playerIndex].townCount > 0;
  while (!gGameOver) {
    bool onlyHero = false;
    hero* h = heroById(AIChooseNextHero(playerIndex, &onlyHero));
    if (!h) break;
    const mapPoint before = mapPoint::Pack(h->placement.x, h->placement.y, h->placement.level);
    const int movementBefore = h->movementLeft;
    AIPlayHero(*h, threatBuffer, onlyHero, unexploredBonus);
    // A hero whose turn changed nothing would be chosen again for ever.
    if (h->movementLeft == movementBefore && mapPoint::Pack(h->placement.x, h->placement.y, h->placement.level) == before) {
      h->aiTurnDone = 1;
    }
  }
  if (gAdvManager) gAdvManager->PutCurrentHeroOnMap(false, false);
}

int AIHeroMoveScore(const hero& h) {
  const auto clampSkill = [&](int index, int low) { return std::clamp<int>(h.primarySkills[index], 0, 99) < low
                                                              ? low
                                                              : std::clamp<int>(h.primarySkills[index], 0, 99); };
  return clampSkill(0, 0) + clampSkill(1, 0) + clampSkill(2, 1) + clampSkill(3, 1);
}

int AIChooseNextHero(int playerIndex, bool* onlyHero) {
  *onlyHero = true;
  player& p = gGame->players[playerIndex];
  int chosen = -1;
  bool chosenRoams = false;
  int chosenScore = 0;
  int free = 0;
  for (int i = 0; i < p.heroCount && i < kMaxPlayerHeroes; ++i) {
    const hero* h = heroById(p.heroes[i]);
    if (!h || !canAct(*h)) continue;
    if (++free == 2) *onlyHero = false;
    const bool roams = hasRoamArea(*h);
    const int score = AIHeroMoveScore(*h);
    const bool better = chosen < 0 || (chosenRoams && !roams) || (roams == chosenRoams && score < chosenScore);
    if (better) {
      chosen = h->id;
      chosenRoams = roams;
      chosenScore = score;
    }
  }
  if (chosen >= 0) return chosen;

  *onlyHero = false;
  if (gAdvManager) gAdvManager->PutCurrentHeroOnMap(false, false);
  p.selectedHero = -1;
  if (p.heroCount > kMaxHeroesForGarrisonOut) return -1;
  for (int i = 0; i < p.townCount && i < kMaxPlayerTowns; ++i) {
    if (p.towns[i] >= gGame->towns.size()) continue;
    town& t = gGame->towns[p.towns[i]];
    if (t.garrisonHero < 0 || t.visitingHero >= 0) continue;
    const hero* garrison = heroById(t.garrisonHero);
    if (!garrison || garrison->army.GetTotalCount() == 0 || !canAct(*garrison)) continue;
    const int id = garrison->id;
    if (t.MoveGarrisonHeroOut()) return id;
  }
  return -1;
}

void AIPlayHero(hero& h, int32_t* threatBuffer, bool onlyHero, bool& unexploredBonus) {
  const int playerIndex = h.owner;
  if (hasRoamArea(h) && h.roamRadius == 0) {
    h.movementLeft = 0;
    return;
  }
  if (gGameOver) return;
  gAIHeroMoving = 0;
  if (h.movementLeft > 0 && validPlayer(playerIndex)) {
    gMapAnimationOn = !gPreferences.hideOtherMoves && !gNetGameActive && seenNearby(h) ? 1 : 0;
    if (gGame->GetCurrentHeroIndex() != h.id) {
      if (gAdvManager) gAdvManager->SetCurrentHero(h.id, false, false, false);
      const mapData& map = gGame->map;
      std::fill_n(threatBuffer, static_cast<size_t>(map.size) * map.size * map.LevelCount(), 0);
      if (difficulty() > 0 || gGame->IsHumanOnTeamOf(playerIndex)) AIMarkEnemyReach(playerIndex, threatBuffer);
    } else {
      onlyHero = false;
    }
    AIFlagBuyableBoats(playerIndex);
    AIMoveHeroToBestTarget(h, onlyHero, unexploredBonus);
    AIClearBoatFlags(playerIndex);
  }
  if (gGameOver || !validPlayer(h.owner) || (h.movementLeft > 0 && !h.aiTurnDone)) return;
  const int townIndex = townUnder(h);
  if (townIndex < 0) return;
  if (gAdvManager) gAdvManager->PutCurrentHeroOnMap(false, false);
  town& t = gGame->towns[townIndex];
  if (t.garrisonHero < 0) {
    gGame->players[h.owner].MoveHeroToGarrison(t);
    return;
  }
  const hero* garrison = heroById(t.garrisonHero);
  if (!garrison) return;
  const armyGroup& garrisonArmy = t.GetGarrisonArmyConst();
  if (canAct(*garrison) ||
      (garrisonArmy.GetTotalCount() > 0 && garrisonArmy.GetAIValue() < h.army.GetAIValue())) {
    t.SwapVisitorAndGarrison();
  }
}

aiSearchBudget AIInitialSearchBudget(const hero& h, bool onlyHero) {
  int64_t cap = kAIMaxSearchCost;
  int64_t budget = kAIStartSearchCost;
  if (h.destX != -1 && h.destY != -1) {
    budget = std::max<int64_t>(budget, static_cast<int64_t>(h.movementLeft) + h.aiGoalCost + kRouteSlack);
  }
  if (onlyHero) budget = kAIMaxSearchCost;
  if (hasRoamArea(h)) {
    const int64_t roam = (static_cast<int64_t>(std::abs(h.placement.x - h.roamCentreX)) +
                          std::abs(h.placement.y - h.roamCentreY) + h.roamRadius) *
                         kRoamCostPerStep;
    cap = std::min(cap, roam);
    budget = std::min(budget, roam);
  }
  aiSearchBudget result;
  result.cap = static_cast<int>(std::clamp<int64_t>(cap, 0, kAIMaxSearchCost));
  result.budget = static_cast<int>(std::clamp<int64_t>(budget, 0, result.cap));
  return result;
}

void AIMoveHeroToBestTarget(hero& h, bool onlyHero, bool& unexploredBonus) {
  aiSearchBudget limits = AIInitialSearchBudget(h, onlyHero);
  if (h.destX == -1 || h.destY == -1) h.aiGoalKind = 0;
  aiTarget target;
  for (int searches = 1;; ++searches) {
    target = AIChooseHeroDestination(h, limits.budget, true, unexploredBonus);
    const bool poor = !target.found || (target.value < 0 && !target.final);
    if (!poor || !gPathFinder || !gPathFinder->limitReached || limits.budget >= limits.cap ||
        searches >= kAIMaxSearches) {
      break;
    }
    limits.budget = static_cast<int>(std::min<int64_t>(int64_t{limits.budget} * 2, limits.cap));
  }
  if (!target.found) {
    h.destX = h.destY = -1;
    h.aiTurnDone = 1;
    return;
  }
  const int playerIndex = h.owner;
  const bool unseenBefore = validPlayer(playerIndex) && !seenBy(target.position, playerIndex);
  if (townUnder(h) >= 0 && target.value <= kAIDaySevenStayValue && gGame->day == 7) {
    h.aiTurnDone = 1;
    return;
  }
  gAIHeroMoving = 1;
  h.destX = target.position.x();
  h.destY = target.position.y();
  h.destLevel = static_cast<int16_t>(target.position.level());
  h.aiGoalCost = static_cast<uint16_t>(std::clamp(target.routeCost - h.movementLeft, 0, 0xFFFF));
  if (!AIMoveHeroToDestination(h)) return;
  if (unseenBefore && unexploredBonus && seenBy(target.position, playerIndex)) {
    AIRefreshScoutingValue(playerIndex);
    unexploredBonus = false;
    const player& p = gGame->players[playerIndex];
    for (int i = 0; i < p.heroCount && i < kMaxPlayerHeroes; ++i) {
      if (hero* other = heroById(p.heroes[i])) other->aiTurnDone = 0;
    }
  }
}

// --- Boats ---

void AIFlagBuyableBoats(int playerIndex) {
  if (!validPlayer(playerIndex)) return;
  const player& p = gGame->players[playerIndex];
  if (p.resources[0] < kBoatWoodNeeded || p.resources[kGold] < kBoatGoldNeeded) return;
  forEachBoatCell(playerIndex, [&](mapCell* cell, const town* t) {
    cell->SetFlag(kCellBoatSpot, !t || canBuyBoat(p, *t));
  });
}

void AIClearBoatFlags(int playerIndex) {
  if (!validPlayer(playerIndex)) return;
  forEachBoatCell(playerIndex, [](mapCell* cell, const town*) { cell->SetFlag(kCellBoatSpot, false); });
}

bool AIIsAlly(int playerIndex) {
  return playerIndex >= 0 && gCurrentPlayer && gGame->AreAllies(playerIndex, gCurrentPlayerIndex);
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
  if (!gSliceStarted) {
    gSliceStarted = true;
    gLastSlice = now;
    gSliceDeadline = now + kSliceDeadline;
    return false;
  }
  if (now - gLastSlice <= kSliceInterval && now - gSliceDeadline < 0) return false;
  YieldToSystem();
  PumpIdle();
  if (now - gSliceDeadline >= 0) gSliceDeadline = now + kSliceDeadline;
  gLastSlice = now;
  return true;
}
