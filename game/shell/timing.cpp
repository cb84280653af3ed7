// The clock over SDL's millisecond counter, replaceable for tests.
#include "game/shell/timing.h"

#include "game/shell/idle_pump.h"

#include <SDL.h>

#include <algorithm>

namespace {
// The longest sleep of a wait between two turns of the idle pump.
constexpr int kWaitSlice = 10;
uint32_t sdlTicks() { return SDL_GetTicks(); }
void sdlDelay(uint32_t ms) { SDL_Delay(ms); }
ShellClock gClock{sdlTicks, sdlDelay};
}  // namespace

void SetShellClock(const ShellClock& clock) {
  gClock.ticks = clock.ticks ? clock.ticks : sdlTicks;
  gClock.delay = clock.delay ? clock.delay : sdlDelay;
}

int GetTickCount() { return static_cast<int>(gClock.ticks()); }

void DelayMilliseconds(uint32_t ms) { gClock.delay(ms); }

bool TickReached(int now, int deadline) {
  return static_cast<int32_t>(static_cast<uint32_t>(now) - static_cast<uint32_t>(deadline)) >= 0;
}

int TickAfter(int now, int ms) {
  return static_cast<int>(static_cast<uint32_t>(now) + static_cast<uint32_t>(ms));
}

void WaitUntilTick(int tick) {
  // Sleeps in slices of at most 10 ms, the last one only what is left, so
  // that a wait ends at its tick and not up to a slice after it.
  for (int now = GetTickCount(); !TickReached(now, tick); now = GetTickCount()) {
    const int left = static_cast<int32_t>(static_cast<uint32_t>(tick) - static_cast<uint32_t>(now));
    DelayMilliseconds(static_cast<uint32_t>(std::min(left, kWaitSlice)));
    PumpIdle();
  }
}

void WaitMilliseconds(int ms) { WaitUntilTick(TickAfter(GetTickCount(), ms)); }
