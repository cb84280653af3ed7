// The wait pointer.
#include "game/ui/wait_pointer.h"

#include "game/resources/sound_manager.h"
#include "game/ui/mouse_manager.h"

// Each manager is tested on its own, so music is still serviced when there is no mouse manager.
void SetWaitPointer() {
  if (gMouseManager) gMouseManager->SetPointer(kBusyFrame, kPointerAdventure);
  if (gSoundManager) gSoundManager->ServiceMusic();
}

void ClearWaitPointer() {
  if (gMouseManager) gMouseManager->SetPointer(kNormalFrame, kPointerAdventure);
}
