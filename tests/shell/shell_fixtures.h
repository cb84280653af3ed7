// Fixtures shared by the shell's tests: a fake clock that only moves when
// the program sleeps or the test says so, SDL on its dummy video driver,
// a private preferences folder, and a reset of every seam.
#pragma once

#include "game/shell/input_manager.h"
#include "game/shell/shell_hooks.h"
#include "game/shell/timing.h"
#include "tests/support/test_support.h"
#include "zanthe/zanthe.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

namespace shell_testing {

// Starts far from zero so that deadlines computed from it are ordinary.
inline uint32_t gFakeNow = 100000;
inline uint32_t fakeTicks() { return gFakeNow; }
inline void fakeDelay(uint32_t ms) { gFakeNow += ms; }

inline void useFakeClock() { SetShellClock({fakeTicks, fakeDelay}); }
inline void advanceClock(uint32_t ms) { gFakeNow += ms; }

inline void resetHooks() {
  gMouseHooks = {};
  gWindowHooks = {};
  gDialogHooks = {};
  gMediaHooks = {};
  gNetworkHooks.pollAll = nullptr;
  gNetworkHooks.serviceMessages = nullptr;
  gNetworkHooks.updateTurnTimer = nullptr;
  gNetworkHooks.reportJoinRefused = nullptr;
  gNetworkHooks.gameActive = nullptr;
  gGameHooks = {};
}

// A fresh preferences folder under a temporary home.
class PreferencesFolder {
 public:
  PreferencesFolder() {
    zanthe_resetstate();
    setenv("HOME", home_.path().c_str(), 1);
    zanthe_setgamename("valdremoor");
    zanthe_initpaths("/bin/true");
  }
  ~PreferencesFolder() { zanthe_resetstate(); }
  std::string file(const std::string& name) const { return std::string(zanthe_getprefpath()) + "/" + name; }

 private:
  testing_support::TempDir home_;
};

// SDL's event queue without a screen: the input code needs only the queue.
class DummySdl {
 public:
  DummySdl() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ok_ = SDL_Init(SDL_INIT_EVENTS | SDL_INIT_TIMER) == 0;
  }
  ~DummySdl() { SDL_Quit(); }
  bool ok() const { return ok_; }

 private:
  bool ok_ = false;
};

// A test with an open input manager as gInputManager, the fake clock and
// no seams connected.
class WithInputManager : public ::testing::Test {
 protected:
  void SetUp() override {
    useFakeClock();
    resetHooks();
    gInputManager = new inputManager;
    gInputManager->Open(-1);
  }
  void TearDown() override {
    delete gInputManager;
    gInputManager = nullptr;
    resetHooks();
  }
};

}  // namespace shell_testing
