// The table code's seams into the application.
#include "cards/game/app_hooks.h"

// Wraps two application callbacks in null checks, falling back to silence or one shared static
// record that keeps its values.
KVLAppHooks gAppHooks;

void PlayTableSound(int16_t id) {
  if (gAppHooks.playSound) gAppHooks.playSound(id);
}

CGamePlayerFields& PlayerFields() {
  if (gAppHooks.playerFields) {
    if (CGamePlayerFields* fields = gAppHooks.playerFields()) return *fields;
  }
  static CGamePlayerFields standIn;
  return standIn;
}
