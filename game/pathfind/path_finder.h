// The one path finder of the run: how far, by which way and at what cost a
// hero can move on the adventure map (the route shown and walked, the
// computer player's plans with boats and travel spells, the cost of each
// single step), and which battlefield hexes a creature stack can reach.
// Map and battle searches share its records and open list, so one search
// runs at a time and its results stand until the next one starts.
#pragma once

#include "game/pathfind/open_queue.h"
#include "game/pathfind/route_rules.h"
#include "game/pathfind/route_search.h"
#include "game/resources/artifact_ids.h"
#include "game/state/map_point.h"

#include <cstddef>
#include <cstdint>
#include <vector>

struct hero;
struct mapCell;
class reachField;
class reachStack;

// Directions 0-7 from north clockwise; odd directions are diagonal. North
// is decreasing y.
struct directionOffset {
  int dx;
  int dy;
};
inline constexpr directionOffset gDirectionOffsets[8] = {{0, -1}, {1, -1}, {1, 0},  {1, 1},
                                                         {0, 1},  {-1, 1}, {-1, 0}, {-1, -1}};

// The travel rules' spell: dimension door.
inline constexpr int kSpellDimensionDoor = 8;
// Spell points a computer hero keeps back beyond a travel spell's cost.
inline constexpr int kSpellPointReserve = 20;

// Movement points: 59999 stands for unlimited in map searches.
inline constexpr int kUnlimitedMapCost = 59999;
// The computer player's limit for its routes.
inline constexpr int kComputerRouteLimit = 99999;

// The movement-cost rows by pathfinding level 0-3: terrains 0-9, then the
// dirt, gravel and cobblestone roads (rows 10-12).
inline constexpr int kMoveCostRows = 13;
extern const int16_t gTerrainMoveCost[kMoveCostRows][4];
// Flying and water walking by effect level 0-3.
extern const int16_t gTravelEffectCost[4];
// Single-precision table constant, worked in long double and truncated.
inline constexpr float kDiagonalFactor = 1.4142135f;

// Object kinds (0-191) whose entrance a hero visits but can neither pass
// through nor stay on, and kinds whose entrance may be entered from any
// side; every other entrance is entered only by a step whose y change is
// 0 or -1 and left only by one whose y change is 0 or +1.
bool IsBlockingObjectKind(int kind);
bool IsEnterableFromAnySide(int kind);
// The cell is the entrance of an object (itself, or under the hero or boat
// standing on it) that only a step from below may enter: a boat lying on
// open water is none.
bool IsOneSidedEntrance(const mapCell& cell);

// The cost of leaving the cell in the direction: nextRoad is the road of
// the cell entered; -1 in flyLevel, waterWalkLevel or nativeTerrain means
// none.
int GetTerrainMoveCost(const mapCell& cell, int direction, int movementLeft, int pathfindingLevel, int nextRoad,
                       int flyLevel, int waterWalkLevel, int nativeTerrain);
// GetTerrainMoveCost northward with the cell's own road and terrain: what
// hero movement and hero::HasMovementForStep ask.
int GetCellMoveCost(const mapCell& cell, int movementLeft, int pathfindingLevel, int flyLevel, int waterWalkLevel);
// The hero's step from the position in the direction, with its
// pathfinding level, its army's native terrain and its travel effects
// (none in a boat; 3 with artifact 72 or 90 worn).
int GetHeroStepCost(const hero& h, mapPoint position, int direction, int movementLeft);
// The hero's fly and water-walk levels as a step uses them: -1 in a boat
// or when not in force, 3 with the artifact worn.
int HeroFlyLevel(const hero& h);
int HeroWaterWalkLevel(const hero& h);

// A position field that names no cell: x 255, y 255, level 15.
inline mapPoint NoGuardPosition() { return mapPoint::Pack(255, 255, 15); }

// One search record per (cell, layer): layer 0 holds cells where the hero
// can end a move, layer 1 cells it only passes over (flying, jumping).
// Battle searches use the first 187 as hex records.
struct searchRecord {
  // stateFlags
  static constexpr uint8_t kReached = 1 << 0;
  static constexpr uint8_t kEntrance = 1 << 1;
  static constexpr uint8_t kInBoat = 1 << 2;
  static constexpr uint8_t kSpecialGround = 1 << 3;
  static constexpr uint8_t kFlying = 1 << 4;
  static constexpr uint8_t kWaterWalking = 1 << 5;
  static constexpr uint8_t kTownPortal = 1 << 6;
  static constexpr uint8_t kInJump = 1 << 7;
  // stepFlags
  static constexpr uint8_t kTownGate = 1 << 0;
  static constexpr uint8_t kStandable = 1 << 1;
  static constexpr uint8_t kPredecessorStandable = 1 << 2;

  mapPoint position;
  // The cell the route came from (for a jump, the anchor it began at).
  mapPoint predecessor;
  // The monster whose fight the route has already accounted for.
  mapPoint guardPosition;
  // The computer player's value of the route so far, and its cell value
  // carried along the part beyond today.
  int32_t value = 0;
  int32_t cellValue = 0;
  // Movement points spent from the start; the cost that orders the search
  // (with penalties for boats, travel effects and jumps); points left today
  // on arrival.
  int32_t movementUsed = 0;
  int32_t routeCost = 0;
  int32_t movementLeft = 0;
  uint8_t stateFlags = 0;
  uint8_t stepFlags = 0;
  // The direction 0-7 (hexes 0-5) of the step that led here.
  uint8_t direction = 0;
  // A battle search's count of hexes flown over.
  uint8_t passOver = 0;
  // Offsets from a jump's anchor.
  int16_t offsetX = 0;
  int16_t offsetY = 0;

  bool Has(uint8_t stateBit) const { return (stateFlags & stateBit) != 0; }
  bool HasStep(uint8_t stepBit) const { return (stepFlags & stepBit) != 0; }
  void Set(uint8_t stateBit, bool on) { stateFlags = on ? stateFlags | stateBit : stateFlags & ~stateBit; }
  void SetStep(uint8_t stepBit, bool on) { stepFlags = on ? stepFlags | stepBit : stepFlags & ~stepBit; }
  bool IsStandable() const { return HasStep(kStandable); }
};
// The search copies records whole, field by field right after; a record
// without padding is copied in whole words that later reads of single
// fields can take straight from the copy.
static_assert(sizeof(searchRecord) == 40);

// The computer player's jumps and penalties, in route-cost points.
inline constexpr int kTravelPenalty = 500;
inline constexpr int kRockPenalty = 100;
// A value at or below this refuses a cell or a step outright.
inline constexpr int32_t kRefusedValue = -500000000;

// What a map search's expansion of one record works with: the search's
// hero, rules, limit, pathfinding level and army's native terrain, and the
// record's points left today and guard (a guarded record leads only to the
// guard's cell).
struct mapExpansion {
  const hero& h;
  const routeStepRules& rules;
  const searchRecord& current;
  int maxCost;
  int pathfindingLevel;
  int nativeTerrain;
  int movementLeftToday;
  bool guarded;
  mapPoint guardMonsterPosition;
};

// A battle-hex search range farther than any route over the field (an
// approach that the stack's speed does not cut short).
inline constexpr int kApproachRange = 1000;

class pathFinder {
 public:
  pathFinder();
  ~pathFinder();
  pathFinder(const pathFinder&) = delete;
  pathFinder& operator=(const pathFinder&) = delete;

  // --- The map arrays and one search step ---

  // Frees the arrays, sets the bounds to the whole map and allocates the
  // records of every cell, layer and level, and the battle marks.
  void AllocateMapArrays();
  // The next search allocates again (a new map).
  void FreeMapArrays();
  // Empties the open list, route and reached cells, and zeroes the records
  // of layers 0..maxLayer of levels fromLevel..toLevel-1 inside the bounds.
  void ResetSearch(int maxLayer, int fromLevel, int toLevel);
  // Offers the candidate (prepared by the caller from the from record) as
  // reached from the from record by one step.
  void RelaxNeighbour(const searchRecord& from, const searchRecord& candidate, int direction, int stepCost, int maxCost,
                      int32_t value, mapPoint guardPosition, bool entranceFlag);
  // Offers the eight neighbours of the current record.
  void ExpandMapSearch(const mapExpansion& expansion);

  // --- The route search driver and route building ---

  // Searches from the hero at start (x, y, level) by the rules until the
  // destination's standable record is reached (a destination outside the
  // map never stops it) or the open list runs empty; continueSearch resumes
  // a search that stopped at its destination. Sets gRouteSearch.
  void SearchFromHero(hero& h, mapPoint start, mapPoint destination, int maxCost, bool inBoat,
                      const routeStepRules& rules, int movementLeft, bool continueSearch);
  // The route from the hero's stored destination back to its position,
  // destination end first, keeping only steps whose movementUsed is within
  // the limit; the number of entries (0: no route).
  int BuildRoute(const hero& h, int limit);
  // Whether the search continues from a record on an object's entrance;
  // may offer teleporter exits, gates and boats.
  bool CanSearchPastObject(hero& h, searchRecord& record, int maxCost, const routeStepRules& rules);
  void RelaxTeleporterExits(hero& h, const std::vector<mapPoint>& positions, int exitKind, int ownKey,
                            searchRecord& record, int maxCost, const routeStepRules& rules);
  void RelaxPairedExit(const searchRecord& record, const mapCell& cell, int maxCost);
  // Turns a record on a boat's entrance into a boat record; answers the
  // stored record.
  searchRecord& BoardBoatInSearch(const hero& h, searchRecord& record);
  void RelaxTownGates(const hero& h, int townIndex, const searchRecord& record, int maxCost,
                      const routeStepRules& rules);
  void RelaxTownPortalJumps(const hero& h, const searchRecord& record, int maxCost);

  // --- Battle-hex reach, on the field of the stack's battle (nothing
  // without one; game/pathfind/battle_field.h) ---

  // Searches from the stack's hex; a target hex 0-186 asks for a path to
  // it (or to attack the stack on it), any other for reach only; a
  // negative speed means the stack's own. True when a path was built into
  // the route, target end first.
  bool SearchCombatHexes(reachStack& stack, int ownSide, int targetHex, bool unlimited, int maxDistance,
                         int speed);
  // The reach and body marks of the hexes the stack can move to this turn
  // (its side's placement zone while unlimited), and for a shooter every
  // living enemy. ownSide -1 (a berserk stack) treats every stack as an
  // enemy.
  void MarkCombatReachable(reachStack& stack, int ownSide, int maxDistance, bool unlimited, int speed);
  // Every hex the stack can be teleported to, and every enemy of side's
  // foes next to one.
  void MarkCombatTargets(reachStack& stack, int side);
  // Turns needed to reach the hex after a search: (speed + distance - 1) /
  // speed, at least 1; kNeverReached for a stack that cannot move.
  int TurnsToReachHex(const reachStack& stack, int hex) const;
  static constexpr int kNeverReached = 0x7FFFFFFF;
  // The stop marks of hexes 94 and 95 cleared.
  void ResetCombatMarks();

  // The record of (x, y, level) in the layer; null outside the map or
  // before the arrays exist.
  searchRecord* RecordAt(int x, int y, int level, int layer);
  searchRecord* RecordAt(mapPoint position, int layer) {
    return RecordAt(position.x(), position.y(), position.level(), layer);
  }
  const std::vector<searchRecord*>& Route() const { return route; }
  const std::vector<searchRecord*>& ReachedCells() const { return reachedCells; }
  const uint8_t* CombatReach() const { return combatReach.data(); }
  // The record of a battlefield hex 0-186.
  searchRecord& HexRecord(int hex) { return records[hex]; }

  bool aiMode = false;
  int32_t todayMovement = 0;
  int32_t landMovement = 0;
  int32_t seaMovement = 0;
  bool canSummonBoat = false;
  bool canDimensionDoor = false;
  bool canFly = false;
  bool canWaterWalk = false;
  int32_t waterWalkLevel = -1;
  int32_t flyLevel = -1;
  bool limitReached = false;
  // Only cells inside [min, max) are searched.
  int32_t minX = 0;
  int32_t minY = 0;
  int32_t maxX = 0;
  int32_t maxY = 0;
  // The computer player's value of visiting each cell; null in ordinary
  // searches.
  const int32_t* cellValues = nullptr;

 private:
  static constexpr int kHexCount = 187;

  size_t recordIndex(int x, int y, int level, int layer) const;
  // A record's value as the search orders it.
  int64_t comparisonValue(const searchRecord& record) const {
    return int64_t{record.value} + (record.movementUsed > todayMovement ? record.cellValue : 0);
  }
  // RelaxNeighbour, inline for the map search's inner loop.
  inline void offer(const searchRecord& from, const searchRecord& candidate, int direction, int stepCost, int maxCost,
                    int32_t value, mapPoint guardPosition, bool entranceFlag);
  // The candidate starts a dimension-door jump at the spell's step cost.
  void startJump(const hero& h, searchRecord& candidate, int& cost) const;
  // The steps of ExpandMapSearch (path_finder.cpp): the record's own cell
  // (false: off the map), then for each direction the candidate and its
  // cost, what stands in its way, the jump or flight over a barrier, the
  // boat, flight or jump over water (false from any: no step that way),
  // and the offers of the step.
  struct expansionCell;
  struct expansionStep;
  bool prepareExpansion(expansionCell& c);
  int leavingCost(expansionCell& c, int direction, bool roadAhead) const;
  int effectCost(const expansionCell& c, const expansionStep& s, bool flying, bool waterWalking) const;
  int boatStepCost(const expansionCell& c, int direction) const;
  bool beginStep(expansionCell& c, int direction, expansionStep& s);
  bool classifyStep(const expansionCell& c, expansionStep& s);
  bool overcomeBarrier(const expansionCell& c, expansionStep& s);
  bool crossWater(const expansionCell& c, expansionStep& s);
  void offerBoarding(const expansionCell& c, const expansionStep& s, bool summonHere);
  void offerStep(const expansionCell& c, const expansionStep& s);
  // The day's movement spent on a landing or boarding: all that is left.
  int restOfDay(const searchRecord& current, int cost) const;
  // Battle steps.
  void RelaxCombatHex(int hex, int direction, int distance, int passOver, int maxDistance);
  void FindCombatStopHexes(reachField& battle, const reachStack& stack);
  bool FlagEnemyAtHex(reachField& battle, int hex, int distance, int ownSide, int target);
  void FlagTargetHex(reachField& battle, int hex, int distance);
  bool BuildCombatPath(const reachStack& stack, int startHex, int bestHex, int target);
  // Entering the hex takes the rest of the stack's turn.
  bool isStopHex(int hex) const;

  std::vector<searchRecord> records;
  size_t recordCount = 0;
  openQueue openList;
  std::vector<searchRecord*> route;
  std::vector<searchRecord*> reachedCells;
  std::vector<uint8_t> combatReach;
};

// A search with travel options plans to summon a boat: the hero can, and
// no boat lies next to it (that one is boarded).
bool AICanSummonBoat(const hero& h);

// The one path finder, created and deleted by start-up.
extern pathFinder* gPathFinder;
