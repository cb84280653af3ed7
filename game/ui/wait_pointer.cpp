// The wait pointer.
#include "game/ui/wait_pointer.h"

#include "game/resources/sound_manager.h"
#include "game/ui/mouse_manager.h"

namespace {
constexpr int kAdventurePointerSet = 1;
}  // namespace

void SetWaitPointer() {
  if (gMouseManager) gMouseManager->SetPointer(kBusyFrame, kAdventurePointerSet);
  if (gSoundManager) gSoundManager->ServiceMusic();
}

void ClearWaitPointer() {
  if (gMouseManager) gMouseManager->SetPointer(kNormalFrame, kAdventurePointerSet);
}
