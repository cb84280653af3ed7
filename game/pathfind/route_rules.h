// What varies between route searches: which objects a search follows,
// whether it looks past the searching player's shroud, and how it weighs
// guarded cells, visited objects and bought boats. A person's search
// (kPersonRoute) weighs nothing; the computer player's searches use its
// own rules (game/ai/computer_routes.h), which put its valuations in.
#pragma once

#include "game/state/map_point.h"

#include <cstdint>

struct hero;
struct searchRecord;

// The kinds of route search.
enum class routeKind : uint8_t {
  // The person's route on the adventure map: an object's entrance ends it
  // (a garrison aside), unexplored cells are not entered.
  person,
  // The computer's reach of a hero: as a person's, but the route goes on
  // past the objects it may pass through.
  reach,
  // An enemy hero's reach: the whole map, teleporters, towns and gates
  // followed; a guarded cell is not entered.
  enemyReach,
  // The computer's own route with its travel options (boats summoned,
  // spells, town portal), weighing every guard and visit.
  travel,
  // The computer's own route weighing every guard and visit, without
  // travel options and without following teleporters or towns.
  weighed,
};

class routeStepRules {
 public:
  explicit routeStepRules(routeKind kind)
      : kind(kind),
        stopsAtObjects(kind == routeKind::person),
        followsObjects(kind == routeKind::enemyReach || kind == routeKind::travel),
        seesWholeMap(kind == routeKind::enemyReach),
        weighsSteps(kind == routeKind::travel || kind == routeKind::weighed),
        usesTravel(kind == routeKind::travel),
        gatesFromStart(kind != routeKind::person && kind != routeKind::reach) {}
  virtual ~routeStepRules() = default;
  routeStepRules(const routeStepRules&) = delete;
  routeStepRules& operator=(const routeStepRules&) = delete;

  const routeKind kind;
  // An object's entrance ends the route (a garrison's aside).
  const bool stopsAtObjects;
  // Teleporters, paired exits, heroes and towns (with their gates) lead on.
  const bool followsObjects;
  // Cells the player has not explored are entered; a cell with a
  // teleport blocker's entrance is not, and a guarded cell ends the search
  // there.
  const bool seesWholeMap;
  // Guards, visited heroes and garrisons are weighed into the records
  // (ObjectValue); boats are boarded and left, and the day's points spent
  // on it, the computer's way.
  const bool weighsSteps;
  // The hero's travel options count: summoning a boat, dimension door,
  // flying, water walking, town portal, building a town gate.
  const bool usesTravel;
  // The town gates of the town the search starts in are offered.
  const bool gatesFromStart;

  // The value for the hero of visiting the object at the position (a
  // monster: of its fight); costs are negative, kRefusedValue or below
  // refuses. Here nothing is worth anything.
  virtual int32_t ObjectValue(const hero& h, mapPoint position) const {
    (void)h, (void)position;
    return 0;
  }
  // The value of buying a boat to board at the position. Here the
  // computer player's price, which orders a person's routes too.
  virtual int32_t BoatPurchaseValue(const hero& h, mapPoint position) const;

  // A step onto a guarded cell: refused outright when the search sees the
  // whole map or the guard's fight is refused; otherwise the fight's cost
  // is added to the record and the monster becomes its guard position.
  bool IsStepGuarded(const hero& h, searchRecord& record) const;
  // A step onto an object's entrance (or a monster's cell) whose value is
  // accepted into the record (the object becoming its guard position), or
  // refused.
  bool AcceptStep(const hero& h, searchRecord& record) const;
};

// The rules of a person's route.
extern const routeStepRules kPersonRoute;
