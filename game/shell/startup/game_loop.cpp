// The top-level loop: what runs once the program is set up, until it ends.
#include "game/shell/startup/startup.h"

#include "game/resources/font.h"
#include "game/shell/termination.h"
#include "game/ui/mouse_manager.h"

int RunGame() {
  LoadSharedFonts();
  if (gMouseManager) gMouseManager->SetPointer(0, kPointerDefault);
  TerminateGame(nullptr);
  return 0;
}
