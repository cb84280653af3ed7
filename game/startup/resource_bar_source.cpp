/*
 * Supplies the resource bar with plain functions that read gGame and gTurn afresh at each call.
 * With no game, or for amounts an invalid player index, they answer false and leave the outputs
 * untouched.
 */
#include "game/startup/resource_bar_source.h"

#include "game/state/game.h"
#include "game/state/player.h"
#include "game/state/turn_state.h"
#include "game/ui/resource_display.h"

namespace {

int localPlayer() { return gGame ? gGame->GetLocalPlayerIndex() : 0; }

int viewPlayer() { return gTurn.viewPlayerIndex; }

bool amounts(int index, int32_t out[kResourceKinds]) {
  if (!gGame || !IsPlayerIndex(index)) return false;
  // The loop below copies by the bar's count, so both counts must agree.
  static_assert(kResourceCount == kResourceKinds);
  const player& shown = gGame->players[index];
  for (int i = 0; i < kResourceKinds; ++i) out[i] = shown.resources[i];
  return true;
}

bool date(int* month, int* week, int* day) {
  if (!gGame) return false;
  *month = gGame->month;
  *week = gGame->week;
  *day = gGame->day;
  return true;
}

}  // namespace

void InstallResourceBarSource() { gResourceBarSource = {localPlayer, viewPlayer, amounts, date}; }
