// Mines, flagged after their guards are beaten, and the other flagged
// objects of the mine list, flagged without a fight.
#include "game/adventure/objects/mines.h"

#include "game/adventure/objects/map_monsters.h"
#include "game/adventure/objects/visit_handlers.h"
#include "game/adventure/visit_operations.h"
#include "game/adventure/visit_texts.h"
#include "game/heroes/creature_table.h"
#include "game/heroes/hero_record.h"
#include "game/resources/text_tables.h"
#include "game/state/computer_player.h"
#include "game/state/game.h"
#include "game/state/map_cell.h"
#include "game/state/turn_state.h"
#include "game/ui/requester.h"

#include <algorithm>
#include <cstdio>

// Turns the visited cell's value into a record of the game's mine list and hands that record to
// the current player. Both visits share the lookup and the ally check, and both leave quietly when
// either one stops them. A mine adds a resource check and, while it has guards, a decision and a
// battle. The record keeps the guards between visits, so ownership changes only once no guard is
// left in it.
const int32_t gMineDailyProduction[7] = {2, 1, 2, 1, 1, 1, 1000};

namespace {

constexpr int kTextGuardedMine = 84;
constexpr int kTextGuardsBeaten = 85;
constexpr int kTextFlagged = 69;
constexpr int kVisitMode = 1;

// The mine record the cell's value names; null, with a line to standard
// error, for an index outside the list.
mine* mineOf(const mapCell& cell, mapPoint position) {
  // Valid indexes run from 0 to size - 1: with 3 mines, 3 is refused. The visits use gGame without
  // a check of their own because a null one already ends here.
  if (!gGame || cell.value >= gGame->mines.size()) {
    std::fprintf(stderr, "mine at %d,%d,%d: index %u is not in the mine list\n", position.x(), position.y(),
                 position.level(), cell.value);
    return nullptr;
  }
  return &gGame->mines[cell.value];
}

// A negative owner counts as no ally, so a mine that nobody owns can be flagged.
bool alliedOwner(int owner) {
  return owner >= 0 && gGame && gTurn.currentPlayer && gGame->AreAllies(owner, gTurn.currentPlayerIndex);
}

}  // namespace

void VisitMine(advManager& manager, hero& visitor, mapCell* cell, mapPoint position, bool human) {
  if (!cell) return;
  mine* record = mineOf(*cell, position);
  if (!record || alliedOwner(record->owner)) return;
  const int resource = record->resource;
  // The number indexes gMineDailyProduction, which has seven entries, and gMineEventText, so it
  // must be checked before either is read.
  if (resource < 0 || resource > 6) {
    std::fprintf(stderr, "mine at %d,%d,%d: resource %d is not a resource\n", position.x(), position.y(),
                 position.level(), resource);
    return;
  }
  // A guard of -1 means no guards, and the mine is flagged without a fight.
  if (record->guard != -1) {
    if (!GetCreatureTraits(record->guard)) {
      std::fprintf(stderr, "mine at %d,%d,%d: guard %d is not in the creature table\n", position.x(), position.y(),
                   position.level(), record->guard);
      return;
    }
    // A human may refuse and a computer player declines at a value of 0 or less; either way guards
    // and owner stay as they were.
    if (human) {
      if (!AskVisitQuestion(manager, AdventureEventText(kTextGuardedMine))) return;
    } else if (ComputerPlayer().EvaluateObjectAt(&visitor, position) <= 0) {
      return;
    }
    int survivors = record->guardCount;
    // The two groups of -1, 0, 0 stand for no further kinds of guards. A count of 0 is answered
    // with 0 at once and goes on as a win.
    if (FightCreatureGuards(manager, visitor, record->guard, &survivors, position, -1, 0, 0, -1, 0, 0) != 0) {
      // The survivors stay for the next visit: if 12 of 30 are left, the next hero meets 12. The
      // clamp keeps the number within the byte, where 256 would wrap to 0.
      record->guardCount = static_cast<uint8_t>(std::clamp(survivors, 0, 255));
      return;
    }
    visitor.CheckLevelUp();
    if (human) ShowRequester(AdventureEventText(kTextGuardsBeaten).c_str(), kRequesterOk);
    record->guardCount = 0;
    // With the kind back at -1, later visits skip the whole guard branch.
    record->guard = -1;
    visitor.placement.RemoveFromMap();
  }
  if (human) {
    const char* line = gMineEventText[resource] ? gMineEventText[resource] : "";
    ShowRequester(line, kRequesterOk, -1, -1, resource, -gMineDailyProduction[resource]);
  }
  gGame->SetMineOwner(static_cast<int>(cell->value), gTurn.currentPlayerIndex, kVisitMode);
}

// Neither the guard nor the resource of the record is looked at here, so only the lookup and the
// ally check can stop the flagging.
void VisitFlaggedObject(advManager&, hero&, mapCell* cell, mapPoint position, bool human) {
  if (!cell) return;
  mine* record = mineOf(*cell, position);
  if (!record || alliedOwner(record->owner)) return;
  if (human) ShowRequester(AdventureEventText(kTextFlagged).c_str(), kRequesterOk);
  gGame->SetMineOwner(static_cast<int>(cell->value), gTurn.currentPlayerIndex, kVisitMode);
}
