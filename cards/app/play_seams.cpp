// The timer's and the score box's seams.
#include "cards/app/play_seams.h"

#include "cards/app/app_seams.h"
#include "cards/game/card_game.h"
#include "cards/game/game_timer.h"

// Points the game seams at gTimer and at the current game's score box; gGame is looked up at each
// call, so a replaced or absent game is handled.
void InstallPlaySeams() {
  gGameSeams.initTimer = [] { gTimer.ITimer(); };
  gGameSeams.resetTimer = [] { gTimer.Reset(); };
  gGameSeams.stopTimer = [] { gTimer.Stop(); };
  gGameSeams.checkTimer = [] { gTimer.Check(); };
  gGameSeams.timerIsOn = [] { return gTimer.IsItOn(); };
  gGameSeams.hiliteScore = [] {
    if (gGame) gGame->HiliteScore();
  };
  gGameSeams.drawScore = [] {
    if (gGame) gGame->DrawScore();
  };
}
