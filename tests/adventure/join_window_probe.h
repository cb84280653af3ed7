// The window in which a hero takes creatures offered to it, opened for
// real over the map's tests: a town manager to hold its army rows while
// the probe lives, and the offered army noted as the window shows it
// before its OK closes it with nothing taken.
#pragma once

#include "game/shell/manager_list.h"
#include "game/town/screens/army_strip.h"
#include "game/town/screens/garrison_window.h"
#include "game/town/screens/town_manager.h"
#include "game/ui/window_manager.h"
#include "tests/support/screen_harness.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace adventure_testing {

class JoinWindowProbe {
 public:
  JoinWindowProbe() {
    list_ = std::make_unique<managerList>();
    gManagerList = list_.get();
    EXPECT_EQ(list_->AddManager(gWindowManager, -1), 0);
    towns_ = std::make_unique<townManager>();
    gTownManager = towns_.get();
  }
  ~JoinWindowProbe() {
    gTownManager = nullptr;
    towns_.reset();
    if (gManagerList) gManagerList->RemoveManager(gWindowManager);
    gManagerList = nullptr;
    list_.reset();
  }
  JoinWindowProbe(const JoinWindowProbe&) = delete;
  JoinWindowProbe& operator=(const JoinWindowProbe&) = delete;

  // The next join window's offered stacks, as {type, count}, are noted in
  // offered; then OK closes it.
  void expect(testing_support::ScreenHarness& screen) {
    screen.Then([this] {
      ++opened;
      armyStrip* strip = gTownManager ? gTownManager->topStrip : nullptr;
      if (!strip || !strip->army) return;
      for (int slot = 0; slot < armyGroup::kSlots; ++slot) {
        if (strip->army->type[slot] >= 0) offered.push_back({strip->army->type[slot], strip->army->count[slot]});
      }
    });
    screen.Click(kGarrisonWindowX + 399 + 32, kGarrisonWindowY + 314 + 15);
  }

  int opened = 0;
  std::vector<std::pair<int, int>> offered;

 private:
  std::unique_ptr<managerList> list_;
  std::unique_ptr<townManager> towns_;
};

}  // namespace adventure_testing
