// The top-level loop: what runs once the program is set up, until it ends.
#include "game/shell/startup/startup.h"

#include "game/shell/termination.h"

int RunGame() {
  TerminateGame(nullptr);
  return 0;
}
