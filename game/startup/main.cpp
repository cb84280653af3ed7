// valdremoor's entry point.
#include "game/shell/display.h"
#include "game/shell/input_report.h"
#include "game/startup/startup.h"
#include "game/shell/termination.h"
#include "zanthe/zanthe.h"

#include <SDL.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

// The program's own banner; tests that link the start-up code give theirs.
const char zanthe_versionbanner[] = "Valdremoor Linux 1.2\nBuilt with flags: \n-DUNIX \n";

int main(int argc, char** argv) {
  zanthe_setgamename("valdremoor");
  zanthe_initialize(argc, argv,
                    "\n\nYou can use the VALDREMOOR_DATA environment variable to force the\n"
                    "Valdremoor installation directory.\n");
  ReadStartupOptions();
  // Without a folder for its saved games and preferences the program could
  // save nothing a player does: it says which folder and why, and stops.
  if (std::string problem; !CreatePreferenceFolders(problem)) {
    std::fprintf(stderr,
                 "Valdremoor cannot keep its saved games and preferences in %s\n"
                 "Make that folder one you can write in (or set HOME to one), then start again.\n",
                 problem.c_str());
    std::exit(kExitFatal);
  }
  RemoveInterruptedSaves();
  CatchTerminationSignals();

  if (SDL_Init(SDL_INIT_TIMER | SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "Couldn't initialize SDL: %s\n", SDL_GetError());
    std::exit(kExitFatal);
  }
  std::atexit(SDL_Quit);
  OpenInputReport();
  // Without a display the game would run unseen: it stops before anything
  // else starts.
  if (std::string problem = DisplayProblem(); !problem.empty()) {
    std::fprintf(stderr, "Couldn't open the display: %s\n", problem.c_str());
    std::exit(kExitFatal);
  }
  // Key presses carry the character they type.
  SDL_StartTextInput();
  // A machine without a sound device still plays, silently.
  if (!gOptionNoSound && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    std::fprintf(stderr, "Couldn't initialize sound, playing without it: %s\n", SDL_GetError());
    gOptionNoSound = true;
  }
  x11_initclipboard();
  x11_setkeyboardgrab(1);
  std::signal(SIGPIPE, SIG_IGN);
  zanthe_setcdromprompt(PromptForCd);
  std::set_new_handler(HandleOutOfMemory);
  SetShutdownRoutine(ReleaseEverything);

  ConnectDisplay();
  if (!InitializeGame()) return 1;
  OpenDisplayOnce();
  RunGame();
  return 0;
}
