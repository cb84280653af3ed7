// Boats, shipyards and landing objects: boarding a boat, stepping ashore at
// a landing object, and a shipyard that passes to its visitor and sells a
// boat onto its launch cell.
#include "game/adventure/adv_manager.h"
#include "game/adventure/objects/visit_handlers.h"
#include "game/heroes/hero_record.h"
#include "game/resources/general_text_ids.h"
#include "game/resources/text_tables.h"
#include "game/shell/format.h"
#include "game/state/game.h"
#include "game/state/map_cell.h"
#include "game/state/owned_objects.h"
#include "game/state/player.h"
#include "game/state/resource_kinds.h"
#include "game/state/turn_state.h"
#include "game/town/screens/ship_window.h"
#include "game/ui/requester.h"

#include <algorithm>
#include <cstdio>

namespace {

// Moves a hero between land and boat and lets a player buy a boat at a shipyard. Boarding and
// landing both switch the hero's in-boat flag, end his movement unless he has the unlimited flag,
// and update what the adventure manager draws as the moving object. The shipyard keeps its owner
// and launch cell packed in the cell's value; it changes hands first and then, for a human, runs
// through a chain of refusals before the sale. Gold and wood are taken only once the boat exists.
constexpr int kTextNoLaunchCell = 135;
constexpr int kTextBoatTooDear = 330;
constexpr int kBoatGold = 1000;
constexpr int kBoatWood = 10;
// Column value in the shipyard's cell that stands for no launch cell.
constexpr int kNoColumn = 255;
constexpr int kShipyardBuild = 30722;

}  // namespace

// Takes the boat off the map and ties it to the hero through his id, the aboard mark and the
// owner. The hero's flying and water-walking levels are reset to -1. An index outside the boat
// list is logged and changes nothing.
void VisitBoat(advManager& manager, hero& visitor, mapCell* cell) {
  if (!cell || !gGame) return;
  if (cell->value >= gGame->boats.size()) {
    std::fprintf(stderr, "boat: index %u is not in the boat list\n", cell->value);
    return;
  }
  boat& ship = gGame->boats[cell->value];
  ship.placement.RemoveFromMap();
  visitor.flags |= kHeroInBoat;
  visitor.flyLevel = -1;
  visitor.waterWalkLevel = -1;
  if (!(visitor.flags & kHeroUnlimitedMovement)) visitor.movementLeft = 0;
  ship.hero = visitor.id;
  ship.aboard = 1;
  ship.owner = static_cast<uint8_t>(visitor.owner);
  // The game state above changes for any visitor, but the sprite and the redraw concern only a
  // human playing on this machine. The boat's facing is taken over so that the drawn boat does not
  // turn on boarding.
  if (visitor.owner >= 0 && gGame->IsLocalHumanPlayer(visitor.owner)) {
    manager.movingObjectType = kMovingBoat;
    manager.heroFacing = ship.facing;
    manager.heroSpriteGroup = ship.GetFacingSpriteGroup();
    manager.drawHeroSeparately = 1;
    manager.RedrawMapView(true);
    manager.PresentMapView();
  }
}

void VisitLandingObject(advManager& manager, hero& visitor, mapCell*, mapPoint, bool) {
  // A hero on foot passes with no effect; only one in a boat loses his movement here.
  if (!(visitor.flags & kHeroInBoat)) return;
  visitor.flags &= ~kHeroInBoat;
  if (!(visitor.flags & kHeroUnlimitedMovement)) visitor.movementLeft = 0;
  // The direction shown while sailing is stored in the hero before his sprite group is asked for,
  // so the group is chosen from the current facing.
  visitor.facing = static_cast<uint8_t>(manager.heroFacing);
  manager.movingObjectType = kMovingHero;
  manager.heroSpriteGroup = visitor.GetFacingSpriteGroup();
  manager.drawHeroSeparately = 1;
  manager.FadeObjectAway(0);
  manager.CheckAdjacentMonsters(nullptr);
}

void VisitShipyard(advManager& manager, hero&, mapCell* cell, mapPoint position, bool) {
  if (!cell || !gGame) return;
  manager.ReselectCurrent(false, false, true);
  // The value packs the owner in bits 0-7, the launch column in 8-15 and the row in 16-23. For
  // 0x00140AFF the owner byte 0xFF becomes -1 through the signed cast, meaning unowned, with
  // column 10 and row 20.
  const int owner = static_cast<int8_t>(cell->value & 0xFF);
  // A yard held by an ally of the current player keeps its owner. This runs before the human test,
  // so computer players take over yards too, though they buy nothing here.
  if (owner < 0 || !gGame->AreAllies(owner, gTurn.currentPlayerIndex)) {
    gGame->SetShipyardOwner(position, gTurn.currentPlayerIndex);
  }
  if (!gTurn.currentPlayer || !gTurn.currentPlayer->IsHuman()) return;
  const int column = static_cast<int>((cell->value >> 8) & 0xFF);
  const int row = static_cast<int>((cell->value >> 16) & 0xFF);
  // Column and row are checked against the map size before CellAt is called, and the marker 255
  // counts as no cell on a map of any size. The launch cell is on the shipyard's own level.
  mapCell* launch = column == kNoColumn || column >= gGame->map.size || row >= gGame->map.size
                        ? nullptr
                        : gGame->map.CellAt(column, row, position.level());
  if (!launch) {
    const hero* current = gGame->GetCurrentHero();
    const std::string text =
        FormatString(GeneralTextOrEmpty(kTextNoLaunchCell).c_str(), current ? current->name : "");
    ShowRequester(text.c_str(), kRequesterOk);
    return;
  }
  const bool boatOrHero = launch->kind == kObjectBoat || launch->kind == kObjectHero;
  if (boatOrHero || (launch->kind != kObjectNone && gGame->CountBoats() >= kMaxBoats)) {
    ShowRequester(GeneralTextOrEmpty(kTextLaunchBlocked).c_str(), kRequesterOk, 208, 40);
    return;
  }
  int32_t* held = gTurn.currentPlayer->resources;
  if (held[kResourceGold] < kBoatGold || held[kResourceWood] < kBoatWood) {
    ShowRequester(GeneralTextOrEmpty(kTextBoatTooDear).c_str(), kRequesterOk);
    return;
  }
  // Any other answer from the window leaves without buying.
  if (ShowShipyardWindow(0) != kShipyardBuild) return;
  // A negative result means no boat was made, so the function returns before the price is taken.
  // With exactly 1000 gold and 10 wood, a successful purchase leaves both at 0.
  if (gGame->CreateBoat(column, row, position.level(), gTurn.currentPlayerIndex, false, kBoughtBoatKind) < 0) return;
  held[kResourceGold] = std::max(held[kResourceGold] - kBoatGold, 0);
  held[kResourceWood] = std::max(held[kResourceWood] - kBoatWood, 0);
}
