// A computer hero's walk along the path finder's route.
#include "game/ai/hero_routes.h"
#include "game/ai/ai_player.h"

#include "game/ai/ai_adventure.h"
#include "game/ai/ai_boats.h"
#include "game/ai/ai_game_state.h"
#include "game/ai/ai_heroes.h"
#include "game/ai/ai_shell.h"
#include "game/ai/ai_towns.h"
#include "game/ai/computer_routes.h"
#include "game/ai/hero_planning.h"
#include "game/ai/kingdom_planning.h"
#include "game/ai/object_values.h"
#include "game/heroes/spell_ids.h"
#include "game/heroes/spell_table.h"
#include "game/pathfind/path_finder.h"
#include "game/state/object_kinds.h"
#include "game/state/puzzle_target.h"
#include "game/town/building_ids.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Walks a hero along a route copied from the path finder. AIMoveHeroToDestination drives the walk:
// AIBuildRouteToDestination searches and copies the steps, then gate, portal, dimension door, fly
// and water walk are tried in that order before AIMoveHeroStep makes an ordinary move. The hero's
// stored destination and movementLeft are shared state: building the route may shorten the
// destination, and setting movementLeft to 0 is how the helpers end the hero's day. Moves and
// teleports invalidate the path finder's search, so the walk works from its own copy of the steps.
constexpr int kGateMovement = 100;
constexpr int kReplanMovement = 100;
constexpr int kReplanBudgetFloor = 350;
constexpr int kReplanLookAhead = 7;
constexpr int kJumpSlack = 200;
constexpr int kDoorColumns = 9;
constexpr int kDoorRows = 8;
constexpr int kObjectScoutingTower = 37;
constexpr int kObjectDoorTargetA = 48;
constexpr int kObjectDoorTargetB = 49;
constexpr int kDoorObjectThreshold = 200;

bool inBoat(const hero& h) { return gGame->FindBoatOfHero(h.id, 1) != nullptr; }

bool expertGround(const hero& h) { return h.GetSpecialGroundKind() == kObjectExpertGround; }

int schoolLevel(const hero& h, int spell) { return std::clamp(h.GetSpellLevel(spell, expertGround(h)), 0, 3); }

int spellCost(const hero& h, int spell) { return h.GetSpellCost(spell, nullptr, expertGround(h)); }

int spellEffect(const hero& h, int spell) {
  const spellTraits* traits = GetSpellTraits(spell);
  return traits ? traits->effect[schoolLevel(h, spell)] : 0;
}

void spendMovement(hero& h, int points) { h.movementLeft = std::max(0, h.movementLeft - points); }

void teleport(hero& h, mapPoint to) {
  if (gAdvManager) gAdvManager->TeleportHero(h, to, nullptr, false, gMapAnimationOn != 0, false);
  if (gAdvManager) gAdvManager->InvalidatePathSearch();
}

bool sameDestination(const hero& h, mapPoint position) {
  return h.destX == position.x() && h.destY == position.y() && h.destLevel == position.level();
}

// The cost of the step after step i, from what step i had spent.
int32_t nextStepCost(const std::vector<aiRouteStep>& route, size_t i) {
  // movementUsed is a running total, so a step's cost is a difference: totals of 100 and 241 make
  // the second step cost 141. The last step has no successor and gives 0.
  return i + 1 < route.size() ? route[i + 1].movementUsed - route[i].movementUsed : 0;
}

int32_t spentBefore(const std::vector<aiRouteStep>& route, size_t i) { return i > 0 ? route[i - 1].movementUsed : 0; }

bool isStop(const aiRouteStep& step) { return step.Has(searchRecord::kEntrance); }

}  // namespace

bool AIEnsureTownGate(mapPoint position) {
  const int townIndex = gGame->FindTownAt(position.x(), position.y(), position.level());
  if (townIndex < 0) return false;
  town& t = gGame->towns[townIndex];
  return t.IsBuilt(kBuildingSpecial3) || t.BuyBuilding(kBuildingSpecial3);
}

void AIShowHeroStep(const hero& h, int direction) {
  if (gAdvManager && gAdvManager->busyWalking) return;
  if (gMouseManager && IsHeroStepVisible(h, direction)) gMouseManager->HidePointer();
}

// An answer of 0 goes with movementLeft set to 0 on every path, and stop is then not written.
int AIBuildRouteToDestination(hero& h, std::vector<aiRouteStep>& route, mapPoint* stop) {
  route.clear();
  if (!gPathFinder || !AIHasDestination(h)) {
    h.movementLeft = 0;
    return 0;
  }
  const mapPoint start = AIHeroPosition(h);
  const mapPoint destination = mapPoint::Pack(h.destX, h.destY, h.destLevel);
  gPathFinder->SearchFromHero(h, start, destination, kComputerRouteLimit, inBoat(h), AIRouteRules(routeKind::travel),
                              h.movementLeft, false);
  if (gPathFinder->BuildRoute(h, kComputerRouteLimit) <= 0) {
    h.movementLeft = 0;
    return 0;
  }
  const std::vector<searchRecord*>& records = gPathFinder->Route();
  // The path finder holds the route goal first, so it is read backwards to put the hero's first
  // step at index 0.
  for (auto it = records.rbegin(); it != records.rend(); ++it) {
    const searchRecord& record = **it;
    route.push_back({record.position, record.movementUsed, record.routeCost, record.stateFlags, record.stepFlags,
                     record.direction});
  }
  // Final steps that land on an entrance away from the step before (a
  // teleporter's far side) are left for the visit of its near side.
  while (!route.empty()) {
    const aiRouteStep& last = route.back();
    if (last.HasStep(searchRecord::kTownGate) || last.Has(searchRecord::kTownPortal)) break;
    // With one step left the hero's own cell stands in for the step before, so a route made of a
    // single far entrance is emptied and ends the day.
    const mapPoint before = route.size() > 1 ? route[route.size() - 2].position : start;
    const mapCell* cell = gGame->map.CellAt(last.position.x(), last.position.y(), last.position.level());
    const bool far = std::abs(last.position.x() - before.x()) > 1 || std::abs(last.position.y() - before.y()) > 1 ||
                     last.position.level() != before.level();
    if (!(cell && cell->HasFlag(kCellEntrance) && far)) break;
    route.pop_back();
  }
  if (route.empty()) {
    h.movementLeft = 0;
    return 0;
  }
  const mapPoint end = route.back().position;
  h.destX = end.x();
  h.destY = end.y();
  h.destLevel = static_cast<int16_t>(end.level());
  if (stop) *stop = end;
  return static_cast<int>(route.size());
}

bool AIMoveHeroStep(hero& h, const aiRouteStep& step, bool lastStep, bool firstStep) {
  advManager* manager = gAdvManager;
  if (!manager) return false;
  AIShowHeroStep(h, step.direction);
  const mapPoint to = step.position;
  const mapCell* target = gGame->map.CellAt(to.x(), to.y(), to.level());
  if (target && target->terrain == kTerrainWater && !inBoat(h) && target->kind != kObjectBoat) {
    manager->StopHeroMoveSound(true);
    // With the spell at hand the water step is not walked: the cast is made only on the walk's
    // first step, and either way this returns before MoveHero.
    if (h.CanSummonBoat()) {
      if (firstStep) manager->CastAdventureSpell(kSpellSummonBoat);
      return false;
    }
    // Buying does not replace the step: control falls through to MoveHero whatever the purchase
    // did.
    if (target->HasFlag(kCellBoatSpot)) AIBuyBoatAt(h, to.x(), to.y(), to.level());
  }
  // A route may lead through another side's town gate; a town whose fight
  // the hero would never take is not entered on the way.
  if (target && target->HasFlag(kCellEntrance) && target->GetVisitingObjectType() == kObjectTown && !lastStep) {
    const int townIndex = gGame->FindTownAt(to.x(), to.y(), to.level());
    if (townIndex >= 0 && !gGame->AreAllies(gGame->towns[townIndex].owner, h.owner) &&
        AIEvaluateObjectAt(h, to) <= kAINeverTaken) {
      h.movementLeft = 0;
      return false;
    }
  }
  const int player = gTurn.currentPlayerIndex;
  heroStep taken{.direction = step.direction, .stopAfter = lastStep, .automatic = true};
  mapCell* reached = manager->MoveHero(taken);
  if (gTurn.currentPlayerIndex != player) return false;
  if (reached) {
    const bool tower = reached->GetVisitingObjectType() == kObjectScoutingTower;
    // Taken before the visit, so the scouting entry cleared below belongs to the player who made
    // the move even if the visit changes h.
    const int owner = h.owner;
    HeroVisitAt(*manager, reached, h, taken.reachedAt);
    manager->InvalidatePathSearch();
    if (gGameEnd.over) return false;
    if (tower && IsPlayerIndex(owner)) gAIKingdoms[owner].scoutingValue = 0;
  }
  if (taken.noMovement) h.movementLeft = 0;
  // stopAfter went in equal to lastStep, so finding it set on an earlier step means the move
  // itself asked to stop. Reaching an object also ends the walk.
  return !reached && !taken.noMovement && !taken.fought && !gMoveStoppedByEvent && !(taken.stopAfter && !lastStep);
}

bool AIMoveWithSpell(hero& h, const std::vector<aiRouteStep>& route, size_t from, int spell, bool active) {
  size_t end = from;
  while (end + 1 < route.size() && !isStop(route[end])) ++end;
  const int64_t needed = int64_t{route[end].movementUsed} - spentBefore(route, from);
  int64_t movement = h.movementLeft;
  // Until the spell is in force, movement is scaled by its effect as a percentage: 800 points at
  // an effect of 75 count as 600, so a stretch needing 650 is refused.
  if (!active) movement = movement * spellEffect(h, spell) / 100;
  if (needed <= movement) {
    if (!active) {
      if (gAdvManager) gAdvManager->StopHeroMoveSound(true);
      if (gAdvManager) gAdvManager->CastAdventureSpell(spell);
    }
    return true;
  }
  // Refused on step 0, the hero loses the rest of its day; refused further along, it keeps its
  // movement.
  if (from == 0) h.movementLeft = 0;
  return false;
}

bool AITryDimensionDoor(hero& h, const std::vector<aiRouteStep>& route, size_t i) {
  if (i >= route.size() || !route[i].Has(searchRecord::kInJump)) return false;
  if (!h.castable[kSpellDimensionDoor]) return false;
  const int cost = spellCost(h, kSpellDimensionDoor);
  // The reserve must remain after paying, so affordable below is at least 1 and the table index
  // cannot be negative.
  if (cost <= 0 || h.spellPoints < cost + kSpellPointReserve) return false;
  // For this spell the effect value is a limit on casts, counted by dimensionDoorCasts.
  if (h.dimensionDoorCasts >= spellEffect(h, kSpellDimensionDoor)) return false;
  const int affordable = std::min(6, (h.spellPoints - kSpellPointReserve) / cost);
  // More affordable casts lower the bar, a percentage of the full day's movement: with maxMovement
  // 2000, one cast demands a saving of 20000, three demand 2000 and six 500.
  int64_t threshold = int64_t{kAIDoorThresholds[affordable - 1]} * h.maxMovement / 100;
  const mapCell* goal = gGame->map.CellAt(h.destX, h.destY, h.destLevel);
  const int goalKind = goal ? goal->GetVisitingObjectType() : 0;
  if ((goalKind == kObjectDoorTargetA || goalKind == kObjectDoorTargetB) && affordable > 1) {
    threshold = kDoorObjectThreshold;
  }
  const mapPoint from = AIHeroPosition(h);
  const int32_t here = spentBefore(route, i) > 0 ? route[i - 1].routeCost : 0;
  const bool boat = inBoat(h);
  int64_t bestGain = 0;
  size_t best = route.size();
  for (size_t j = i; j < route.size(); ++j) {
    const aiRouteStep& step = route[j];
    const mapCell* cell = gGame->map.CellAt(step.position.x(), step.position.y(), step.position.level());
    const bool end = j + 1 == route.size();
    if (!cell || step.position.level() != from.level() || cell->HasFlag(kCellEntrance)) continue;
    // Cells in the middle of a jump stretch are passed over, so the landing is a cell where
    // ordinary travel resumes, or the route's end.
    if (step.Has(searchRecord::kInJump) && !end) continue;
    if (step.Has(searchRecord::kInBoat) != boat) continue;
    if (std::abs(step.position.x() - from.x()) > kDoorColumns || std::abs(step.position.y() - from.y()) > kDoorRows) {
      continue;
    }
    const int64_t gain = int64_t{step.routeCost} - (here + kJumpSlack);
    // The largest gain wins, but the route's last cell qualifies even below the threshold when no
    // earlier cell did. With 900 spent so far and 1700 at the cell, the gain is 1700 - 1100 = 600.
    if ((gain >= threshold || end) && (best == route.size() || gain > bestGain)) {
      best = j;
      bestGain = gain;
    }
  }
  if (best == route.size()) return false;
  teleport(h, route[best].position);
  h.spellPoints = static_cast<int16_t>(h.spellPoints - cost);
  ++h.dimensionDoorCasts;
  return true;
}

bool AIMoveHeroToDestination(hero& h, aiDestination& destination, bool fullSearch) {
  if (!gAdvManager || !gPathFinder || gGameEnd.over) return !gGameEnd.over;
  const mapPoint here = AIHeroPosition(h);
  const player* owner = IsPlayerIndex(h.owner) ? &gGame->players[h.owner] : nullptr;
  if (owner && !IsNoPuzzleTarget(owner->puzzleTarget) && owner->puzzleTarget == here && sameDestination(h, here)) {
    // Digging goes ahead only with the whole day's movement unspent; otherwise the rest is dropped
    // and the hero stays on the spot.
    if (h.movementLeft == h.maxMovement) {
      gAdvManager->DigForArtifact();
    } else {
      h.movementLeft = 0;
    }
    return !gGameEnd.over;
  }
  std::vector<aiRouteStep> route;
  if (AIBuildRouteToDestination(h, route, nullptr) == 0) return true;
  const size_t lookAhead = std::min(route.size() - 1, static_cast<size_t>(kReplanLookAhead));
  // The budget follows the route cost up to seven steps ahead, capped by the movement left but
  // never below 350: a cost of 900 with 600 left gives 600, with 200 left 350.
  const int replanBudget =
      std::max(kReplanBudgetFloor, std::min<int>(route[lookAhead].routeCost, h.movementLeft));
  size_t i = 0;
  bool first = true;
  while (i < route.size()) {
    AiTimeSlice(false);
    const aiRouteStep step = route[i];
    if (step.HasStep(searchRecord::kTownGate)) {
      // The near town's gate is settled first, so nothing is bought in the far town when the near
      // one fails. The walk ends here in both cases.
      if (AIEnsureTownGate(AIHeroPosition(h)) && AIEnsureTownGate(step.position)) {
        spendMovement(h, kGateMovement);
        teleport(h, step.position);
      }
      break;
    }
    if (step.Has(searchRecord::kTownPortal) && i == 0) {
      const int cost = spellCost(h, kSpellTownPortal);
      teleport(h, step.position);
      h.spellPoints = static_cast<int16_t>(std::max(0, h.spellPoints - cost));
      spendMovement(h, schoolLevel(h, kSpellTownPortal) == 3 ? 200 : 300);
      break;
    }
    // A jump takes the hero off the copied steps, so the walk ends instead of going on with them.
    if (AITryDimensionDoor(h, route, i)) break;
    const bool boat = inBoat(h);
    if (step.Has(searchRecord::kFlying)) {
      const bool active = !boat && (h.flyLevel > -1 || h.IsWearingArtifact(kArtifactFlying));
      if (!AIMoveWithSpell(h, route, i, kSpellFly, active)) break;
    }
    if (step.Has(searchRecord::kWaterWalking)) {
      const bool active = !boat && (h.waterWalkLevel > -1 || h.IsWearingArtifact(kArtifactFlying) ||
                                    h.IsWearingArtifact(kArtifactWaterWalking));
      if (!AIMoveWithSpell(h, route, i, kSpellWaterWalk, active)) break;
    }
    const bool last = i + 1 == route.size() || h.movementLeft < nextStepCost(route, i);
    const int32_t stepCost = step.movementUsed - spentBefore(route, i);
    if (!AIMoveHeroStep(h, step, last, first) || last) break;
    first = false;
    if (gGameEnd.over) return false;
    destination.cost = std::max(0, destination.cost - stepCost);
    // aiGoalCost is 16 bits wide, so the subtraction is done in int and clamped before storing;
    // otherwise a step costing more than the remainder would wrap to a large cost.
    h.aiGoalCost = static_cast<uint16_t>(std::clamp(static_cast<int>(h.aiGoalCost) - stepCost, 0, 0xFFFF));
    if (isStop(step) && h.movementLeft >= kReplanMovement && !destination.final) {
      // The position is kept for comparison because choosing again can replace destination. An
      // unchanged goal keeps the old route and goes on with its next step.
      const mapPoint before = destination.position;
      int32_t bestValue = destination.value;
      AIChooseHeroDestination(h, replanBudget, destination, bestValue, fullSearch, false);
      if (!(destination.position == before)) {
        if (AIBuildRouteToDestination(h, route, nullptr) == 0) break;
        // The new route starts at the hero's present cell, so the index restarts. first stays
        // false, so AIMoveHeroStep casts no Summon Boat on the rebuilt route.
        i = 0;
        continue;
      }
    }
    ++i;
  }
  gAdvManager->InvalidatePathSearch();
  return !gGameEnd.over;
}
