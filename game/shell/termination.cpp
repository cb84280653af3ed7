// The termination routine and the out-of-memory handler.
#include "game/shell/termination.h"

#include "game/shell/utilities.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace {
ShutdownRoutine gShutdownRoutine = nullptr;
std::atomic<bool> gTerminating{false};
std::atomic<bool> gShuttingDown{false};
}  // namespace

void SetShutdownRoutine(ShutdownRoutine routine) { gShutdownRoutine = routine; }

bool IsTerminating() { return gTerminating.load(); }
bool IsShuttingDown() { return gShuttingDown.load(); }
void MarkShuttingDown() { gShuttingDown = true; }

void TerminateGame(const char* message) {
  if (gTerminating.exchange(true)) return;
  gShuttingDown = true;
  if (message) PrintMessage(message, nullptr);
  if (gShutdownRoutine) gShutdownRoutine();
  std::exit(message ? kExitFatal : kExitOrderly);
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
