// The route search driver around the path finder's inner steps, the route
// built from its records, the extensions only some kinds of search use
// (teleporters, paired exits, boats, town gates, town portal), and the
// step rules that weigh guarded cells and visited objects.
#include "game/heroes/hero_record.h"
#include "game/heroes/spell_ids.h"
#include "game/pathfind/path_finder.h"
#include "game/pathfind/route_search.h"
#include "game/state/computer_player.h"
#include "game/state/game.h"
#include "game/state/map_data.h"
#include "game/state/object_kinds.h"
#include "game/state/turn_state.h"
#include "game/town/building_ids.h"
#include "game/town/town_record.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace {

constexpr int kObjectKeyTent = 9;
constexpr int kObjectOneWayEntrance = 43;
constexpr int kObjectOneWayExit = 44;
constexpr int kObjectTwoWayTeleport = 45;
constexpr int kObjectKind111 = 111;
// Alias of the garrison kind: CanSearchPastObject tests it to let a search that stops at objects
// still look at a garrison.
constexpr int kObjectAnySide = kObjectGarrison;
constexpr int kTownTypeWithGate = 3;
// Hop costs go into routeCost, which ranks routes, and not into the movement points a step uses.
constexpr int kTeleportHopCost = 100;
constexpr int kKind111HopCost = 16;
constexpr int kKind111ValueStep = 500;
// BuildRoute starts its falling cost check from this ceiling, so a destination whose routeCost is
// above it yields no route.
constexpr int32_t kRouteCostCeiling = 3200000;

// Clears a record's jump bits while it is expanded and puts them back
// when it leaves scope.
class jumpBits {
 public:
  explicit jumpBits(searchRecord& record)
      : record_(record),
        portal_(record.Has(searchRecord::kTownPortal)),
        gate_(record.HasStep(searchRecord::kTownGate)) {
    // Both bits must be saved before they are cleared here; the initializer list does that, since
    // it runs before the body.
    record_.Set(searchRecord::kTownPortal, false);
    record_.SetStep(searchRecord::kTownGate, false);
  }
  // Runs on every way out of the loop body, including a continue after an object refuses passage,
  // so a popped record cannot lose its bits.
  ~jumpBits() {
    record_.Set(searchRecord::kTownPortal, portal_);
    record_.SetStep(searchRecord::kTownGate, gate_);
  }
  jumpBits(const jumpBits&) = delete;
  jumpBits& operator=(const jumpBits&) = delete;

 private:
  // A reference, not a copy: the record must stay where it is in memory until this object is
  // destroyed.
  searchRecord& record_;
  bool portal_;
  bool gate_;
};

bool standsOnExpertGround(const hero& h) { return h.GetSpecialGroundKind() == kObjectExpertGround; }

// The hero can cast the spell now and keep its reserve of spell points.
bool canAffordSpell(const hero& h, int spell) {
  // Points exactly equal to the cost plus the reserve are enough. The ground the hero stands on is
  // passed along because it can change the cost.
  return h.castable[spell] && h.spellPoints >= h.GetSpellCost(spell, nullptr, standsOnExpertGround(h)) + kSpellPointReserve;
}

// The record's value plus a negative valuation, kept from overflowing.
void addValue(searchRecord& record, int32_t value) { record.value = SaturatingAdd(record.value, value); }

bool alliedWithHero(const hero& h, int owner) { return gGame->AreAllies(owner, h.owner); }

}  // namespace

// Shared by all searches: valid is set once a search has started on the records, complete only
// when its queue ran empty. A search that stops at its goal does not set complete.
routeSearchState gRouteSearch;

const routeStepRules kPersonRoute(routeKind::person);

int32_t routeStepRules::BoatPurchaseValue(const hero& h, mapPoint position) const {
  return ComputerPlayer().BoatPurchaseValue(&h, position);
}

// Works out the hero's travel options, seeds the queue with the start cell, then pops and expands
// records until the destination has a record or the queue is empty. With continueSearch the
// records, the queue and the complete flag are kept and no seed is added. The hero is lifted off
// the map meanwhile, so each way out after that point has to put it back.
void pathFinder::SearchFromHero(hero& h, mapPoint start, mapPoint destination, int maxCost, bool inBoat,
                                const routeStepRules& rules, int movementLeft, bool continueSearch) {
  const int pathfindingLevel = std::clamp<int>(h.skillLevel[0], 0, 3);
  // Remembered before the removal, so that a hero who was not on the map is not put there at the
  // end.
  const bool wasPlaced = h.placement.isPlaced != 0;
  todayMovement = movementLeft;
  // The hero's own cell shows what lies beneath it while the search runs.
  h.placement.RemoveFromMap();

  limitReached = aiMode = false;
  canSummonBoat = canDimensionDoor = canFly = canWaterWalk = false;
  landMovement = h.GetMaxMovementPoints(false);
  seaMovement = h.GetMaxMovementPoints(true);
  // The artifact counts as level 3; otherwise the effect already on the hero is used, where
  // anything below 0 means there is none.
  const int ownFly = h.IsWearingArtifact(kArtifactFlying) ? 3 : h.flyLevel;
  const int ownWaterWalk = h.IsWearingArtifact(kArtifactWaterWalking) ? 3 : h.waterWalkLevel;
  flyLevel = ownFly;
  waterWalkLevel = ownWaterWalk;
  // Taken from the hero's present levels, before castable spells are considered: a hero who could
  // only cast the spell starts on the ground, and one in a boat starts neither flying nor water
  // walking.
  const bool startFlying = flyLevel > -1 && !inBoat;
  const bool startWaterWalking = waterWalkLevel > -1 && !inBoat;

  if (rules.weighsSteps) {
    aiMode = true;
    if (rules.usesTravel) {
      const bool expert = standsOnExpertGround(h);
      canDimensionDoor = canAffordSpell(h, kSpellDimensionDoor);
      canSummonBoat = AICanSummonBoat(h);
      if (h.IsWearingArtifact(kArtifactFlying)) {
        canFly = true;
      } else if (canAffordSpell(h, kSpellFly)) {
        canFly = true;
        flyLevel = h.GetSpellLevel(kSpellFly, expert);
      }
      if (h.IsWearingArtifact(kArtifactWaterWalking)) {
        canWaterWalk = true;
      } else if (canAffordSpell(h, kSpellWaterWalk)) {
        canWaterWalk = true;
        waterWalkLevel = h.GetSpellLevel(kSpellWaterWalk, expert);
      }
      // An effect already on the hero caps the level of a fresh cast. With an own level of 1 and a
      // spell level of 3, flyLevel goes to 3 and back to 1; with an own level of -1 it stays 3.
      if (ownFly >= 0 && ownFly < flyLevel) flyLevel = ownFly;
      if (ownWaterWalk >= 0 && ownWaterWalk < waterWalkLevel) waterWalkLevel = ownWaterWalk;
    }
  }

  if (records.empty()) AllocateMapArrays();
  const int levels = gGame->map.LevelCount();
  if (!continueSearch) {
    gRouteSearch.complete = 0;
    // Castable spells count here as well as effects in force, because the search may start to use
    // them on the way.
    const bool transit = waterWalkLevel >= 0 || flyLevel >= 0 || canDimensionDoor || canFly || canWaterWalk;
    ResetSearch(transit ? 1 : 0, 0, levels);
  }
  gRouteSearch.valid = 1;

  if (!continueSearch) {
    // The start goes through RelaxNeighbour as its own neighbour, so it is stored by the same path
    // as other cells.
    searchRecord origin;
    origin.position = start;
    origin.Set(searchRecord::kInBoat, inBoat);
    origin.Set(searchRecord::kFlying, startFlying);
    origin.Set(searchRecord::kWaterWalking, startWaterWalking);
    origin.SetStep(searchRecord::kStandable, true);
    origin.movementLeft = movementLeft;
    RelaxNeighbour(origin, origin, 2, 0, maxCost, 0, NoGuardPosition(), false);
    // Gates and portal jumps leave from the stored record, not from the local origin, and only if
    // the start was really accepted, for instance within maxCost.
    if (searchRecord* stored = RecordAt(start, 0); stored && stored->Has(searchRecord::kReached)) {
      if (rules.gatesFromStart) {
        const int townIndex = gGame->FindTownAt(start.x(), start.y(), start.level());
        if (townIndex >= 0) RelaxTownGates(h, townIndex, *stored, maxCost, rules);
      }
      if (rules.usesTravel) RelaxTownPortalJumps(h, *stored, maxCost);
    }
  }

  const int nativeTerrain = h.army.GetCommonNativeTerrain();
  // A destination off the map gives no goal, and the search then runs until the queue is empty,
  // which is how a hero's whole reach is found. Only layer 0 is watched, so passing over the
  // destination without being able to stand there does not end the search.
  searchRecord* goal = gGame->map.IsInside(destination.x(), destination.y(), destination.level())
                           ? RecordAt(destination, 0)
                           : nullptr;
  const mapData& map = gGame->map;
  while (!openList.empty()) {
    const openEntry entry = openList.pop();
    searchRecord& record = records[entry.record];
    // An entry queued before its record improved: the better one is (or
    // was) in the queue too.
    if (entry.rank() != comparisonValue(record) || entry.cost() != record.routeCost) continue;
    // The town-portal and town-gate bits tell how this record was reached:
    // its neighbours must not inherit them, but the route built from the
    // records needs them, so they come back once the record is expanded.
    const jumpBits reachedBy(record);
    const int remaining = movementLeft - record.movementUsed;
    // This call does more than answer: it may queue teleporter exits and gates, charge a guard to
    // the record or put it in a boat. It therefore has to come before the boat and guard tests
    // below, which read the changed record.
    if (record.Has(searchRecord::kEntrance) && !CanSearchPastObject(h, record, maxCost, rules)) continue;

    const int x = record.position.x();
    const int y = record.position.y();
    const int level = record.position.level();
    bool guarded = false;
    mapPoint monster = NoGuardPosition();
    if (record.Has(searchRecord::kInBoat)) {
      // A boat record off the water is where the hero lands: the route
      // ends there.
      const mapCell* cell = map.CellAt(x, y, level);
      if (!cell || cell->terrain != kTerrainWater) continue;
    } else if (!record.Has(searchRecord::kFlying) && !record.Has(searchRecord::kInJump) && !rules.weighsSteps) {
      // Only walkers in searches that do not weigh steps are held up by a guard this way. The
      // start cell is exempt, so a hero already standing beside a monster can move off.
      guarded = (GetShroudBits(x, y, level) & kShroudGuarded) && !(record.position == start) &&
                FindAdjacentMonster(x, y, level, &monster, record.guardPosition);
    }
    ExpandMapSearch({h, rules, record, maxCost, pathfindingLevel, nativeTerrain, remaining, guarded, monster});
    // Tested after each expansion, so the search ends as soon as the goal has a record, without
    // waiting for that record to be popped.
    if (goal && goal->Has(searchRecord::kReached)) {
      if (wasPlaced) h.placement.PlaceOnMap(kObjectHero, h.id);
      return;
    }
  }
  gRouteSearch.complete = 1;
  if (wasPlaced) h.placement.PlaceOnMap(kObjectHero, h.id);
}

// Follows the predecessors from the hero's destination back to its place on the map, so the route
// is stored destination first. It holds pointers to the search records, not copies, and is only
// good while those records are. The result is the number of steps; 0 stands for a broken chain as
// well as for a hero already at its destination.
int pathFinder::BuildRoute(const hero& h, int limit) {
  route.clear();
  if (records.empty()) return 0;
  const mapPoint start = mapPoint::Pack(h.placement.x, h.placement.y, h.placement.level);
  mapPoint cell = mapPoint::Pack(h.destX, h.destY, h.destLevel);
  // The destination has to be a cell the hero can stand on, so the walk begins in layer 0; after
  // that each record names the layer of its predecessor.
  int layer = 0;
  int32_t best = kRouteCostCeiling;
  // However the records came to be, a chain longer than the records there
  // are loops, and has no end.
  size_t steps = 0;
  while (!(cell == start)) {
    searchRecord* record = RecordAt(cell, layer);
    if (!record || ++steps > recordCount) {
      route.clear();
      break;
    }
    // Going back towards the start the cost may stay level, as it does across a paired exit, but
    // never rise. A rise means the records do not form one consistent route.
    if (record->routeCost > best) {
      route.clear();
      break;
    }
    best = record->routeCost;
    // The slot must hold this very cell and have been reached; otherwise the chain leads into a
    // record that does not belong to the route.
    if (!(record->position == cell) || !record->Has(searchRecord::kReached)) {
      route.clear();
      break;
    }
    // Records past the limit are walked through but left out. With a limit of 500 and movementUsed
    // of 700, 500 and 300 going back, the route holds the last two.
    if (record->movementUsed <= limit) route.push_back(record);
    if (record->predecessor == cell) {
      route.clear();
      break;
    }
    cell = record->predecessor;
    layer = record->HasStep(searchRecord::kPredecessorStandable) ? 0 : 1;
  }
  return static_cast<int>(route.size());
}

// Tells whether the neighbours of an object's cell may be expanded. Teleporters and paired exits
// answer false even when followed: their exits have been queued here, and the route goes on from
// there rather than past the entrance. A followed, unguarded town does both, offering its gates
// and letting the route pass.
bool pathFinder::CanSearchPastObject(hero& h, searchRecord& record, int maxCost, const routeStepRules& rules) {
  const mapCell* cell = gGame->map.CellAt(record.position.x(), record.position.y(), record.position.level());
  if (!cell) return false;
  const int kind = cell->kind;
  if (rules.stopsAtObjects && kind != kObjectAnySide) return false;
  const bool followed = rules.followsObjects;
  const bool weighed = rules.weighsSteps;
  switch (kind) {
    case kObjectBoat:
      // A record already in a boat cannot board a second one, so another boat ends the route
      // there.
      if (weighed && !record.Has(searchRecord::kInBoat)) {
        BoardBoatInSearch(h, record);
        return true;
      }
      return false;
    case kObjectKeyTent:
      // The range test guards the array index; the tent is passed only when the current player's
      // bit is set for its subtype.
      return weighed && cell->subtype >= 0 && cell->subtype < 8 &&
             (gGame->subtypeVisitBits[cell->subtype] & gTurn.currentPlayerBit);
    case kObjectGarrison:
      // An allied garrison lets every kind of search through. Any other, or one whose index is out
      // of range, is passed only by searches that weigh steps, so a person's route ends there.
      if (cell->value < gGame->garrisons.size() && alliedWithHero(h, gGame->garrisons[cell->value].owner)) return true;
      return weighed;
    case kObjectMonster:
      return weighed;
    case kObjectHero:
      // An allied hero blocks the way even for searches that follow objects.
      if (IsValidHeroId(static_cast<int>(cell->value)) && alliedWithHero(h, gGame->heroes[cell->value].owner)) {
        return false;
      }
      return followed;
    case kObjectOneWayEntrance:
      // The entrance and its exits are different kinds, so there is no key of its own to leave
      // out, hence the -1.
      if (followed && cell->subtype >= 0 && cell->subtype < 3) {
        RelaxTeleporterExits(h, gGame->oneWayTeleportExits[cell->subtype], kObjectOneWayExit, -1, record, maxCost,
                             rules);
      }
      return false;
    case kObjectTwoWayTeleport:
      if (followed && cell->subtype >= 0 && cell->subtype < 3) {
        // Entrance and exits are the same kind here, so the object's own index is passed to keep
        // it from being an exit to itself.
        RelaxTeleporterExits(h, gGame->twoWayTeleports[cell->subtype], kObjectTwoWayTeleport, cell->objectIndex,
                             record, maxCost, rules);
      }
      return false;
    case kObjectTown:
      // The guard test comes first because it may add the fight's cost to the record, and the gate
      // candidates are copied from that record.
      if (followed && !rules.IsStepGuarded(h, record)) {
        const int townIndex = gGame->FindTownAt(record.position.x(), record.position.y(), record.position.level());
        if (townIndex >= 0) RelaxTownGates(h, townIndex, record, maxCost, rules);
        return true;
      }
      return false;
    case kObjectPairedExit:
      if (followed && !rules.IsStepGuarded(h, record)) RelaxPairedExit(record, *cell, maxCost);
      return false;
    case kObjectKind111:
      if (followed) {
        RelaxTeleporterExits(h, gGame->kind111Objects, kObjectKind111, cell->objectIndex, record, maxCost, rules);
      }
      return false;
    default:
      return !IsBlockingObjectKind(kind);
  }
}

// Offers the exits in two passes. When steps are weighed, the first finds the worst guard at any
// exit, and one refused fight closes the teleporter altogether. The second charges that worst
// value to every exit: with guards at -300 and -800 and a record at -100, each teleporter exit is
// offered at -900, guarded or not.
void pathFinder::RelaxTeleporterExits(hero& h, const std::vector<mapPoint>& positions, int exitKind, int ownKey,
                                      searchRecord& record, int maxCost, const routeStepRules& rules) {
  if (rules.IsStepGuarded(h, record)) return;
  const mapData& map = gGame->map;
  auto isExit = [&](const mapCell& cell) {
    // Looks at the object beneath a hero, so an exit with a hero standing on it still counts as an
    // exit.
    return cell.IsEntranceUnderHero() && cell.GetVisitingObjectType() == exitKind && cell.objectIndex != ownKey;
  };
  auto guardOf = [&](mapPoint position, mapPoint* monster) {
    return FindAdjacentMonster(position.x(), position.y(), position.level(), monster, record.guardPosition);
  };
  int32_t worst = 0;
  if (rules.weighsSteps) {
    for (const mapPoint position : positions) {
      const mapCell* cell = map.CellAt(position.x(), position.y(), position.level());
      mapPoint monster;
      if (!cell || !isExit(*cell) || !guardOf(position, &monster)) continue;
      const int32_t value = rules.ObjectValue(h, monster);
      if (value < kRefusedValue + 1) return;
      worst = std::min(worst, value);
    }
  }
  // Every exit costs the same, by the size of the group: four positions give 3 hops, adding 300 to
  // routeCost for a teleporter.
  const int32_t hops = static_cast<int32_t>(positions.size()) - 1;
  for (const mapPoint position : positions) {
    const mapCell* cell = map.CellAt(position.x(), position.y(), position.level());
    if (!cell) continue;
    const bool heroThere = cell->kind == kObjectHero;
    // An exit held by an allied hero is skipped; one held by another hero is still offered, with
    // heroThere passed on.
    if (heroThere && IsValidHeroId(static_cast<int>(cell->value)) &&
        alliedWithHero(h, gGame->heroes[cell->value].owner)) {
      continue;
    }
    if (!isExit(*cell)) continue;
    // Copying the record keeps its movement figures, and the step cost passed below is 0, so the
    // jump uses no movement points.
    searchRecord candidate = record;
    candidate.position = position;
    mapPoint guard = record.guardPosition;
    if (rules.weighsSteps) {
      mapPoint monster;
      if (guardOf(position, &monster)) guard = monster;
    }
    if (exitKind == kObjectKind111) {
      worst = SaturatingAdd(worst, -kKind111ValueStep);
      candidate.routeCost = record.routeCost + hops * kKind111HopCost;
    } else {
      candidate.routeCost = record.routeCost + hops * kTeleportHopCost;
    }
    RelaxNeighbour(record, candidate, record.direction, 0, maxCost, SaturatingAdd(worst, record.value), guard,
                   heroThere);
  }
}

void pathFinder::RelaxPairedExit(const searchRecord& record, const mapCell& cell, int maxCost) {
  const mapPoint exit = gGame->FindPairedExit(cell);
  // An x of 255 is the mark for no exit found.
  if (exit.x() == 255) return;
  const mapCell* exitCell = gGame->map.CellAt(exit.x(), exit.y(), exit.level());
  if (!exitCell) return;
  searchRecord candidate = record;
  candidate.position = exit;
  // The pair costs nothing: routeCost, value and guard position are handed on unchanged.
  RelaxNeighbour(record, candidate, record.direction, 0, maxCost, record.value, record.guardPosition,
                 exitCell->kind == kObjectHero);
}

// Puts the record in a boat. In the computer's searches boarding uses up the rest of the day: with
// 400 points used and 1100 left, movementUsed becomes 1500 and movementLeft a full day at sea. The
// remaining points must be added before they are overwritten.
searchRecord& pathFinder::BoardBoatInSearch(const hero& h, searchRecord& record) {
  (void)h;
  if (aiMode && !record.Has(searchRecord::kInBoat)) {
    record.movementUsed += record.movementLeft;
    record.movementLeft = seaMovement;
    record.Set(searchRecord::kFlying, false);
    record.Set(searchRecord::kWaterWalking, false);
  }
  record.Set(searchRecord::kInBoat, true);
  // The record passed in may be a copy, so the boat bit is also set on the stored one for its
  // layer.
  searchRecord* stored = RecordAt(record.position, record.IsStandable() ? 0 : 1);
  if (!stored) return record;
  stored->Set(searchRecord::kInBoat, true);
  return *stored;
}

// Offers a jump from one gate town to the other gate towns of the same owner. The source town may
// belong to an ally, but missing gates are paid for by the hero's owner. Without travel options
// nothing can be built, so both ends need their gate already.
void pathFinder::RelaxTownGates(const hero& h, int townIndex, const searchRecord& record, int maxCost,
                                const routeStepRules& rules) {
  if (townIndex < 0 || static_cast<size_t>(townIndex) >= gGame->towns.size()) return;
  const town& source = gGame->towns[townIndex];
  if (!alliedWithHero(h, source.owner) || source.type != kTownTypeWithGate) return;
  // Both owners index the players array below, so an unowned or out-of-range one has to be turned
  // away first.
  if (h.owner < 0 || h.owner >= kPlayerCount || source.owner < 0 || source.owner >= kPlayerCount) return;
  const resourceAmounts& cost = source.GetBuildingCost(kBuildingSpecial3);
  const player& payer = gGame->players[h.owner];
  int affordable = 0;
  if (rules.usesTravel) {
    // At most two gates are ever needed, one at each end. The scarcest resource decides: 7 of
    // something that costs 5 allows one gate, so if the source needs it, only destinations that
    // already have theirs remain.
    affordable = 2;
    for (size_t r = 0; r < cost.size() && affordable > 0; ++r) {
      if (cost[r] > 0) affordable = std::min(affordable, payer.resources[r] / cost[r]);
    }
  }
  auto priceOf = [&] { return payer.ValueOfResources(cost); };
  int32_t sourceValue = 0;
  if (!source.IsBuilt(kBuildingSpecial3)) {
    if (!source.CanBuild(kBuildingSpecial3) || affordable <= 0) return;
    sourceValue = -priceOf();
    --affordable;
  }
  const player& owner = gGame->players[source.owner];
  for (int i = 0; i < owner.townCount && i < kMaxPlayerTowns; ++i) {
    const int other = owner.towns[i];
    if (other == townIndex || static_cast<size_t>(other) >= gGame->towns.size()) continue;
    const town& destination = gGame->towns[other];
    // The jump lands on the town's own cell, so a town with a visiting hero is left out.
    if (destination.type != kTownTypeWithGate || destination.visitingHero != -1) continue;
    searchRecord candidate = record;
    candidate.position = mapPoint::Pack(destination.x, destination.y, destination.level);
    candidate.SetStep(searchRecord::kTownGate, true);
    if (!destination.IsBuilt(kBuildingSpecial3)) {
      if (!destination.CanBuild(kBuildingSpecial3) || affordable <= 0) continue;
      candidate.value = SaturatingAdd(candidate.value, -priceOf());
    }
    // The candidate already carries the record's value and any gate built at the far end; the
    // source's gate is added here. From a record at -200 with both gates unbuilt at 1000 each, the
    // jump is valued at -2200.
    RelaxNeighbour(record, candidate, 0, 0, maxCost, SaturatingAdd(sourceValue, candidate.value),
                   candidate.guardPosition, false);
  }
}

// Queues the towns the spell could reach from this record. Below level 2 that is only the nearest
// of the owner's towns on the same map level; from level 2 it is every one without a visiting
// hero, on either level.
void pathFinder::RelaxTownPortalJumps(const hero& h, const searchRecord& record, int maxCost) {
  if (!canAffordSpell(h, kSpellTownPortal) || record.Has(searchRecord::kInBoat)) return;
  if (h.owner < 0 || h.owner >= kPlayerCount) return;
  const player& owner = gGame->players[h.owner];
  const int spellLevel = h.GetSpellLevel(kSpellTownPortal, standsOnExpertGround(h));
  std::vector<int> targets;
  if (spellLevel < 2) {
    int nearest = -1;
    long best = std::numeric_limits<long>::max();
    for (int i = 0; i < owner.townCount && i < kMaxPlayerTowns; ++i) {
      const int index = owner.towns[i];
      if (static_cast<size_t>(index) >= gGame->towns.size()) continue;
      const town& t = gGame->towns[index];
      if (t.level != record.position.level()) continue;
      const long dx = t.x - record.position.x();
      const long dy = t.y - record.position.y();
      // Squared distances order the towns as real ones would, and a tie keeps the town listed
      // first.
      if (dx * dx + dy * dy < best) {
        best = dx * dx + dy * dy;
        nearest = index;
      }
    }
    // Occupancy is tested after the nearest town is chosen: if a hero is visiting it, there is no
    // jump at all, not one to the next nearest.
    if (nearest >= 0 && gGame->towns[nearest].visitingHero == -1) targets.push_back(nearest);
  } else {
    for (int i = 0; i < owner.townCount && i < kMaxPlayerTowns; ++i) {
      const int index = owner.towns[i];
      if (static_cast<size_t>(index) < gGame->towns.size() && gGame->towns[index].visitingHero == -1) {
        targets.push_back(index);
      }
    }
  }
  const int stepCost = spellLevel == 3 ? 200 : 300;
  for (const int index : targets) {
    const town& t = gGame->towns[index];
    searchRecord candidate = record;
    candidate.position = mapPoint::Pack(t.x, t.y, t.level);
    candidate.Set(searchRecord::kTownPortal, true);
    const int dx = std::abs(t.x - record.position.x());
    const int dy = std::abs(t.y - record.position.y());
    const int dlevel = std::abs(t.level - record.position.level());
    // Ranks the jump by distance: 10 across and 6 down adds 16 * 50 + 200 = 1000. On a 72 by 72
    // map a change of level adds 72 to the distance, making it 4600. The movement points come from
    // stepCost instead.
    candidate.routeCost += (dx + dy + (dlevel * (gMapWidth + gMapHeight)) / 2) * 50 + 200;
    RelaxNeighbour(record, candidate, 0, stepCost, maxCost, 0, record.guardPosition, false);
  }
}

bool AICanSummonBoat(const hero& h) {
  if (!h.CanSummonBoat()) return false;
  // A boat already lying next to the hero is boarded, not summoned.
  for (const directionOffset step : gDirectionOffsets) {
    // Looks around the hero's place on the map, not around a search record. Cells beyond the map's
    // edge come back null and are skipped.
    const mapCell* cell = gGame->map.CellAt(h.placement.x + step.dx, h.placement.y + step.dy, h.placement.level);
    if (cell && cell->kind == kObjectBoat && cell->HasFlag(kCellEntrance)) return false;
  }
  return true;
}

// May change the record even when it answers false: an accepted fight of -250 takes a value of
// -100 to -350. A value of zero or more is not credited and leaves the guard position as it was.
bool routeStepRules::IsStepGuarded(const hero& h, searchRecord& record) const {
  const int x = record.position.x();
  const int y = record.position.y();
  const int level = record.position.level();
  mapPoint monster;
  if (!(GetShroudBits(x, y, level) & kShroudGuarded) ||
      !FindAdjacentMonster(x, y, level, &monster, record.guardPosition)) {
    return false;
  }
  // Must come before the valuation: a search that sees the whole map is stopped by any guard,
  // whatever its fight is worth.
  if (seesWholeMap) return true;
  const int32_t value = ObjectValue(h, monster);
  if (value < kRefusedValue + 1) return true;
  if (value < 0) {
    addValue(record, value);
    record.guardPosition = monster;
  }
  return false;
}

bool routeStepRules::AcceptStep(const hero& h, searchRecord& record) const {
  // The object at the guard position has already been charged to this record, so it is accepted
  // without being charged again.
  if (record.position == record.guardPosition) return true;
  const int32_t value = ObjectValue(h, record.position);
  if (value < kRefusedValue + 1) return false;
  if (value < 0) {
    addValue(record, value);
    record.guardPosition = record.position;
  }
  return true;
}
