// Boats for computer heroes: the cost the path finder weighs and the
// purchase at the water's edge.
#include "game/ai/ai_boats.h"

#include "game/ai/ai_game_state.h"
#include "game/ai/ai_towns.h"
#include "game/state/resource_kinds.h"

#include <array>

// Gives the first match in the order the towns are visited; the walk cannot stop early, so the
// found test protects that match. A boatX of 255 never matches.
town* AIFindTownWithBoatSpot(const player& p, int x, int y, int level) {
  town* found = nullptr;
  AIForEachTownOf(p, [&](town& t) {
    if (!found && t.boatX != 255 && t.boatX == x && t.boatY == y && t.level == level) found = &t;
  });
  return found;
}

// The low byte is x and the next one y, so a value ending in 0x0C22 means the cell (34, 12). The
// boat lies on the yard's own level.
bool AIOwnsShipyardAt(const player& p, int x, int y, int level) {
  for (const mapPoint& yard : p.shipyards) {
    if (yard.level() != level) continue;
    const mapCell* cell = gGame->map.CellAt(yard.x(), yard.y(), yard.level());
    if (!cell) continue;
    // The shipyard's data bytes hold its boat cell.
    const int boatX = static_cast<int>(cell->value & 0xFF), boatY = static_cast<int>((cell->value >> 8) & 0xFF);
    if (boatX == x && boatY == y) return true;
  }
  return false;
}

// The result is a cost, so it is negated. A town's spot is tried before the shipyards, and a town
// without a shipyard adds that building's price.
int32_t AIGetBoatPurchaseValue(const hero& h, mapPoint position) {
  if (!IsPlayerIndex(h.owner)) return kAINoBoatValue;
  const player& p = gGame->players[h.owner];
  std::array<int32_t, kResourceCount> cost{};
  const int x = position.x(), y = position.y(), level = position.level();
  if (const town* t = AIFindTownWithBoatSpot(p, x, y, level)) {
    if (!t->IsBuilt(kBuildingShipyard)) t->CopyBuildingCost(kBuildingShipyard, cost.data());
  } else if (!AIOwnsShipyardAt(p, x, y, level)) {
    return kAINoBoatValue;
  }
  cost[0] += kAIBoatWood;
  cost[kResourceGold] += kAIBoatGold;
  return -p.ValueOfResources(cost);
}

aiBoatPurchase AIBuyBoatAt(hero& h, int x, int y, int level) {
  if (!IsPlayerIndex(h.owner)) return aiBoatPurchase::kNoSpot;
  player& p = gGame->players[h.owner];
  if (p.IsHuman() && !gTurn.soloPlay) return aiBoatPurchase::kNoSpot;
  if (town* t = AIFindTownWithBoatSpot(p, x, y, level)) {
    // The shipyard is bought first, so the money check below sees what is left after it.
    if (!t->IsBuilt(kBuildingShipyard) && !t->BuyBuilding(kBuildingShipyard)) return aiBoatPurchase::kShipyardFailed;
  } else if (!AIOwnsShipyardAt(p, x, y, level)) {
    return aiBoatPurchase::kNoSpot;
  }
  if (p.resources[0] < kAIBoatWood || p.resources[kResourceGold] < kAIBoatGold) return aiBoatPurchase::kNoMoney;
  // The boat is paid for only once it exists, so a failed creation takes no boat price.
  if (gGame->CreateBoat(x, y, level, h.owner, false, 1) == -1) return aiBoatPurchase::kCreationFailed;
  p.resources[kResourceGold] -= kAIBoatGold;
  p.resources[0] -= kAIBoatWood;
  return aiBoatPurchase::kBoatMade;
}
