// The housekeeping that every event loop runs: the idle pump (input,
// pointer, colour cycling, network and music service) and YieldToSystem
// (quit requests, the map drag, refused joins), and the focus pause of sound.
#pragma once

#include <atomic>

// Set when the window system asks the program to quit; YieldToSystem takes
// it, asking first while a game screen is open.
extern std::atomic<bool> gQuitRequested;
// 1 while the combat screen is open, 2 while the view-world screen runs,
// 0 otherwise: colours cycle every 110 ms at kinds 1 and 3, else 200 ms.
extern int gScreenKind;
// The terrain colours cycle only while this is set; two adventure-object
// screens switch it off while they run.
extern bool gColourCycling;

// Per-event housekeeping, rate-limited inside; a call made while it runs
// (from drawing code that pumps events) returns at once.
void PumpIdle();
// Forgets when the pump last ran each of its services, as at program start.
void ResetIdlePump();
// Called by every event loop before it takes an event. Every eighth call
// sleeps a millisecond, so that an idle loop does not take a whole
// processor; work that is not waiting for anything (the computer's turn
// keeping the window answering) yields without that pause.
void YieldToSystem(bool mayPause = true);

// Called when the first modal loop starts (false) and the last ends (true),
// and by the turn code; nothing in the program depends on it.
void SetModalState(bool leaving);

// Sound pauses while the window is iconified or loses focus, and resumes
// when it comes back; each does nothing when already in that state.
void PauseForFocusLoss();
void ResumeAfterFocus();
bool IsFocusPaused();

// Answers of the two-button requester used to confirm a quit.
inline constexpr int kRequesterPairOk = 30725;
inline constexpr int kRequesterPairCancel = 30726;
// The requester style with OK and Cancel.
inline constexpr int kRequesterStyleOkCancel = 2;
