// Coloured keys and their gates, and the object that shrouds the land
// around it from every team but the visitor's. A key is held per player:
// an ally's key opens nothing.
#include "game/adventure/adv_manager.h"
#include "game/adventure/objects/visit_handlers.h"
#include "game/adventure/reveal_message.h"
#include "game/adventure/visit_operations.h"
#include "game/adventure/visit_texts.h"
#include "game/net/net_globals.h"
#include "game/net/net_message.h"
#include "game/net/net_session.h"
#include "game/state/game.h"
#include "game/state/map_cell.h"
#include "game/state/turn_state.h"
#include "game/ui/requester.h"

namespace {

// Each key colour has one byte in the game's state with a bit per player, set by the key giver and
// tested by the gate. The shrouding object keeps no such record and works again on every visit. A
// current player outside the valid range makes all three visits do nothing, as the index is used
// as a bit position and sent to other machines.
enum : int {
  kTextPassGate = 17,
  kTextGateLocked = 18,
  kTextKeyGiven = 19,
  kTextKeyHeld = 20,
  kTextShrouded = 31,
};

constexpr int kKeyColours = 8;
constexpr int kShroudRadius = 20;

void tell(int text) { ShowRequester(AdventureEventText(text).c_str(), kRequesterOk); }

// The key byte of the cell's colour; null for a colour outside the table.
uint8_t* keyHolders(const mapCell* cell) {
  if (!cell || !gGame || cell->subtype < 0 || cell->subtype >= kKeyColours) return nullptr;
  return &gGame->subtypeVisitBits[cell->subtype];
}

bool currentPlayerKnown() { return gTurn.currentPlayerIndex >= 0 && gTurn.currentPlayerIndex < kPlayerCount; }

}  // namespace

void VisitKeyGiver(advManager&, hero&, mapCell* cell, mapPoint, bool human) {
  uint8_t* holders = keyHolders(cell);
  if (!holders || !currentPlayerKnown()) return;
  // Player 3 has bit 8, for example.
  const uint8_t bit = static_cast<uint8_t>(1u << gTurn.currentPlayerIndex);
  if (*holders & bit) {
    if (human) tell(kTextKeyHeld);
    return;
  }
  if (human) tell(kTextKeyGiven);
  *holders |= bit;
}

void VisitKeyGate(advManager& manager, hero&, mapCell* cell, mapPoint position, bool human) {
  uint8_t* holders = keyHolders(cell);
  if (!holders || !currentPlayerKnown()) return;
  // Only the player's own bit is tested, never the team's.
  if (!(*holders & (1u << gTurn.currentPlayerIndex))) {
    if (human) tell(kTextGateLocked);
    return;
  }
  if (human && !AskVisitQuestion(manager, AdventureEventText(kTextPassGate))) return;
  // The gate disappears for everybody, while the key bit stays set and opens further gates of that
  // colour.
  RemoveVisitedObject(manager, cell, position, 1);
}

void VisitRevealObject(advManager& manager, hero&, mapCell*, mapPoint position, bool human) {
  if (!gGame || !currentPlayerKnown()) return;
  if (human) tell(kTextShrouded);
  if (gNetGameActive) {
    // Carries the same place, player and radius as the local call below.
    netMessagePtr message =
        MakeRevealAreaMessage(kMessageRevealAreaToo, {position, gTurn.currentPlayerIndex, kShroudRadius});
    SendMessageToPlayer(*message, kColourEveryone, false);
  }
  gGame->HideAreaFromOtherTeams(position.x(), position.y(), position.level(), gTurn.currentPlayerIndex, kShroudRadius);
  // Has to follow the hiding, which would otherwise cover again what this reveals around owned
  // objects.
  gGame->RevealAroundOwnedObjects();
  manager.RedrawMapView(false);
  manager.PresentMapView();
}
