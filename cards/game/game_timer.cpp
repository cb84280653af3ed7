// The timer of actual play.
#include "cards/game/game_timer.h"

#include "cards/framework/grv_services.h"
#include "cards/game/card_game.h"
#include "cards/game/player_fields.h"
#include "cards/game/table_state.h"

// Adds up a player's active time in stretches: Reset opens one by stamping the game's startTime,
// and Check closes it through Stop, which adds the difference to elapsedTime.
CTimer gTimer;

namespace {
int32_t (*gClock)() = SecondsNow;
int32_t now() { return gClock(); }
}  // namespace

void SetTimerClock(int32_t (*clock)()) { gClock = clock ? clock : SecondsNow; }

void CTimer::ITimer() {
  lastActivity = now();
  on = 1;
}

void CTimer::Reset() {
  lastActivity = now();
  if (!on) {
    on = 1;
    if (gGame) gGame->startTime = lastActivity;
  }
}

void CTimer::Check() {
  // With input at 100, 105 still runs and 106 stops; those idle seconds count as played.
  if (on && gGame && now() > lastActivity + kIdleSeconds) Stop();
}

void CTimer::Stop() {
  if (!gGame || !on || gTableState.gameWon) return;
  on = 0;
  const int32_t elapsed = now() - gGame->startTime;
  if (elapsed < 0) {
    Beep();
    VDebugStr("elapsed time was negative!");
    return;
  }
  PlayerFields().elapsedTime += elapsed;
}
