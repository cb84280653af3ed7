// The exchange between two heroes, run for real over the map's tests: a
// manager list with the harness's mouse and window managers while the probe
// lives; each exchange that opens notes its two heroes and is ended with
// OK (Return), as a player ends it.
#pragma once

#include "game/adventure/hero_exchange.h"
#include "game/heroes/hero_record.h"
#include "game/shell/key_symbols.h"
#include "game/shell/manager_list.h"
#include "game/shell/shell_hooks.h"
#include "game/ui/mouse_manager.h"
#include "game/ui/window_manager.h"
#include "tests/support/screen_harness.h"

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace adventure_testing {

class ExchangeProbe {
 public:
  ExchangeProbe() {
    list_ = std::make_unique<managerList>();
    savedList_ = gManagerList;
    savedMouse_ = gMouseHooks.manager;
    savedWindows_ = gWindowHooks.manager;
    gManagerList = list_.get();
    gMouseHooks.manager = gMouseManager;
    gWindowHooks.manager = gWindowManager;
  }
  ~ExchangeProbe() {
    gManagerList = savedList_;
    gMouseHooks.manager = savedMouse_;
    gWindowHooks.manager = savedWindows_;
  }
  ExchangeProbe(const ExchangeProbe&) = delete;
  ExchangeProbe& operator=(const ExchangeProbe&) = delete;

  // The next exchange notes its heroes' ids in opened, runs during (the
  // player's work in it, if any), and OK ends it.
  void expect(testing_support::ScreenHarness& screen, std::function<void(swapManager&)> during = nullptr) {
    screen.Then([this, during] {
      if (!gSwapManager || !gSwapManager->heroes[0] || !gSwapManager->heroes[1]) return;
      opened.push_back({gSwapManager->heroes[0]->id, gSwapManager->heroes[1]->id});
      if (during) during(*gSwapManager);
    });
    screen.Key(kKeyReturn);
    screen.KeyUp(kKeyReturn);
  }

  std::vector<std::pair<int, int>> opened;

 private:
  std::unique_ptr<managerList> list_;
  managerList* savedList_ = nullptr;
  baseManager* savedMouse_ = nullptr;
  baseManager* savedWindows_ = nullptr;
};

}  // namespace adventure_testing
