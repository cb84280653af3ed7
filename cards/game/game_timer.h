// The timer of actual play: it runs while the player is active and stops
// after 5 seconds without input, adding the stretch since the game's
// startTime to the player's elapsed time. Times are whole seconds.
#pragma once

#include <cstdint>

class CTimer {
 public:
  // lastActivity now; on.
  void ITimer();
  // Input on the table: lastActivity now; a stopped timer starts again,
  // and the game's stretch of timed play with it.
  void Reset();
  // Idle work: stops after 5 seconds without input.
  void Check();
  // Adds the stretch to the player's time, unless the game is won.
  void Stop();
  bool IsItOn() const { return on != 0; }

  uint8_t on = 0;
  int32_t lastActivity = 0;  // seconds since 1970
};
extern CTimer gTimer;

// Seconds without input after which the timer stops.
constexpr int32_t kIdleSeconds = 5;

// The clock the timer reads (null: the time of day), for tests.
void SetTimerClock(int32_t (*clock)());
