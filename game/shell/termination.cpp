// The termination routine and the out-of-memory handler.
#include "game/shell/termination.h"

#include "game/shell/utilities.h"

#include <SDL.h>
#include <signal.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace {
ShutdownRoutine gShutdownRoutine = nullptr;
std::atomic<bool> gTerminating{false};
std::atomic<bool> gShuttingDown{false};
// Written by the signal handler: a lock-free atomic is safe there.
std::atomic<bool> gSignalled{false};
static_assert(std::atomic<bool>::is_always_lock_free);

void noteTerminationSignal(int) { gSignalled = true; }
}  // namespace

void SetShutdownRoutine(ShutdownRoutine routine) { gShutdownRoutine = routine; }

bool IsShuttingDown() { return gShuttingDown.load(); }
void MarkShuttingDown() { gShuttingDown = true; }

void TerminateGame(const char* message) {
  if (gTerminating.exchange(true)) return;
  gShuttingDown = true;
  if (message) PrintMessage(message, nullptr);
  if (gShutdownRoutine) gShutdownRoutine();
  if (!message) ExitProgram();
  std::exit(kExitFatal);
}

void HandleOutOfMemory() {
  std::fputs("Out of memory!\n", stderr);
  TerminateGame(gTextBuffer);
  // Already terminating: the release itself ran out of memory.
  std::_Exit(kExitFatal);
}

void ExitWithMessage(const char* /*caption*/, const char* text) {
  PrintMessage(text, nullptr);
  std::exit(kExitFatal);
}

void CatchTerminationSignals() {
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  struct sigaction action {};
  action.sa_handler = noteTerminationSignal;
  sigemptyset(&action.sa_mask);
  // Reads and writes under way finish; the loops see the flag.
  action.sa_flags = SA_RESTART;
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
}

bool TerminationSignalled() { return gSignalled.load(); }
