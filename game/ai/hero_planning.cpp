// Where a computer hero goes. One search from the hero lists what it can
// reach; the player's other heroes' searches keep it off objects they take
// sooner; enemy heroes' searches mark the danger. The searches share the
// one path finder, so each target keeps what the hero's search knew of its
// cell before the spreading searches run.
#include "game/ai/hero_planning.h"
#include "game/ai/object_values.h"

#include "game/ai/ai_adventure.h"
#include "game/ai/ai_game_state.h"
#include "game/ai/ai_heroes.h"
#include "game/ai/ai_player.h"
#include "game/ai/ai_shell.h"
#include "game/ai/ai_towns.h"
#include "game/ai/army_builder.h"
#include "game/ai/artifact_values.h"
#include "game/ai/battle_valuation.h"
#include "game/ai/computer_routes.h"
#include "game/heroes/hero_record.h"
#include "game/resources/artifact_ids.h"
#include "game/state/condition_kinds.h"
#include "game/state/map_data.h"
#include "game/state/puzzle_target.h"
#include "game/state/resource_kinds.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace {

// Objects a hero takes by walking onto them (artifacts, resources, gold
// and resource finds, treasure chests): the path finder treats their cells
// as stops on the way, and their value spreads over their surroundings.
constexpr std::array kPickUpKinds = {5, 12, 29, 79, 101};
// Decides two things below: whether AISpreadTargetValues spreads a target's value over its
// surroundings, and whether AIScoreTarget leaves out the monster guarding it.
bool isPickUpKind(int kind) { return std::find(kPickUpKinds.begin(), kPickUpKinds.end(), kind) != kPickUpKinds.end(); }
// Objects that the first hero there takes from the others (pick-ups, mines,
// monsters, banks, prisons...): a hero leaves them to one that comes sooner.
bool isExclusiveKind(int kind) {
  // The range test comes first because the kind indexes the table; a kind outside it counts as not
  // exclusive.
  return kind >= 0 && kind < kAIObjectTypes && gAITargetTypeFlags[static_cast<size_t>(kind)] != 0;
}

// Added to an enemy's full movement as search budget, so danger also covers cells a little beyond
// one day's walk.
constexpr int kEnemyReachSlack = 300;
constexpr int kSpreadBudget = 500;
constexpr int kSpreadBox = 5;
// The extra movement at which a pick-up's spread value has fallen to half.
constexpr int kSpreadScale = 300;
constexpr int32_t kDangerCeilingForBonus = -2500000;
constexpr int kNearPercent = 21;
constexpr int kUnlimitedBudget = 32767;

// Working buffers kept between calls and refilled to the map's size on each use: AIListHeroTargets
// fills the first, AIChooseHeroDestination the second. As they are shared, these calls must not be
// nested.
std::vector<uint16_t> gRivalCosts;
std::vector<int32_t> gAttraction;

size_t cellCount() {
  // The floors keep a negative size from becoming a huge unsigned count. The product must cover
  // each index that cellIndex can give.
  return static_cast<size_t>(std::max(gMapWidth, 0)) * static_cast<size_t>(std::max(gMapHeight, 0)) *
         static_cast<size_t>(std::max(gGame->map.LevelCount(), 1));
}

// The index of a cell in the per-cell maps; -1 outside the map.
ptrdiff_t cellIndex(mapPoint at) {
  const int x = at.x(), y = at.y(), level = at.level();
  if (x < 0 || y < 0 || x >= gMapWidth || y >= gMapHeight || level < 0 || level >= gGame->map.LevelCount()) return -1;
  // Rows within a level, then levels: on a map 72 wide and 72 high, x 3, y 2, level 1 gives 3 + 72
  // * (2 + 72) = 5331.
  return static_cast<ptrdiff_t>(x) + static_cast<ptrdiff_t>(gMapWidth) * (y + static_cast<ptrdiff_t>(gMapHeight) * level);
}

bool inBoat(hero& h) { return gGame->FindBoatOfHero(h.id, 1) != nullptr; }

const mapCell* cellAt(mapPoint at) { return gGame->map.CellAt(at.x(), at.y(), at.level()); }

int objectKindAt(mapPoint at) {
  const mapCell* cell = cellAt(at);
  return cell ? cell->GetVisitingObjectType() : 0;
}

// The hero's search reached the cell, or a cell beside it (another hero's
// cell is never entered by the search: it refuses its own side's heroes).
bool searchReached(mapPoint at) {
  // The cell itself counts on either layer, its neighbours on layer 0 alone. RecordAt can give
  // null, so each record is tested first.
  for (int layer : {0, 1}) {
    const searchRecord* record = gPathFinder->RecordAt(at, layer);
    if (record && record->Has(searchRecord::kReached)) return true;
  }
  for (const directionOffset& offset : gDirectionOffsets) {
    const searchRecord* record = gPathFinder->RecordAt(at.x() + offset.dx, at.y() + offset.dy, at.level(), 0);
    if (record && record->Has(searchRecord::kReached)) return true;
  }
  return false;
}

// All three coordinates must match. AIScoreTarget favours such a target, which keeps a hero from
// swinging between goals of similar worth from one choice to the next.
bool isStoredDestination(const hero& h, mapPoint at) {
  return AIHasDestination(h) && h.destX == at.x() && h.destY == at.y() && h.destLevel == at.level();
}

// Replaces whatever search the path finder held, so callers must read or copy the old records
// first. The boat state is the hero's present one, even when the start is another cell.
void searchFromHero(hero& h, mapPoint start, int budget, routeKind kind, int movementLeft) {
  gPathFinder->SearchFromHero(h, start, mapPoint::None(0), budget, inBoat(h), AIRouteRules(kind), movementLeft, false);
}

// The path finder's bounds, put back after a boxed search.
struct boundsGuard {
  int32_t minX, minY, maxX, maxY;
  boundsGuard()
      : minX(gPathFinder->minX), minY(gPathFinder->minY), maxX(gPathFinder->maxX), maxY(gPathFinder->maxY) {}
  // Puts the limits back at the end of the enclosing block, however it is left.
  ~boundsGuard() {
    gPathFinder->minX = minX;
    gPathFinder->minY = minY;
    gPathFinder->maxX = maxX;
    gPathFinder->maxY = maxY;
  }
};

int32_t truncated(int64_t value) {
  // Clamps instead of wrapping: 3000000000 becomes 2147483647, so a huge value never turns
  // negative.
  return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

// A positive score per 100 movement points once the cost exceeds 100.
int32_t perHundred(int32_t score, int32_t cost) {
  // A score of 5000 at cost 250 becomes 2000, while at cost 80 it stays 5000. The limit also keeps
  // a cost of 0 out of the division, and the product is 64-bit because a score above about 21
  // million would overflow.
  return cost > 100 ? truncated(int64_t{score} * 100 / cost) : score;
}

}  // namespace

// --- Danger ---

void AIMarkOneEnemyReach(hero& h, hero& enemy, int32_t* danger) {
  if (!gPathFinder || !danger || !enemy.placement.isPlaced) return;
  const int32_t value = AIEvaluateFight(h, &enemy, &enemy.army, nullptr, nullptr);
  // A fight that costs the hero nothing makes the enemy no danger, and its search is saved.
  if (value >= 0) return;
  const int32_t* values = gPathFinder->cellValues;
  // The values hooked in belong to the hero being planned, so the enemy's search runs without
  // them. They must be put back before the hero's next search.
  gPathFinder->cellValues = nullptr;
  searchFromHero(enemy, AIHeroPosition(enemy), enemy.maxMovement + kEnemyReachSlack, kAISearchEnemyReach,
                 enemy.maxMovement);
  gPathFinder->cellValues = values;
  for (const searchRecord* record : gPathFinder->ReachedCells()) {
    const ptrdiff_t index = record ? cellIndex(record->position) : -1;
    if (index < 0) continue;
    // Ordinary losses add up: enemies worth -2000 and -3000 make -5000 where both reach. A value
    // at or below kAINeverTaken instead overwrites the sum with one fixed mark. The addition
    // saturates, so many enemies cannot wrap it round to a gain.
    danger[index] = value < kAINeverTaken + 1 ? kAIDangerLostFight : SaturatingAdd(danger[index], value);
  }
}

void AIMarkEnemyReach(hero& h, int32_t* danger) {
  // Adds to the danger map as it stands and does not clear it, so the caller must hand over a
  // prepared one. A hero without a player gets no marks.
  if (!IsPlayerIndex(h.owner)) return;
  for (int other = 0; other < kPlayerCount; ++other) {
    if (other == h.owner || gGame->AreAllies(other, h.owner) || gGame->eliminated[other]) continue;
    AIForEachHeroOf(gGame->players[other], [&](hero& enemy) {
      AIMarkOneEnemyReach(h, enemy, danger);
      AiTimeSlice(false);
    });
  }
}

// --- Rivals and targets ---

int32_t AIBuildRivalCostMap(hero& h, int budget, uint16_t* rivalCosts, routeKind kind) {
  const mapPoint start = AIHeroPosition(h);
  searchFromHero(h, start, budget, kind, h.movementLeft);
  std::vector<hero*> rivals;
  if (IsPlayerIndex(h.owner)) {
    AIForEachHeroOf(gGame->players[h.owner], [&](hero& other) {
      if (other.id == h.id || !other.placement.isPlaced) return;
      // The rivals are collected before any of them is searched from, because the first such
      // search replaces the records that searchReached reads.
      if (searchReached(AIHeroPosition(other))) rivals.push_back(&other);
    });
  }
  const int32_t* values = gPathFinder->cellValues;
  for (hero* rival : rivals) {
    AiTimeSlice(false);
    // A rival on its way counts from its destination, with the cost left.
    mapPoint from = AIHeroPosition(*rival);
    int extra = 0;
    if (AIHasDestination(*rival) && gGame->map.IsInside(rival->destX, rival->destY, rival->destLevel)) {
      from = mapPoint::Pack(rival->destX, rival->destY, rival->destLevel);
      // AIChooseHeroDestination stored the cost beyond that day's movement. With 500 stored, a
      // cell 200 further than the rival's destination counts as 700.
      extra = rival->aiGoalCost;
    }
    gPathFinder->cellValues = nullptr;
    searchFromHero(*rival, from, rival->maxMovement, kAISearchRivals, rival->maxMovement);
    for (const searchRecord* record : gPathFinder->ReachedCells()) {
      const ptrdiff_t index = record ? cellIndex(record->position) : -1;
      if (index < 0 || !rival->IsWithinRoamArea(record->position)) continue;
      // Capped one below the mark for no rival, so a reached cell stays distinct from an unreached
      // one. Where several rivals reach a cell, the cheapest counts.
      const int cost = std::min<int>(record->movementUsed + extra, kAINoRivalCost - 1);
      rivalCosts[index] = static_cast<uint16_t>(std::min<int>(rivalCosts[index], cost));
    }
  }
  gPathFinder->cellValues = values;
  // Callers go on to read the hero's own search, which the rivals' searches have replaced. Without
  // rivals the first search is still in place.
  if (!rivals.empty()) searchFromHero(h, start, budget, kind, h.movementLeft);
  const ptrdiff_t own = cellIndex(start);
  // The value of the hero's own cell, which is what standing still is worth; 0 when no cell values
  // are hooked in.
  return values && own >= 0 ? values[own] : 0;
}

int32_t AIListHeroTargets(hero& h, std::vector<aiTargetEntry>& targets, int budget, bool fixedCost, bool fullSearch,
                          bool unexploredBonus) {
  // Cleared before any return, so a caller never sees targets of an earlier hero.
  targets.clear();
  if (!gPathFinder || !IsPlayerIndex(h.owner)) return 0;
  gRivalCosts.assign(cellCount(), kAINoRivalCost);
  const int32_t standing =
      AIBuildRivalCostMap(h, budget, gRivalCosts.data(), fullSearch ? kAISearchFull : kAISearchPlain);
  const int playerBit = 1 << h.owner;
  const mapPoint start = AIHeroPosition(h);

  // An own town threatened by two enemy heroes keeps its hero; by one, the
  // hero goes only for enemy heroes it reaches today.
  bool onlyEnemyHeroes = false;
  if (const int townIndex = AITownUnder(h); townIndex >= 0 && gGame->towns[townIndex].owner == h.owner) {
    const int threats = AIThreatCounter(gGame->towns[townIndex]);
    // The list stays empty here, so the hero has nothing to leave for.
    if (threats > 1) return standing;
    onlyEnemyHeroes = threats == 1;
  }

  const std::vector<searchRecord*>& reached = gPathFinder->ReachedCells();
  // The order matters later: between otherwise equal targets AIChooseHeroDestination keeps the
  // earlier one in the list.
  for (auto it = reached.rbegin(); it != reached.rend(); ++it) {
    AiTimeSlice(false);
    const searchRecord* record = *it;
    if (!record || !record->IsStandable()) continue;
    // A plain search drops cells whose route cost exceeds the movement used. A full search lists
    // them, but AIChooseHeroDestination then does not treat them as reachable.
    if (!fullSearch && record->movementUsed < record->routeCost) continue;
    const mapPoint at = record->position;
    const mapCell* cell = cellAt(at);
    if (!cell || at == start) continue;
    const bool seen = AISeenBy(at, playerBit);
    // A seen cell without an entrance has nothing to visit. Unseen cells pass, since what lies
    // there is not known to the player.
    if (seen && !cell->HasFlag(kCellEntrance)) continue;
    if (!h.IsWithinRoamArea(at)) continue;
    const int kind = cell->GetVisitingObjectType();
    const ptrdiff_t index = cellIndex(at);
    if (index < 0) continue;
    // Left to a rival only when it comes strictly cheaper: at 500 against 500 the hero keeps the
    // target.
    if (seen && isExclusiveKind(kind) && gRivalCosts[index] < record->movementUsed) continue;
    const bool enemyHero = seen && cell->kind == kObjectHero && IsValidHeroId(static_cast<int>(cell->value)) &&
                           !gGame->AreAllies(gGame->heroes[cell->value].owner, h.owner);
    if (onlyEnemyHeroes && (!enemyHero || record->movementUsed > h.movementLeft)) continue;

    aiTargetEntry entry;
    entry.position = at;
    entry.value = !seen ? (unexploredBonus ? kAIUnseenBonusValue : kAIUnseenValue) : AIEvaluateObjectAt(h, at);
    // With fixedCost the targets listed here all get one cost, so distance does not tell them
    // apart; routeCost below still holds the real one.
    entry.cost = fixedCost ? kAIFixedTargetCost : record->routeCost;
    if (onlyEnemyHeroes) entry.flags |= aiTargetEntry::kMustGo;
    entry.routeValue = record->value;
    entry.danger = record->cellValue;
    entry.movementUsed = record->movementUsed;
    entry.routeCost = record->routeCost;
    entry.guardPosition = record->guardPosition;
    // A target worth nothing is listed only when staying is harmful, as a place to go to out of
    // danger.
    if (entry.value > 0 || (entry.value == 0 && standing < 0)) targets.push_back(entry);
  }
  if (!onlyEnemyHeroes) AIAddDigSpotTarget(h, targets, gRivalCosts.data());
  return standing;
}

void AIAddDigSpotTarget(hero& h, std::vector<aiTargetEntry>& targets, const uint16_t* rivalCosts) {
  if (!IsPlayerIndex(h.owner) || !gPathFinder) return;
  const mapPoint spot = gGame->players[h.owner].puzzleTarget;
  if (IsNoPuzzleTarget(spot) || !h.IsWithinRoamArea(spot)) return;
  const ptrdiff_t index = cellIndex(spot);
  // The index is tested before the record and the rival map are read, as the spot may lie outside
  // the map.
  const searchRecord* record = index >= 0 ? gPathFinder->RecordAt(spot, 0) : nullptr;
  if (!record || !record->Has(searchRecord::kReached)) return;
  if (rivalCosts && rivalCosts[index] < record->movementUsed) return;
  aiTargetEntry entry;
  entry.position = spot;
  entry.flags = aiTargetEntry::kDigSpot;
  entry.value = gGame->header.victory.kind == kVictoryGrailBuilding
                    ? kAIDigSpotVictoryValue
                    : AIArtifactValue(artifactEntry{kGrailArtifact, -1}, h.owner);
  // Never less than a full day's movement plus what is left today: with 1500 and 400, a spot 200
  // away still costs 1900. This lowers its score per movement point against nearby targets.
  entry.cost = std::max(record->routeCost, h.maxMovement + h.movementLeft);
  entry.routeValue = record->value;
  entry.danger = record->cellValue;
  entry.movementUsed = record->movementUsed;
  entry.routeCost = record->routeCost;
  entry.guardPosition = record->guardPosition;
  if (entry.value > 0) targets.push_back(entry);
}

// --- Spreading and scoring ---

void AISpreadTargetValues(hero& h, int32_t* attraction, const std::vector<aiTargetEntry>& targets) {
  if (!gPathFinder || !attraction || !IsPlayerIndex(h.owner)) return;
  const int playerBit = 1 << h.owner;
  for (const aiTargetEntry& target : targets) {
    AiTimeSlice(false);
    const ptrdiff_t index = cellIndex(target.position);
    if (index < 0) continue;
    mapCell* cell = gGame->map.CellAt(target.position.x(), target.position.y(), target.position.level());
    // Anything but a seen pick-up draws the hero to its own cell alone. Values add up where
    // targets overlap, so the caller must start from a zeroed map.
    if (!cell || !AISeenBy(target.position, playerBit) || !isPickUpKind(cell->GetVisitingObjectType())) {
      attraction[index] = SaturatingAdd(attraction[index], target.value);
      continue;
    }
    // A search from the pick-up over its surroundings, the pick-up's own
    // cell open for it.
    const bool entrance = cell->HasFlag(kCellEntrance);
    cell->SetFlag(kCellEntrance, false);
    {
      boundsGuard bounds;
      const int x = target.position.x(), y = target.position.y();
      // The box can only narrow the bounds already in force, never widen them past the map or an
      // outer limit.
      gPathFinder->minX = std::max(bounds.minX, x - kSpreadBox);
      gPathFinder->minY = std::max(bounds.minY, y - kSpreadBox);
      gPathFinder->maxX = std::min(bounds.maxX, x + kSpreadBox + 1);
      gPathFinder->maxY = std::min(bounds.maxY, y + kSpreadBox + 1);
      const int32_t* values = gPathFinder->cellValues;
      gPathFinder->cellValues = nullptr;
      searchFromHero(h, target.position, kSpreadBudget, kAISearchSpread, kSpreadBudget);
      gPathFinder->cellValues = values;
    }
    // This is the live map cell, not a copy, so the flag must get its old state back or the object
    // would stay without an entrance.
    cell->SetFlag(kCellEntrance, entrance);
    int32_t ring = 0;
    for (const directionOffset& offset : gDirectionOffsets) {
      const searchRecord* near = gPathFinder->RecordAt(target.position.x() + offset.dx, target.position.y() + offset.dy,
                                                       target.position.level(), 0);
      // The dearest reached neighbour sets the ring, so each reached cell beside the pick-up gets
      // the full value, whether the step is straight or diagonal.
      if (near && near->Has(searchRecord::kReached)) ring = std::max(ring, near->movementUsed);
    }
    for (const searchRecord* record : gPathFinder->ReachedCells()) {
      const ptrdiff_t at = record ? cellIndex(record->position) : -1;
      if (at < 0) continue;
      // Beyond the ring the share falls with movement: for a value of 1000 and a ring of 141, a
      // cell at 441 gets 1000 * 300 / (300 + 300) = 500.
      const int32_t share = record->movementUsed > ring
                                ? truncated(int64_t{target.value} * kSpreadScale /
                                            (record->movementUsed - ring + kSpreadScale))
                                : target.value;
      attraction[at] = SaturatingAdd(attraction[at], share);
    }
  }
}

int32_t AIScoreTarget(hero& h, const aiTargetEntry& target, const int32_t* attraction, bool* final) {
  const ptrdiff_t index = cellIndex(target.position);
  // The target's own value is not added separately; it comes in through the attraction map, which
  // AISpreadTargetValues must have filled. The sum is 64-bit and clamped only at the end.
  int64_t score = int64_t{target.routeValue} + (attraction && index >= 0 ? attraction[index] : 0);
  int32_t danger = target.danger;
  // A score as high as the winning dig spot's gets a fixed danger in place of a prohibitive one,
  // so the two can still be weighed against each other.
  if (danger < kAINeverTaken && score > kAIDigSpotVictoryValue - 1) danger = kDangerCeilingForBonus;
  score += danger;
  const int kind = objectKindAt(target.position);
  if (!isPickUpKind(kind)) {
    mapPoint monster;
    const int x = target.position.x(), y = target.position.y(), level = target.position.level();
    if ((GetShroudBits(x, y, level) & kShroudGuarded) &&
        FindAdjacentMonster(x, y, level, &monster, target.guardPosition)) {
      // The value of the monster beside a guarded cell counts too, so a bad fight can pull a good
      // target down to nothing.
      score += AIEvaluateObjectAt(h, monster);
    }
  }
  const int32_t raw = truncated(score);
  // Returned before the bonus and the random part, and final stays untouched, so the caller must
  // have set it.
  if (raw <= 0) return raw;
  if (isStoredDestination(h, target.position)) {
    if (final) *final = h.aiGoalKind != 0;
    // Half as much again plus 20, without chance: 1000 becomes 1520. A nonzero aiGoalKind also
    // makes the target final, which ends the choice once it is taken.
    return truncated(static_cast<int64_t>(1.5 * raw) + 20);
  }
  const int percent = RandomInRange(1, 25) + 75;
  // A draw of 5 gives 80 percent, so 1000 becomes 800. The floor of 1 keeps a small positive score
  // from rounding to 0 and being taken for a worthless one.
  return std::max(1, truncated(int64_t{raw} * percent / 100));
}

// --- Choosing ---

int32_t AINormalisedScore(int32_t score, int32_t cost, bool seen) {
  // Losses are returned undivided, since dividing by the cost would make a distant bad target look
  // milder. A seen target of 5000 at cost 250 gives 2000, an unseen one 200.
  if (score <= 0) return score;
  int32_t normalised = perHundred(score, cost);
  if (!seen) normalised /= 10;
  return std::max(normalised, 1);
}

bool AIHeldByThreatenedTown(hero& h) {
  const int townIndex = AITownUnder(h);
  // The same test that makes AIListHeroTargets return an empty list; one threat alone does not
  // hold the hero.
  return townIndex >= 0 && gGame->towns[townIndex].owner == h.owner && AIThreatCounter(gGame->towns[townIndex]) > 1;
}

bool AIAdjustDestinationNextToTarget(hero& h, aiDestination& destination, int32_t* cost) {
  if (!gPathFinder) return false;
  // Picks the cheapest standable, free and unguarded cell around the destination, or around the
  // hero when there is none. The path finder must hold the hero's own search at this point.
  const mapPoint centre = destination.found() ? destination.position : AIHeroPosition(h);
  const searchRecord* best = nullptr;
  for (const directionOffset& offset : gDirectionOffsets) {
    const int x = centre.x() + offset.dx, y = centre.y() + offset.dy, level = centre.level();
    const searchRecord* record = gPathFinder->RecordAt(x, y, level, 0);
    const mapCell* cell = gGame->map.CellAt(x, y, level);
    if (!record || !cell || !record->Has(searchRecord::kReached) || !record->IsStandable()) continue;
    if (record->position == AIHeroPosition(h) || !cell->IsFreeLand() || cell->HasFlag(kCellEntrance)) continue;
    if (GetShroudBits(x, y, level) & kShroudGuarded) continue;
    if (!best || record->routeCost < best->routeCost) best = record;
  }
  // On failure both the destination and the cost are left as they were.
  if (!best) return false;
  destination.position = best->position;
  if (cost) *cost = best->routeCost;
  return true;
}

// Lists the targets, spreads their values, then lets each challenge the one held so far and stores
// the winner in the hero. A destination passed in is the first to beat, and bestValue must then
// hold its raw score. Returns the normalised score of the choice, or the worth of standing still.
int32_t AIChooseHeroDestination(hero& h, int budget, aiDestination& destination, int32_t& bestValue,
                                bool fullSearch, bool unexploredBonus) {
  if (!gPathFinder || !IsPlayerIndex(h.owner)) return 0;
  std::vector<aiTargetEntry> targets;
  const int32_t standing = AIListHeroTargets(h, targets, budget, false, fullSearch, unexploredBonus);
  gAttraction.assign(cellCount(), 0);
  const searchRecord* keptRecord =
      destination.found() ? gPathFinder->RecordAt(destination.position, 0) : nullptr;
  // Copied by value, because the spreading searches below replace the path finder's records.
  const searchRecord keptCopy = keptRecord ? *keptRecord : searchRecord{};
  AISpreadTargetValues(h, gAttraction.data(), targets);

  const player& p = gGame->players[h.owner];
  const bool hasTowns = p.townCount > 0;
  // The distance that counts as close by: with 1500 movement, 1500 * 21 / 100 = 315.
  const int32_t near = h.maxMovement * kNearPercent / 100;
  int32_t kept;
  int32_t keptSearchCost = keptCopy.routeCost;
  if (AIHeldByThreatenedTown(h)) return standing;
  if (!destination.found()) {
    destination.reachable = false;
    // Works as a mark, not a worth: 1 means staying is harmless, so targets worth nothing are
    // passed over; 0 means the hero is in danger, so they may compete.
    destination.value = standing >= 0 ? 1 : 0;
    destination.final = false;
    destination.flags = 0;
    kept = standing;
    int32_t cost = 0;
    if (!gAdvManager || !gAdvManager->busyWalking) {
      // The neighbours are judged by the hero's own search again.
      searchFromHero(h, AIHeroPosition(h), budget, fullSearch ? kAISearchFull : kAISearchPlain, h.movementLeft);
      // A fallback step beside the hero. The score to beat stays that of standing still, so a
      // proper target can still replace it.
      if (AIAdjustDestinationNextToTarget(h, destination, &cost)) {
        destination.cost = keptSearchCost = cost;
        destination.besideHero = true;
      }
    }
  } else {
    kept = perHundred(bestValue, destination.cost);
    destination.reachable = (isStoredDestination(h, destination.position) || destination.cost <= near) &&
                            !(keptCopy.routeCost > keptCopy.movementUsed) && kept >= 0 && hasTowns;
  }

  for (aiTargetEntry& target : targets) {
    bool final = false;
    const int32_t w = AIScoreTarget(h, target, gAttraction.data(), &final);
    int32_t normalised = w;
    if (w > 0) {
      normalised = AINormalisedScore(w, target.cost, AISeenBy(target.position, 1 << h.owner));
    }
    const mapCell* cell = cellAt(target.position);
    const bool entrance = cell && cell->HasFlag(kCellEntrance);
    // Reachable here means the goal already stored, if it has an entrance, or one close by in both
    // movement and cost; the next test can still withdraw it.
    bool reachable = (isStoredDestination(h, target.position) && entrance) ||
                     (target.movementUsed <= near && target.cost <= near);
    if (target.movementUsed < target.routeCost || !hasTowns || normalised < 0) reachable = false;

    if (destination.value > 0 && target.value == 0) continue;
    if (target.value == 0 && normalised <= kept) continue;
    // With the case skipped above, this is a target of some worth against a destination of none,
    // and it wins whatever the scores.
    const bool mixed = !((destination.value > 0 && target.value > 0) || (destination.value == 0 && target.value == 0));
    bool replace = (target.flags & aiTargetEntry::kMustGo) != 0 || mixed;
    if (!replace) {
      if (!destination.reachable) {
        replace = reachable || normalised > kept;
      } else if (reachable) {
        // Once the held destination is reachable, route cost decides before score: a reachable
        // target at 200 beats one at 300 even with a lower score, which only breaks ties.
        replace = target.routeCost < keptSearchCost || (target.routeCost == keptSearchCost && normalised > kept);
      }
    }
    if (!replace) continue;
    destination.position = target.position;
    destination.value = target.value;
    destination.cost = target.cost;
    destination.flags = target.flags;
    destination.final = final;
    destination.reachable = reachable;
    destination.besideHero = false;
    keptSearchCost = target.routeCost;
    kept = normalised;
    bestValue = w;
    if (destination.final) break;
  }

  if (destination.found()) {
    h.destX = destination.position.x();
    h.destY = destination.position.y();
    h.destLevel = static_cast<int16_t>(destination.position.level());
    h.aiGoalKind = destination.final ? 1 : 0;
    // What remains after today's movement: cost 900 with 400 left stores 500. AIBuildRivalCostMap
    // adds it to this hero's costs when another hero plans. The clamp keeps it within 16 bits.
    h.aiGoalCost = static_cast<uint16_t>(std::clamp(destination.cost - h.movementLeft, 0, 0xFFFF));
  }
  return kept;
}

aiDestination AIFindHeroDestination(hero& h, int budget, bool fullSearch, bool unexploredBonus) {
  // Starts with no destination, so the targets compete only with standing still. The caller must
  // ask found() on the result.
  aiDestination destination;
  int32_t bestValue = 0;
  AIChooseHeroDestination(h, budget, destination, bestValue, fullSearch, unexploredBonus);
  return destination;
}

// --- A tavern hero at a town ---

namespace {

// What one of the owner's other heroes holds of the tavern hero's targets:
// the cell it is bound for (the stored destination), what the tavern hero
// would be worth there, and what it would collect on the cells next to it
// (a destination kept next to a target reaches it by a neighbouring step).
struct heroClaim {
  const hero* claimant = nullptr;
  mapPoint cell;
  int64_t value = 0;
  // Kept apart from value, which is assigned rather than summed, so the order in which targets
  // come does not matter.
  int64_t neighbours = 0;
};

bool nextTo(mapPoint a, mapPoint b) {
  return a != b && a.level() == b.level() && std::abs(a.x() - b.x()) <= 1 && std::abs(a.y() - b.y()) <= 1;
}

// The tavern hero's worth from its targets (its search still in the path
// finder): what nobody else claims, plus the largest claim among the
// owner's heroes on the level that the search reached, shared with them.
int64_t townHeroWorth(const hero& h, const player& owner, int level, const std::vector<aiTargetEntry>& targets) {
  std::vector<heroClaim> claims;
  AIForEachHeroOf(owner, [&](const hero& other) {
    if (other.id == h.id || !AIHasDestination(other)) return;
    claims.push_back({&other, mapPoint::Pack(other.destX, other.destY, other.destLevel)});
  });
  int64_t total = 0;
  for (const aiTargetEntry& target : targets) {
    auto claimed = std::find_if(claims.begin(), claims.end(),
                                [&](const heroClaim& c) { return c.cell == target.position; });
    if (claimed != claims.end()) {
      // The other hero's goal: the tavern hero's worth there replaces it.
      claimed->value = target.value;
      continue;
    }
    // Next to a claimed cell: its claimant collects it, once.
    auto beside = std::find_if(claims.begin(), claims.end(),
                               [&](const heroClaim& c) { return nextTo(c.cell, target.position); });
    if (beside != claims.end()) {
      beside->neighbours += target.value;
      continue;
    }
    total += target.value;
  }
  int others = 0;
  int64_t largest = 0;
  bool anyClaim = false;
  AIForEachHeroOf(owner, [&](const hero& other) {
    if (other.id == h.id || other.placement.level != level || !other.placement.isPlaced) return;
    if (!searchReached(AIHeroPosition(other))) return;
    // Heroes without a claim count too and enlarge the divisor below.
    ++others;
    int64_t claim = 0;
    for (const heroClaim& c : claims) {
      if (c.claimant == &other) claim = c.value + std::max<int64_t>(c.neighbours, 0);
    }
    largest = anyClaim ? std::max(largest, claim) : claim;
    anyClaim = true;
  });
  // With 6000 unclaimed, a largest claim of 3000 and two other heroes, the worth is 9000 / 3 =
  // 3000. Counting the tavern hero itself keeps the divisor above 0.
  return (total + largest) / (1 + others);
}

}  // namespace

// Tries the hero at the town for real: hero, defenders, pools and purse are changed in place, the
// targets are listed, and everything is put back. A return added between the saving and the
// restoring would leave the trial state in the game.
int32_t AIValueOfHeroAtTown(town& t, hero& h) {
  if (!gPathFinder || !IsPlayerIndex(t.owner)) return 0;
  AIForgetFights();
  const hero saved = h;
  // A hero standing elsewhere leaves its cell while it is tried at the town.
  const bool wasPlaced = h.placement.isPlaced != 0;
  if (wasPlaced) h.placement.RemoveFromMap();
  const int32_t* values = gPathFinder->cellValues;
  // Without cell values standing still is worth 0, so AIListHeroTargets lists only targets of
  // positive value.
  gPathFinder->cellValues = nullptr;
  h.owner = static_cast<int8_t>(t.owner);
  h.placement.x = t.x;
  h.placement.y = t.y;
  h.placement.level = t.level;
  h.destX = h.destY = -1;
  h.roamCentreX = 255;
  h.roamRadius = -1;
  h.maxMovement = h.movementLeft = h.GetMaxMovementPoints(false);

  // The army it would lead out: stacks exchanged with the town's defenders,
  // then the town's pools bought with what the owner keeps after the
  // hero's price. Defenders, pools and purse are put back below.
  armyGroup& defenders = t.GetGarrisonArmy();
  // When the defenders are the hero's own army there is nothing to exchange, and restoring the
  // hero brings them back as well.
  const bool ownDefenders = &defenders == &h.army;
  const armyGroup savedDefenders = defenders;
  std::array<int16_t, town::kDwellingSlots> savedPools{};
  std::copy(std::begin(t.available), std::end(t.available), savedPools.begin());
  player& buyer = gGame->players[t.owner];
  std::array<int32_t, kResourceCount> savedResources{};
  std::copy(std::begin(buyer.resources), std::end(buyer.resources), savedResources.begin());
  {
    AIArmyBuilder builder = AIArmyBuilder::FromTownPools(t.owner, t);
    if (!ownDefenders) AIExchangeArmies(builder, h, defenders, AIHeroById(t.garrisonHero));
    std::array<int32_t, kResourceCount> purse = savedResources;
    purse[kResourceGold] -= gHeroHirePrice;
    builder.costPenalty = true;
    AIBuyIntoArmy(builder, h.army, h.GetMorale(nullptr, false, true), ownDefenders ? nullptr : &defenders,
                  purse.data(), false);
  }

  std::vector<aiTargetEntry> targets;
  // Only the values are summed afterwards, so a fixed cost will do. This leaves the hero's search
  // in the path finder, where townHeroWorth reads it.
  AIListHeroTargets(h, targets, kUnlimitedBudget, true, true, false);
  gPathFinder->cellValues = values;
  const int64_t worth = townHeroWorth(h, gGame->players[t.owner], t.level, targets);
  if (!ownDefenders) defenders = savedDefenders;
  std::copy(savedPools.begin(), savedPools.end(), t.available);
  std::copy(savedResources.begin(), savedResources.end(), buyer.resources);
  h = saved;
  if (wasPlaced) {
    // The copy was taken before the hero left the map and still says it is placed, so the mark is
    // cleared before placing it again.
    h.placement.isPlaced = 0;
    h.placement.PlaceOnMap(kObjectHero, h.id);
  }
  AIForgetFights();
  return truncated(worth);
}
