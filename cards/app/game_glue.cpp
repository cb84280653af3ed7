// The game's seams filled in.
#include "cards/app/game_glue.h"

#include "cards/app/app_seams.h"
#include "cards/app/kvl_window.h"
#include "cards/app/play_seams.h"
#include "cards/game/app_hooks.h"
#include "cards/game/card_game.h"
#include "cards/game/cards.h"
#include "cards/game/dialogs.h"
#include "cards/game/game_start.h"
#include "cards/game/stacks.h"
#include "cards/game/table_state.h"
#include "cards/game/undo.h"

#include <gdk/gdkkeysyms.h>
#include <gtk/gtk.h>

namespace {

template <class Action>
void withGame(Action action) {
  if (gGame) action(*gGame);
}

// A new game of choice, after the player agreed to give up the one in
// play (the menus' DoNewGameStuff without the statistics).
void newGame(int16_t choice, int16_t question) {
  if (gMovedACard && !gGameWon && !AreYouSure(question, 1)) return;
  gGameStarted = 0;
  gPlayingChallengeGame = 0;
  gGameChoice = choice;
  if (gMenuSeams.fixGameMenu) gMenuSeams.fixGameMenu();
  gRandomBGIsValid = 0;
  StartAGame(0, 0);
}

void keyPress(GtkWidget*, GdkEventKey* event) {
  if (gGameSeams.resetTimer) gGameSeams.resetTimer();
  if (event->keyval == GDK_KEY_BackSpace) {
    TryUndo();
  } else if (event->keyval == GDK_KEY_space) {
    TryFlipDeck();
  }
}

void idle() {
  gTheCardList.Idle();
  if (!gGameStarted) return;
  CheckIfScoreChanged();
  if (gTheWindow) gTheWindow->UpdateButtons();
}

bool overTableButton(GRVPoint where) {
  if (!gTheWindow) return false;
  return gTheWindow->giveUpButton.PtInButton(where) || gTheWindow->dealButton.PtInButton(where) ||
         gTheWindow->helpButton.PtInButton(where);
}

}  // namespace

void TryUndo() {
  if (!gCanDoUndo) return;
  int16_t remembered = 0;
  if (gTheCardList.AreMovesHilited()) {
    remembered = gTheCardList.GetHiliteNumber();
    gTheCardList.SetHiliteNumber(0);
  }
  gUndoManager.Undo();
  if (remembered != 0 && gTheCardList.AreMovesHilited()) gTheCardList.SetHiliteNumber(remembered);
}

void TryFlipDeck() {
  if (!gGame) return;
  const int16_t remembered = gTheCardList.GetHiliteNumber();
  if (remembered != 0) gTheCardList.SetHiliteNumber(0);
  gGame->FlipDeck(1);
  if (remembered != 0) gTheCardList.SetHiliteNumber(remembered);
  if (gTheWindow) gTheWindow->UpdateButtons();
}

void InstallGameSeams() {
  InstallGameDrawingHooks();
  InstallPlaySeams();

  gGameSeams.gameExists = [] { return gGame != nullptr; };
  gGameSeams.hiliteNumber = [] { return gTheCardList.GetHiliteNumber(); };
  gGameSeams.setHiliteNumber = [](int16_t n) { gTheCardList.SetHiliteNumber(n); };
  gGameSeams.initCardList = [] {
    gTheCardList.ICardList();
    gTheCardList.heldKey = ' ';
  };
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
  gGameSeams.cheated = [] { return gGame && gGame->cheated; };
  gGameSeams.fixCursor = [](GRVPoint where) { withGame([where](CGame& game) { game.FixCursor(where); }); };

  gAppHooks.hideTableButtons = [] {
    if (gTheWindow) gTheWindow->HideButtons();
  };
  gAppHooks.overTableButton = overTableButton;
  gAppHooks.fixGameMenu = [] {
    if (gMenuSeams.fixGameMenu) gMenuSeams.fixGameMenu();
  };
  if (!gAppHooks.newGame) gAppHooks.newGame = newGame;

  if (!gInputSeams.keyPress) gInputSeams.keyPress = keyPress;
  if (!gInputSeams.idle) gInputSeams.idle = idle;
}
