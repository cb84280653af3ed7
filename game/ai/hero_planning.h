// Where a computer hero goes: the danger from enemy heroes, the costs at
// which the player's other heroes reach each cell, the list of targets the
// hero can reach, their values spread over rich surroundings, the score of
// each target and the choice of the destination; and the worth of a
// tavern hero placed at a town.
#pragma once

#include "game/pathfind/route_rules.h"
#include "game/state/map_point.h"

#include <cstdint>
#include <vector>

struct hero;
struct town;

// A value below this is never taken; a lost fight; a special victory
// condition's bonus.
inline constexpr int32_t kAIDangerLostFight = -1000000000;
inline constexpr int32_t kAIDigSpotVictoryValue = 5000000;
// Values of a cell the player has not seen, without and with the
// unexplored bonus.
inline constexpr int32_t kAIUnseenValue = 100;
inline constexpr int32_t kAIUnseenBonusValue = 100000;
// The cost a target gets when the caller asks for a fixed cost.
inline constexpr int32_t kAIFixedTargetCost = 10000;
// A cell no other hero of the player reaches.
inline constexpr uint16_t kAINoRivalCost = 0xFFFF;
// The planner's searches: spreading, other heroes' reach, the enemy
// heroes' reach, the computer's search with its travel options, and the
// computer's search without them.
inline constexpr routeKind kAISearchSpread = routeKind::reach;
inline constexpr routeKind kAISearchRivals = routeKind::reach;
inline constexpr routeKind kAISearchEnemyReach = routeKind::enemyReach;
inline constexpr routeKind kAISearchFull = routeKind::travel;
inline constexpr routeKind kAISearchPlain = routeKind::weighed;

// One target the hero can reach, with what the search knew of its cell.
struct aiTargetEntry {
  static constexpr uint16_t kMustGo = 1;
  static constexpr uint16_t kDigSpot = 2;
  mapPoint position;
  int32_t value = 0;
  int32_t cost = 0;
  uint16_t flags = 0;
  // The search record of the cell: the value the route has claimed, the
  // danger carried, the two search costs and the monster already counted.
  int32_t routeValue = 0;
  int32_t danger = 0;
  int32_t movementUsed = 0;
  int32_t routeCost = 0;
  mapPoint guardPosition;
};

// The planner's destination, in and out: a position (none at 1023, 1023),
// the listed value, the movement cost, the final flag (stop re-planning)
// and whether it is reached this turn. besideHero: no target was kept and
// the position is only the free cell beside the hero that the choice falls
// back on, which the turn driver does not count as a target found.
struct aiDestination {
  mapPoint position = mapPoint::None(0);
  int32_t value = 0;
  int32_t cost = 0;
  bool final = false;
  bool reachable = false;
  bool besideHero = false;
  uint16_t flags = 0;
  bool found() const { return !position.IsNone(); }
};

// Adds to the danger map (map width x height x levels) the reach of every
// enemy hero that would beat the hero: a lost fight marks every cell the
// enemy reaches with its movement + 300 as kAIDangerLostFight, a worse one
// adds its value.
void AIMarkEnemyReach(hero& h, int32_t* danger);
void AIMarkOneEnemyReach(hero& h, hero& enemy, int32_t* danger);

// Fills the rival-cost map (all kAINoRivalCost first, by the caller) from
// the player's other heroes that the hero's search reaches, and leaves the
// hero's own search in the path finder. Answers the danger at the hero's
// own cell.
int32_t AIBuildRivalCostMap(hero& h, int budget, uint16_t* rivalCosts, routeKind kind);
// The hero's targets (from the last cell the search found to the first,
// then the dig spot); answers the standing value, the danger at the hero's
// cell. The rival-cost map used is kept in AIRivalCosts().
int32_t AIListHeroTargets(hero& h, std::vector<aiTargetEntry>& targets, int budget, bool fixedCost, bool fullSearch,
                          bool unexploredBonus);
void AIAddDigSpotTarget(hero& h, std::vector<aiTargetEntry>& targets, const uint16_t* rivalCosts);
// Adds the targets' values to the attraction map; a pick-up's value
// spreads over the cells within 5 of it.
void AISpreadTargetValues(hero& h, int32_t* attraction, const std::vector<aiTargetEntry>& targets);
// The score of one target; draws one RandomInRange(1, 25) for a positive
// score that is not the hero's destination. Sets final on the entry's
// copy when the hero's destination tag is set and it is its destination.
int32_t AIScoreTarget(hero& h, const aiTargetEntry& target, const int32_t* attraction, bool* final);
// A positive score per 100 movement points (when the cost exceeds 100), a
// tenth of it for a cell the player has not seen, at least 1; others as
// they are.
int32_t AINormalisedScore(int32_t score, int32_t cost, bool seen);
// The hero stands in its own town that two or more enemy heroes threaten:
// it stays.
bool AIHeldByThreatenedTown(hero& h);
// Moves the destination to the free, unguarded neighbour (of the
// destination, or of the hero when there is none) that the search reached
// most cheaply; false when there is none.
bool AIAdjustDestinationNextToTarget(hero& h, aiDestination& destination, int32_t* cost);
// Chooses the destination (the record in and out; best value is the raw
// score of the kept one) and stores it in the hero; answers the kept
// normalised score.
int32_t AIChooseHeroDestination(hero& h, int budget, aiDestination& destination, int32_t& bestValue,
                                bool fullSearch, bool unexploredBonus);
// A fresh choice for the turn driver.
aiDestination AIFindHeroDestination(hero& h, int budget, bool fullSearch, bool unexploredBonus);

// What the hero would be worth to the town's owner standing at the town;
// the game is left exactly as it was.
int32_t AIValueOfHeroAtTown(town& t, hero& h);
