// The objects that tell or show the visitor something in place: messages
// and signs, the bottle (taken away once read), the obelisks that uncover
// the puzzle, the lookouts that lift the shroud around them, the terrain
// reveal sold for gold and the object that shows where every message
// object stands.
#include "game/adventure/adv_manager.h"
#include "game/adventure/objects/visit_handlers.h"
#include "game/adventure/reveal_message.h"
#include "game/adventure/visit_operations.h"
#include "game/adventure/visit_texts.h"
#include "game/net/net_globals.h"
#include "game/net/net_messenger.h"
#include "game/net/net_msg_handler.h"
#include "game/net/net_session.h"
#include "game/shell/timing.h"
#include "game/state/game.h"
#include "game/state/map_cell.h"
#include "game/state/player.h"
#include "game/state/turn_state.h"
#include "game/ui/requester.h"
#include "game/ui/window_manager.h"

#include <cstdio>

namespace {

// Each visit checks the current player and the record its cell names, shows its text, then changes
// the map or the visit bits. Obelisks and bought terrain remember visitors as one bit per player,
// but an obelisk marks the whole team and a purchase only the buyer. Text and redrawing are mostly
// for humans, while reveals and obelisk visits also work for the computer. A cell naming a record
// that does not exist is reported to standard error and left alone.
enum : int {
  kTextRevealBought = 24,
  kTextRevealOfferFirst = 25,  // 25-27 by subtype
  kTextRevealTooPoor = 28,
  kTextMessagesShown = 61,
  kTextObeliskFirst = 96,
  kTextObeliskAgain = 97,
};

constexpr int kRevealPrice = 1000;
constexpr int kRevealSubtypes = 3;
constexpr int kLookoutRadius = 20;
constexpr int kMessageObjectType = 27;
constexpr int kMessageObjectRadius = 10;
constexpr int kMessageObjectWaitMs = 2000;
// The view's top-left cell when it shows a message object near its centre.
constexpr int kViewOffsetX = 9;
constexpr int kViewOffsetY = 8;
// Marks a cell with no text record; VisitSign passes over it silently, while other values out of
// range are reported.
constexpr uint32_t kNoSign = 0xFFFFFFFFu;

void tell(const std::string& text) { ShowRequester(text.c_str(), kRequesterOk); }
void tell(int text) { tell(AdventureEventText(text)); }

// Must hold before the two bit helpers below are called, since they shift by the player index or
// look up a team with it.
bool currentPlayerKnown() { return gGame && gTurn.currentPlayerIndex >= 0 && gTurn.currentPlayerIndex < kPlayerCount; }
uint8_t currentPlayerBit() { return static_cast<uint8_t>(1u << gTurn.currentPlayerIndex); }

// Every player on the current player's team.
uint8_t currentTeamBits() {
  // The current player is included. If players 0 and 2 form the team, the result is 1 + 4 = 5.
  uint8_t bits = 0;
  for (int p = 0; p < kPlayerCount; ++p) {
    if (gGame->header.teams[p] == gGame->header.teams[gTurn.currentPlayerIndex]) bits |= static_cast<uint8_t>(1u << p);
  }
  return bits;
}

void redrawView(advManager& manager) {
  manager.RedrawMapView(false);
  manager.PresentMapView();
}

// A network game's messages held back while the visit began are handled
// again from here on, as the reveal walks the map for a while.
void releaseHeldMessages() {
  if (!gNetGameActive || !gNetMessenger) return;
  // Only the machine whose own player is moving lets its messages go.
  if (gTurn.currentPlayerIndex != gGame->GetLocalPlayerIndex()) return;
  if (CNetMsgHandler* handler = gNetMessenger->GetHandler()) handler->SetHold(false);
}

void visitObelisk(advManager& manager, hero& visitor, mapCell* cell, mapPoint position, bool human) {
  if (!cell || !currentPlayerKnown()) return;
  if (cell->value >= static_cast<uint32_t>(kMaxObelisks)) {
    std::fprintf(stderr, "The obelisk at %d,%d,%d names record %u, which does not exist.\n", position.x(),
                 position.y(), position.level(), cell->value);
    return;
  }
  uint8_t& visits = gGame->obeliskVisits[cell->value];
  // One player's bit is tested but the whole team's are set, so an ally who comes later is told
  // the obelisk was already visited.
  if (visits & currentPlayerBit()) {
    if (human) tell(kTextObeliskAgain);
    return;
  }
  // Recorded before the puzzle map opens or the computer picks its target.
  visits |= currentTeamBits();
  if (human) {
    tell(kTextObeliskFirst);
    manager.ShowPuzzleMap();
  } else {
    SetPlayerPuzzleTarget(visitor.owner);
  }
}

}  // namespace

void VisitTerrainRevealForGold(advManager& manager, hero&, mapCell* cell, mapPoint position, bool) {
  if (!cell || !currentPlayerKnown()) return;
  const int subtype = cell->subtype;
  if (subtype < 0 || subtype >= kRevealSubtypes) {
    std::fprintf(stderr, "The terrain reveal at %d,%d,%d has subtype %d, which names no terrain.\n", position.x(),
                 position.y(), position.level(), subtype);
    return;
  }
  uint8_t& buyers = gGame->revealBuyers[subtype];
  if (buyers & currentPlayerBit()) {
    tell(kTextRevealBought);
    return;
  }
  // A reference, so the price comes directly off the player's stock. Having exactly 1000 is
  // enough.
  int32_t& gold = gTurn.currentPlayer->resources[6];
  if (gold < kRevealPrice) {
    tell(kTextRevealTooPoor);
    return;
  }
  // Each subtype has its own offer: subtype 2 shows text 27.
  ShowRequester(AdventureEventText(kTextRevealOfferFirst + subtype).c_str(), kRequesterOkCancelPair);
  // Without a window manager there is no answer to read, and so no sale. Gold is taken only after
  // a clear yes.
  if (!gWindowManager || gWindowManager->modalResult != kRequesterAnswerPairOk) return;
  gold -= kRevealPrice;
  gGame->RevealTerrainForPlayer(gTurn.currentPlayerIndex, static_cast<uint16_t>(gGame->revealMasks[subtype]));
  // Bought for this player alone: its allies may buy it too.
  buyers |= currentPlayerBit();
  redrawView(manager);
}

void ShowObjectMessage(advManager&, hero&, mapCell*, mapPoint, bool human, int text) {
  if (human) tell(text);
}

void RevealMessageObjects(advManager& manager, hero&, mapCell*, mapPoint, bool human) {
  if (!currentPlayerKnown()) return;
  if (human) tell(kTextMessagesShown);
  releaseHeldMessages();
  // The walk below moves the view from object to object, so the player's own view is kept to be
  // put back at the end.
  const mapPoint savedView = manager.viewPos;
  manager.PutCurrentHeroOnMap(false, true);
  mapData& map = gGame->map;
  for (int level = 0; level < map.LevelCount(); ++level) {
    for (int x = 0; x < map.size; ++x) {
      for (int y = 0; y < map.size; ++y) {
        const mapCell* cell = map.CellAt(x, y, level);
        // Counting only the entrance cell keeps an object that covers several cells from being
        // shown several times.
        if (cell->kind != kMessageObjectType || !cell->HasFlag(kCellEntrance)) continue;
        gGame->RevealArea(x, y, level, gTurn.currentPlayerIndex, kMessageObjectRadius, false);
        // The computer gets the same reveal but skips the tour and its waiting.
        if (!human) continue;
        // The deadline is set before drawing, so the two seconds include the time the redraw
        // takes.
        const int until = TickAfter(GetTickCount(), kMessageObjectWaitMs);
        // An object at x 30, y 30 puts the view's corner at 21, 22. Near the edge the corner goes
        // negative, and the mask keeps it in ten bits: x 5 gives -4, stored as 1020.
        manager.viewPos = mapPoint::Pack((x - kViewOffsetX) & 0x3FF, (y - kViewOffsetY) & 0x3FF, level);
        redrawView(manager);
        WaitUntilTick(until);
      }
    }
  }
  manager.viewPos = savedView;
  if (human) redrawView(manager);
}

void VisitObelisk(advManager& manager, hero& visitor, mapCell* cell, mapPoint position, bool human) {
  visitObelisk(manager, visitor, cell, position, human);
}

// The human flag is forced to false, so this path never opens a message or the puzzle map.
void ComputerVisitsObelisk(advManager& manager, hero& visitor, mapCell* cell, mapPoint position, bool) {
  visitObelisk(manager, visitor, cell, position, false);
}

void RevealAroundObject(advManager& manager, hero&, mapCell*, mapPoint position, bool human, int text) {
  if (!currentPlayerKnown()) return;
  if (human) tell(text);
  // The reveal happens for any player; only the text and the redraw depend on a human.
  RevealAreaForCurrentPlayer(position, kLookoutRadius);
  if (human) redrawView(manager);
}

void VisitSign(advManager& manager, hero&, mapCell* cell, mapPoint position, bool, bool remove) {
  if (!cell || !gGame || cell->value == kNoSign) return;
  if (cell->value >= gGame->signTexts.size()) {
    std::fprintf(stderr, "The sign at %d,%d,%d names text %u, which does not exist.\n", position.x(), position.y(),
                 position.level(), cell->value);
    return;
  }
  const signText& sign = gGame->signTexts[cell->value];
  if (sign.hasText) {
    tell(sign.text);
  } else {
    // The x coordinate picks a stock line, so a sign without its own text says the same thing at
    // every visit. The second modulo keeps the index from going negative: with 4 lines, x -3 would
    // give -3, then 1.
    const int line = (position.x() % kSignTextCount + kSignTextCount) % kSignTextCount;
    tell(gSignTexts[line] ? gSignTexts[line] : "");
  }
  // Removed only once the text has been read, and not at all when the record was out of range.
  if (remove) RemoveVisitedObject(manager, cell, position, 1);
}
