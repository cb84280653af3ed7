// All keyboard and mouse input reaches the game through one 64-entry ring of
// uiEvent records, filled from SDL's event queue and emptied by the event
// loops with GetEvent.
#pragma once

#include "game/shell/base_manager.h"

#include <SDL_events.h>
#include <SDL_timer.h>

#include <atomic>
#include <mutex>

// Written by the input code, read by the adventure map.
// Whether the game window has the input focus (the map scrolls at the
// screen edges only then).
extern std::atomic<bool> gWindowHasFocus;
// Where a middle-button drag of the map began; (-1, -1) while none runs.
struct MapDragPoint {
  std::atomic<int> x{-1};
  std::atomic<int> y{-1};
};
extern MapDragPoint gMapDragStart;
// The map's packed view position when the drag began.
extern std::atomic<int> gMapDragViewStart;

// Set by the game screens, read here: no map drag starts or ends while a
// battle started from the map runs or the view-world screen is open.
extern int gAdventureBattleRunning;
extern bool gViewWorldOpen;

class inputManager : public baseManager {
 public:
  static constexpr int kRingSize = 64;

  // Starts the 30 ms timer that polls the network.
  inputManager();
  // Stops the timer.
  ~inputManager() override;

  // Empties the ring and opens; the argument is not used.
  int Open(int argument) override;
  void Close() override;
  // Takes no event.
  int Main(uiEvent* event) override;

  // Runs the idle pump, then takes the oldest record; a record of type 0
  // when the ring is empty or the manager is closed.
  uiEvent GetEvent();
  // As GetEvent, leaving the record in the ring.
  uiEvent PeekEvent();
  // YieldToSystem, then empties the ring.
  void Flush();
  // For text entry: a key with a character, or one numbered 256 or above,
  // becomes that character (0 for keys that type none).
  static void TranslateKeyToChar(uiEvent& record);

  // Queues a key press or release with the character it typed (0 for
  // none). False when a record was queued.
  bool QueueKeyEvent(const SDL_Event& event, int character);
  // Queues motion and left and right button records; the middle button
  // starts and ends the map drag instead. False when a record was queued.
  bool QueueMouseEvent(const SDL_Event& event);
  // Queues a motion record at the pointer's position, so that hover states
  // are recomputed after the pointer shape or the screen changed.
  void PostMouseMove();

  // Where scripted events come from (tests): asked for one record whenever
  // an event is taken from an empty ring, never by Flush. Null: none.
  using EventSource = bool (*)(uiEvent& record);
  static void SetEventSource(EventSource source);

 private:
  void Append(const uiEvent& record);
  // A mouse record at (x, y), in words 1-2 and 4-5, with the modifiers now.
  void AppendPointerRecord(int type, int x, int y);
  uiEvent Take(bool advance);

  uiEvent ring_[kRingSize];
  int readIndex_ = 0;
  int writeIndex_ = 0;
  // Set while a mouse record is appended; another made meanwhile is dropped.
  std::atomic<bool> mouseAppending_{false};
  std::mutex lock_;
  SDL_TimerID timer_ = 0;
};

extern inputManager* gInputManager;

// The game's modifier flags (1 shift, 4 control, 32 alt, combined) of an SDL
// modifier state, and of the keyboard's state now.
int ModifierFlagsOf(SDL_Keymod modifiers);
int GetModifierFlags();

// The SDL half of the 30 ms tick, run by the idle pump on the main thread:
// drains SDL's events into the ring, handles the grab, iconify and
// screenshot keys and the quit request, and flushes the pending screen
// rectangles.
void PollSdlEvents();
