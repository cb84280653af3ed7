// The idle pump and YieldToSystem. The input half of the 30 ms tick runs here
// on the main thread (see input_manager.cpp for why), before the pointer
// update, so that every loop sees fresh input.
#include "game/shell/idle_pump.h"

#include "game/shell/input_manager.h"
#include "game/shell/seam.h"
#include "game/shell/shell_hooks.h"
#include "game/shell/termination.h"
#include "game/shell/timing.h"

std::atomic<bool> gQuitRequested{false};
int gScreenKind = 0;
bool gColourCycling = true;

namespace {
constexpr int kInputPollInterval = 30;
constexpr int kFastColourCycle = 110;
constexpr int kSlowColourCycle = 200;
constexpr int kNetworkServiceInterval = 60;

struct ColourRange {
  TerrainColourSprite sprite;
  int first;
  int last;
};
constexpr ColourRange kCycledColours[] = {
    {kWaterTiles, 229, 240}, {kWaterTiles, 242, 253}, {kLavaTiles, 246, 254},
    {kClearRiver, 183, 194}, {kClearRiver, 195, 200}, {kMudRiver, 228, 239},
    {kMudRiver, 183, 188},   {kMudRiver, 240, 245},   {kLavaRiver, 240, 248},
};

bool gPumping = false;
int gNextInputPoll = 0;
int gNextColourCycle = 0;
int gNextNetworkService = 0;
unsigned gYieldCount = 0;
std::atomic<bool> gFocusPaused{false};

void cycleTerrainColours() {
  for (const ColourRange& range : kCycledColours) {
    CallHook(gGameHooks.rotateTerrainPalette, range.sprite, range.first, range.last);
  }
}

// Asks before quitting while a game is on screen; elsewhere quits at once.
void handleQuitRequest() {
  if (!CallHook(gGameHooks.gameScreenOpen, false) || !gDialogHooks.showRequester) {
    TerminateGame(nullptr);
    return;
  }
  const char* text = CallHook(gDialogHooks.generalText, nullptr, 70);
  CallHook(gMediaHooks.pauseVideo);
  int answer = gDialogHooks.showRequester(text ? text : "Quit the game?", kRequesterStyleOkCancel);
  CallHook(gMediaHooks.resumeVideo);
  if (answer == kRequesterPairOk) TerminateGame(nullptr);
}
}  // namespace

void ResetIdlePump() {
  gNextInputPoll = 0;
  gNextColourCycle = 0;
  gNextNetworkService = 0;
  gYieldCount = 0;
}

void PumpIdle() {
  if (gPumping) return;
  gPumping = true;
  int now = GetTickCount();
  if (TickReached(now, gNextInputPoll)) {
    gNextInputPoll = TickAfter(now, kInputPollInterval);
    PollSdlEvents();
  }
  CallHook(gMouseHooks.update);
  if (TickReached(now, gNextColourCycle)) {
    bool fast = gScreenKind == 1 || gScreenKind == 3;
    gNextColourCycle = TickAfter(now, fast ? kFastColourCycle : kSlowColourCycle);
    if (gColourCycling) cycleTerrainColours();
  }
  if (TickReached(now, gNextNetworkService)) {
    gNextNetworkService = TickAfter(now, kNetworkServiceInterval);
    CallHook(gNetworkHooks.serviceMessages);
    CallHook(gNetworkHooks.updateTurnTimer);
    CallHook(gMediaHooks.serviceMusic);
  }
  gPumping = false;
}

void YieldToSystem(bool mayPause) {
  // A short sleep now and then keeps an idle loop from taking a whole
  // processor; the main menu runs its own animation and is left at speed.
  if ((++gYieldCount & 7) == 0 && mayPause && !CallHook(gGameHooks.mainMenuOpen, false)) DelayMilliseconds(1);
  if (TerminationSignalled()) TerminateGame(nullptr);
  if (gQuitRequested.exchange(false)) handleQuitRequest();
  if (gMapDragStart.x.load() >= 0) CallHook(gGameHooks.trackMapDrag);
  CallHook(gNetworkHooks.reportJoinRefused);
}

void SetModalState(bool /*leaving*/) {}

void PauseForFocusLoss() {
  if (gFocusPaused.exchange(true)) return;
  CallHook(gMediaHooks.pauseAllSound);
  gWindowHasFocus = false;
}

void ResumeAfterFocus() {
  if (!gFocusPaused.exchange(false)) return;
  CallHook(gMediaHooks.resumeAllSound);
}

bool IsFocusPaused() { return gFocusPaused.load(); }
