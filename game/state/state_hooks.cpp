// The game state's seams, empty until start-up connects them.
#include "game/state/state_hooks.h"

StateResourceHooks gStateResourceHooks;
StateRecordHooks gStateRecordHooks;
StateGameHooks gStateGameHooks;

std::string GeneralText(int index) {
  const char* text = gStateResourceHooks.generalText ? gStateResourceHooks.generalText(index) : nullptr;
  return text ? text : "";
}

std::string PlayerColourName(int colour) {
  const char* text =
      gStateResourceHooks.playerColourName ? gStateResourceHooks.playerColourName(colour) : nullptr;
  return text ? text : "";
}
