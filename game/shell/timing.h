// The millisecond clock and the waiting functions. Deadlines are compared by
// the sign of the 32-bit difference, so they survive the clock wrapping.
#pragma once

#include <cstdint>

// Milliseconds since SDL started.
int GetTickCount();
// Whether now has reached the deadline (now - deadline is not negative).
bool TickReached(int now, int deadline);
// The deadline ms milliseconds after now, wrapping like the clock.
int TickAfter(int now, int ms);

// Waits, pumping the idle work every 10 ms, until the tick is reached.
void WaitUntilTick(int tick);
void WaitMilliseconds(int ms);

// Where the time comes from and how the program sleeps: SDL's clock and
// delay by default. Tests install a fake clock so that nothing waits for
// real time; null members keep SDL's.
struct ShellClock {
  uint32_t (*ticks)() = nullptr;
  void (*delay)(uint32_t ms) = nullptr;
};
void SetShellClock(const ShellClock& clock);
// Sleeps through the installed clock.
void DelayMilliseconds(uint32_t ms);
