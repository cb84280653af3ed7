// The game's seams filled in.
#include "cards/app/game_glue.h"

#include "cards/app/app_seams.h"
#include "cards/app/kvl_window.h"
#include "cards/app/play_seams.h"
#include "cards/game/card_game.h"
#include "cards/game/cards.h"
#include "cards/game/dialogs.h"
#include "cards/game/game_start.h"
#include "cards/game/stacks.h"
#include "cards/game/table_state.h"
#include "cards/game/undo.h"

namespace {

// Fills gGameSeams with small functions that pass calls on to the current game, the card list and
// StartAGame. Calls that need a game go through withGame, which looks at gGame at the moment of
// the call and does nothing when there is none, so the seams stay valid when the game is replaced.
template <class Action>
void withGame(Action action) {
  if (gGame) action(*gGame);
}

}  // namespace

void InstallGameSeams() {
  InstallPlaySeams();

  gGameSeams.gameExists = [] { return gGame != nullptr; };
  gGameSeams.hiliteNumber = [] { return gTheCardList.GetHiliteNumber(); };
  gGameSeams.setHiliteNumber = [](int16_t n) { gTheCardList.SetHiliteNumber(n); };
  gGameSeams.initCardList = [] {
    // Set after ICardList, so a space is the held key whatever that call leaves there.
    gTheCardList.ICardList();
    gTheCardList.heldKey = ' ';
  };
  // Not wrapped in withGame, because it must also work when no game exists yet.
  gGameSeams.startAGame = [](bool restoreSaved, bool sameDeal) { StartAGame(restoreSaved, sameDeal); };
  gGameSeams.click = [](GRVPoint where) { withGame([where](CGame& game) { game.Click(where); }); };
  gGameSeams.cheatClick = [](GRVPoint where) { withGame([where](CGame& game) { game.CheatClick(where); }); };
  gGameSeams.dragMoved = [] { withGame([](CGame& game) { game.MouseMovedColorDragGraphics(); }); };
  gGameSeams.multiDragMoved = [] { withGame([](CGame& game) { game.MouseMovedColorMultiDragGraphics(); }); };
  gGameSeams.finishDrag = [] { withGame([](CGame& game) { game.FinishColorDragGraphics(); }); };
  gGameSeams.finishMultiDrag = [] { withGame([](CGame& game) { game.FinishColorMultiDragGraphics(); }); };
  gGameSeams.finishShowingMovesToClickedSpace = [] {
    withGame([](CGame& game) { game.FinishShowingMovesToClickedSpace(); });
  };
  // Answers false without a game.
  gGameSeams.cheated = [] { return gGame && gGame->cheated; };
  gGameSeams.fixCursor = [](GRVPoint where) { withGame([where](CGame& game) { game.FixCursor(where); }); };
}
