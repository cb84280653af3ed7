// The single way out of valdremoor: every end of the process after start-up
// passes through TerminateGame, which releases everything in order once.
#pragma once

// Exit statuses: an orderly quit ends with 0, a fatal error with 1, and a
// command-line usage error (reported by the porting library) with 2.
inline constexpr int kExitOrderly = 0;
inline constexpr int kExitFatal = 1;

// The ordered release of every subsystem, installed by start-up; it runs
// inside TerminateGame before the process exits.
using ShutdownRoutine = void (*)();
void SetShutdownRoutine(ShutdownRoutine routine);

// Releases everything and exits: with a message, a fatal end (the message is
// printed as "Message: ..." first); without one, an orderly quit. Does
// nothing when already terminating, so release code may call it safely.
void TerminateGame(const char* message);

// "Out of memory!" on standard error, then a fatal TerminateGame. Installed
// as the new-handler, so every failed allocation ends here.
void HandleOutOfMemory();

// Prints the text as a message and exits at once, without the release.
[[noreturn]] void ExitWithMessage(const char* caption, const char* text);

// Set on entry to TerminateGame; sound and manager code return at once
// while it is set.
bool IsShuttingDown();
// Sets the shutting-down flag ahead of the release (the manager list's
// shutdown does, so that sound calls made meanwhile return at once).
void MarkShuttingDown();

// SIGTERM and SIGINT ask for an orderly quit, without the question a quit
// from the window asks: the next pass of any loop ends the program as
// quitting does, so every file is left as a quit leaves it. Called before
// SDL starts, which is then told to leave both signals alone.
void CatchTerminationSignals();
// Whether either signal has come.
bool TerminationSignalled();
