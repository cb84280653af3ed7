// The screens the game model tells.
#include "game/state/game_events.h"

namespace {
gameEvents gStandIn;
gameEvents* gInstalled = nullptr;
}  // namespace

gameEvents& GameEvents() { return gInstalled ? *gInstalled : gStandIn; }

void SetGameEvents(gameEvents* events) { gInstalled = events; }
