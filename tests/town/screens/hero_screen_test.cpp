// The hero screen on the kit's screen: who may dismiss, the army rules
// (select, move, swap, merge, split, the creature window), the doll and the
// held artifact, the shaded tactics button, the hero column, the screen off
// the local human's turn, ShowHeroScreen's refusals, and its pictures.
#include "game/heroes/hero_specialties.h"
#include "game/heroes/hero_tables.h"
#include "game/popups/held_artifact.h"
#include "game/popups/quick_views.h"
#include "game/popups/view_army_window.h"
#include "game/resources/bitmap8.h"
#include "game/resources/resource_manager.h"
#include "game/resources/sprite.h"
#include "game/shell/key_symbols.h"
#include "game/state/game_events.h"
#include "game/state/turn_state.h"
#include "game/town/screens/hero_screen_window.h"
#include "game/town/screens/split_window.h"
#include "game/ui/button.h"
#include "game/ui/requester.h"
#include "game/ui/text_widget.h"
#include "game/ui/window_manager.h"
#include "tests/state/turn_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <functional>
#include <regex>
#include <string>
#include <vector>

using namespace state_testing;

namespace {

// Drives the hero screen as a player would: a test prepares a world with a hero of player 0,
// queues clicks, keys and checks on screen, and then calls ShowHeroScreen, which plays the queue
// while the window is open and returns 1 for a dismissal and 0 otherwise. Input has to be queued
// before that call, and a check queued between two inputs sees the state between them. Checks
// during the run read the globals gHeroScreenWindow, gWindowManager and gHeldArtifact; those after
// it read the hero and the player.
constexpr int kPikes = 1;
constexpr int kArchers = 2;
constexpr int kShown = 9;  // the shown hero's id

// The centre of an item on the screen, read from a window built for it.
std::pair<int, int> centreOf(int item) {
  // The probe is built but not shown, so positions can be taken before the real window exists.
  // Widget positions are relative to the window, hence the window's own x and y are added.
  THeroScreenWindow probe;
  widget* w = probe.FindWidget(item);
  EXPECT_NE(w, nullptr) << item;
  if (!w) return {0, 0};
  return {probe.x + w->x + w->width / 2, probe.y + w->y + w->height / 2};
}

class HeroScreenTest : public ScreenTurnWorld {
 public:
  void SetUp() override {
    ScreenTurnWorld::SetUp();
    LoadHeroTraits();
    LoadHeroClassTraits();
    LoadSecondarySkillTraits();
    LoadHeroSpecialties();
    // Tests add more heroes after this and still go through subject(), so the hero must stay at
    // this address for the whole test.
    shownHero_ = &addHero(kShown, 0);
    hero& h = *shownHero_;
    std::snprintf(h.name, sizeof h.name, "%s", "Orvald");
    h.portrait = kShown;
    h.heroClass = 1;
    h.level = 5;
    h.experience = 4000;
    h.primarySkills[0] = 3;
    h.primarySkills[1] = 2;
    h.primarySkills[2] = 1;
    h.primarySkills[3] = 2;
    h.spellPoints = 12;
    // The starting army is replaced by two stacks: 10 in slot 0 and 4 in slot 2. The cases below
    // count on slots 4 and 5 being empty and on the two types being different.
    h.army.Clear();
    h.army.type[0] = kPikes;
    h.army.count[0] = 10;
    h.army.type[2] = kArchers;
    h.army.count[2] = 4;
    h.AddSecondarySkill(4, 2);
    h.AddSecondarySkill(7, 1);
  }
  void TearDown() override {
    // The table test calls TearDown and SetUp on one fixture object between its cases, so the
    // member has to be reset by hand. The held artifact is a global and would otherwise pass into
    // the next case.
    preview = false;
    gHeldArtifact = artifactEntry{};
    ScreenTurnWorld::TearDown();
  }
  hero& subject() { return *shownHero_; }
  game& world() { return g(); }

  void click(int item) {
    const auto [x, y] = centreOf(item);
    screen.Click(x, y);
  }
  // Built by hand because the press has to carry the shift flag; the release is an ordinary one.
  void shiftClick(int item) {
    const auto [x, y] = centreOf(item);
    uiEvent down;
    down.type = kEventLeftDown;
    down.subtype = x;
    down.itemId = y;
    down.x = x;
    down.y = y;
    down.flags = kModifierShift;
    screen.Queue(down);
    screen.LeftUp(x, y);
  }
  void rightClick(int item) {
    const auto [x, y] = centreOf(item);
    screen.RightDown(x, y);
    screen.RightUp(x, y);
  }
  void key(int symbol) {
    screen.Key(symbol, symbol);
    screen.KeyUp(symbol, symbol);
  }
  // The window on top is of the type.
  template <typename W>
  bool onTop() const {
    // With no window manager or no window on top the answer is false, since a dynamic_cast of null
    // gives null.
    return gWindowManager && dynamic_cast<W*>(gWindowManager->topWindow) != nullptr;
  }
  // The open window's state; -2 and null while none is open.
  static int selectedSlot() { return gHeroScreenWindow ? gHeroScreenWindow->selectedSlot : -2; }
  // False with no window open as well, so a case that expects false after a dialog also checks
  // that the window is still there.
  static bool splitMode() { return gHeroScreenWindow && gHeroScreenWindow->splitMode; }
  static const hero* shownHero() { return gHeroScreenWindow ? gHeroScreenWindow->shownHero : nullptr; }
  static bool enabled(int item) {
    widget* w = gHeroScreenWindow ? gHeroScreenWindow->FindWidget(item) : nullptr;
    return w && (w->flags & kWidgetDisabled) == 0;
  }
  static bool visible(int item) {
    widget* w = gHeroScreenWindow ? gHeroScreenWindow->FindWidget(item) : nullptr;
    return w && w->IsVisible();
  }
  // An artifact that may be worn in some doll slots 0-15 but not in all of
  // them: the first slot it fits and the first it does not.
  static int fittingArtifact(int* fits, int* refuses) {
    for (int id = 7; id < 127; ++id) {
      // Bit s of the mask stands for doll slot s. Masks with none or all of the low 16 bits set
      // cannot give both a fitting and a refusing slot and are passed over.
      const uint32_t mask = gArtifactTraits[id].slotMask & 0xFFFF;
      if (mask == 0 || mask == 0xFFFF) continue;
      for (int s = 0; s < 16; ++s) {
        // Later matches replace earlier ones: mask 0x0006 leaves fits at 2, while refuses becomes
        // 0, the lowest clear bit.
        if ((mask >> s) & 1) *fits = s;
      }
      for (int s = 0; s < 16; ++s) {
        if (!((mask >> s) & 1)) {
          *refuses = s;
          return id;
        }
      }
    }
    // No artifact qualified; the caller stops the test on a negative id, before fits and refuses
    // are used as slot numbers.
    return -1;
  }

  // The cases' screen is a preview.
  bool preview = false;

 private:
  hero* shownHero_ = nullptr;
};

// Runs the table below through one loop. A row prepares the world, queues its input and checks,
// and looks at the result after closing; a null function is skipped.
TEST_F(HeroScreenTest, TheRulesOfTheScreen) {
  struct Case {
    const char* name;
    std::function<void(HeroScreenTest&)> setUp;   // before the screen opens
    std::function<void(HeroScreenTest&)> script;  // queued input and checks while it is open
    std::function<void(HeroScreenTest&)> after;   // once it closed
  };
  // Static locals can be used in the lambdas without capturing them. The two slots come first
  // because the search that sets artifact writes into them.
  static int fits = -1, refuses = -1;
  static const int artifact = fittingArtifact(&fits, &refuses);
  ASSERT_GE(artifact, 0);
  const std::vector<Case> cases = {
      {"a single hero without a town cannot be dismissed", nullptr,
       [](HeroScreenTest& t) { t.screen.Then([] { EXPECT_FALSE(enabled(kHeroScreenDismiss)); }); }, nullptr},
      {"a second hero allows dismissal", [](HeroScreenTest& t) { t.addHero(11, 0); },
       [](HeroScreenTest& t) { t.screen.Then([] { EXPECT_TRUE(enabled(kHeroScreenDismiss)); }); }, nullptr},
      {"a hero in a town cannot be dismissed",
       [](HeroScreenTest& t) {
         // With a second hero present, the town is what is left to forbid the dismissal.
         t.addHero(11, 0);
         town& place = t.addTown(0, 0, 5, 5);
         t.subject().placement.savedObjectKind = kObjectTown;
         t.subject().placement.savedObjectFlag = 1;
         t.subject().placement.savedObjectIndex = place.id;
       },
       [](HeroScreenTest& t) { t.screen.Then([] { EXPECT_FALSE(enabled(kHeroScreenDismiss)); }); }, nullptr},
      {"the loss condition's hero cannot be dismissed",
       [](HeroScreenTest& t) {
         t.addHero(11, 0);
         t.world().header.loss.kind = 1;
         t.world().header.loss.hero = kShown;
       },
       [](HeroScreenTest& t) { t.screen.Then([] { EXPECT_FALSE(enabled(kHeroScreenDismiss)); }); }, nullptr},
      {"a shift-click on an empty slot splits",
       nullptr,
       [](HeroScreenTest& t) {
         // The first click selects the source stack and the shift-click names the target. Of the
         // 10 in slot 0, the typed 3 go to slot 4 and 7 stay behind.
         t.click(kHeroScreenFirstArmySlot + 0);
         t.shiftClick(kHeroScreenFirstArmySlot + 4);
         t.screen.Then([] { EXPECT_NE(dynamic_cast<TSplitWindow*>(gWindowManager->GetTopWindow()), nullptr); });
         t.key('3');
         t.key(kKeyReturn);
       },
       [](HeroScreenTest& t) {
         EXPECT_EQ(t.subject().army.count[0], 7);
         EXPECT_EQ(t.subject().army.type[4], kPikes);
         EXPECT_EQ(t.subject().army.count[4], 3);
       }},
      {"the split button splits into the next slot clicked",
       nullptr,
       [](HeroScreenTest& t) {
         t.click(kHeroScreenFirstArmySlot + 0);
         t.screen.Then([] { EXPECT_TRUE(enabled(kHeroScreenSplit)); });
         t.click(kHeroScreenSplit);
         t.screen.Then([] {
           EXPECT_TRUE(splitMode());
           EXPECT_TRUE(visible(kHeroScreenFirstArmySlot + 5)) << "empty slots show where the stack may go";
         });
         t.click(kHeroScreenFirstArmySlot + 5);
         t.screen.Then([] { EXPECT_NE(dynamic_cast<TSplitWindow*>(gWindowManager->GetTopWindow()), nullptr); });
         // Escape here answers the split window alone: the hero screen stays open, leaves split
         // mode and keeps all 10 in slot 0. The loop's own Escape closes the screen later.
         t.key(kKeyEscape);
         t.screen.Then([] {
           EXPECT_NE(gHeroScreenWindow, nullptr);
           EXPECT_FALSE(splitMode());
         });
       },
       [](HeroScreenTest& t) {
         EXPECT_EQ(t.subject().army.count[0], 10) << "cancelled";
       }},
      {"a plain click moves the whole stack", nullptr,
       [](HeroScreenTest& t) {
         t.click(kHeroScreenFirstArmySlot + 0);
         t.click(kHeroScreenFirstArmySlot + 4);
         t.screen.Then([] { EXPECT_EQ(selectedSlot(), -1); });
       },
       [](HeroScreenTest& t) {
         EXPECT_EQ(t.subject().army.type[0], -1);
         EXPECT_EQ(t.subject().army.type[4], kPikes);
         EXPECT_EQ(t.subject().army.count[4], 10);
       }},
      {"two stacks swap", nullptr,
       [](HeroScreenTest& t) {
         t.click(kHeroScreenFirstArmySlot + 0);
         t.click(kHeroScreenFirstArmySlot + 2);
       },
       [](HeroScreenTest& t) {
         EXPECT_EQ(t.subject().army.type[0], kArchers);
         EXPECT_EQ(t.subject().army.type[2], kPikes);
       }},
      {"the selected slot clicked again opens the creature window and drops the selection", nullptr,
       [](HeroScreenTest& t) {
         t.click(kHeroScreenFirstArmySlot + 2);
         t.click(kHeroScreenFirstArmySlot + 2);
         t.screen.Then([&t] {
           EXPECT_TRUE(t.onTop<TViewArmyWindow>());
           EXPECT_EQ(selectedSlot(), -1);
         });
         t.key(kKeyEscape);
         t.screen.Then([&t] { EXPECT_TRUE(t.onTop<THeroScreenWindow>()); });
       },
       nullptr},
      {"the same creature merges, stopping at the int32 limit",
       [](HeroScreenTest& t) {
         t.subject().army.type[2] = kPikes;
         // Adding 10 to INT32_MAX - 5 would exceed the limit by 5, so the sum is held at
         // INT32_MAX. The source slot is emptied all the same.
         t.subject().army.count[2] = INT32_MAX - 5;
       },
       [](HeroScreenTest& t) {
         t.click(kHeroScreenFirstArmySlot + 0);
         t.click(kHeroScreenFirstArmySlot + 2);
       },
       [](HeroScreenTest& t) {
         EXPECT_EQ(t.subject().army.type[0], -1);
         EXPECT_EQ(t.subject().army.count[2], INT32_MAX);
       }},
      {"a doll slot that refuses the held artifact does nothing",
       [](HeroScreenTest& t) { t.subject().backpack[0] = {artifact, -1}, t.subject().backpackCount = 1; },
       [](HeroScreenTest& t) {
         t.click(kHeroScreenFirstBackpack + 0);
         t.screen.Then([] { EXPECT_EQ(gHeldArtifact.id, artifact); });
         t.click(kHeroScreenFirstDollSlot + refuses);
         t.screen.Then([&t] {
           EXPECT_EQ(gHeldArtifact.id, artifact);
           EXPECT_EQ(t.subject().doll[refuses].id, -1);
         });
         // The same artifact then goes into a slot its mask allows, which shows that the refusal
         // came from the slot.
         t.click(kHeroScreenFirstDollSlot + fits);
         t.screen.Then([&t] {
           EXPECT_EQ(gHeldArtifact.id, -1);
           EXPECT_EQ(t.subject().doll[fits].id, artifact);
         });
       },
       nullptr},
      {"closing while holding an artifact gives it back",
       [](HeroScreenTest& t) { t.subject().backpack[0] = {artifact, -1}, t.subject().backpackCount = 1; },
       [](HeroScreenTest& t) {
         t.click(kHeroScreenFirstBackpack + 0);
         t.screen.Then([&t] {
           EXPECT_EQ(gHeldArtifact.id, artifact);
           // A held artifact does not count as the hero's, so closing has to put it back, as the
           // checks afterwards confirm.
           EXPECT_FALSE(t.subject().HasArtifact(artifact));
         });
       },
       [](HeroScreenTest& t) {
         EXPECT_EQ(gHeldArtifact.id, -1);
         EXPECT_TRUE(t.subject().HasArtifact(artifact));
       }},
      {"without skill 19 the tactics button is shaded and ignores clicks", nullptr,
       [](HeroScreenTest& t) {
         t.screen.Then([] { EXPECT_FALSE(enabled(kHeroScreenArmyOptionToggle)); });
         t.click(kHeroScreenArmyOptionToggle);
       },
       [](HeroScreenTest& t) { EXPECT_EQ(t.subject().armyOptions & 2, 0); }},
      {"with skill 19 the tactics button toggles bit 1",
       [](HeroScreenTest& t) { t.subject().AddSecondarySkill(kHeroScreenTacticsSkill, 1); },
       [](HeroScreenTest& t) {
         t.screen.Then([] { EXPECT_TRUE(enabled(kHeroScreenArmyOptionToggle)); });
         // One click on the toggle turns bit 1 on and the set button turns bit 0 on, 2 + 1, which
         // gives the 3 expected below.
         t.click(kHeroScreenArmyOptionToggle);
         t.click(kHeroScreenArmyOptionSet);
       },
       [](HeroScreenTest& t) { EXPECT_EQ(t.subject().armyOptions & 3, 3); }},
      {"at most eight heroes are listed",
       [](HeroScreenTest& t) {
         // Ids 20 to 26 are seven heroes, eight with the shown one.
         for (int id = 20; id < 27; ++id) t.addHero(id, 0);
       },
       [](HeroScreenTest& t) {
         t.screen.Then([] {
           for (int k = 0; k < kHeroScreenListLength; ++k) EXPECT_TRUE(visible(kHeroScreenFirstListHero + k)) << k;
           EXPECT_NE(gHeroScreenWindow->FindWidget(kHeroScreenFirstListHero + kHeroScreenListLength - 1), nullptr);
           EXPECT_TRUE(visible(kHeroScreenListFrame));
         });
         // The column follows the order in which the heroes were added: 9, 20, 21, 22, so entry 3
         // is hero 22.
         t.click(kHeroScreenFirstListHero + 3);
         t.screen.Then([] {
           // A failure leaves the lambda here, so the null pointer is not read below.
           ASSERT_NE(shownHero(), nullptr);
           EXPECT_EQ(shownHero()->id, 22);
           EXPECT_EQ(gHeroScreenWindow->listIndex, 3);
         });
       },
       nullptr},
      {"fewer heroes leave the rest of the column unlisted", [](HeroScreenTest& t) { t.addHero(11, 0); },
       [](HeroScreenTest& t) {
         t.screen.Then([] {
           EXPECT_TRUE(visible(kHeroScreenFirstListHero + 1));
           EXPECT_FALSE(visible(kHeroScreenFirstListHero + 2));
         });
       },
       nullptr},
      {"in preview mode the column is hidden, no dismissal, and a click only selects",
       [](HeroScreenTest& t) {
         // Two heroes would otherwise allow a dismissal and fill the column, so both refusals come
         // from the preview.
         t.addHero(11, 0);
         t.preview = true;
       },
       [](HeroScreenTest& t) {
         t.screen.Then([] {
           EXPECT_FALSE(visible(kHeroScreenFirstListHero + 0));
           EXPECT_FALSE(enabled(kHeroScreenDismiss));
         });
         // Outside preview these two clicks would swap the stacks. Here the second moves the
         // selection to slot 2, and the click on the empty slot 4 clears it; the army stays as it
         // was.
         t.click(kHeroScreenFirstArmySlot + 0);
         t.click(kHeroScreenFirstArmySlot + 2);
         t.screen.Then([] { EXPECT_EQ(selectedSlot(), 2); });
         t.click(kHeroScreenFirstArmySlot + 4);
         t.screen.Then([] { EXPECT_EQ(selectedSlot(), -1); });
       },
       [](HeroScreenTest& t) {
         EXPECT_EQ(t.subject().army.type[0], kPikes);
         EXPECT_EQ(t.subject().army.type[2], kArchers);
       }},
      {"off the local human's turn only close works",
       [](HeroScreenTest& t) {
         t.addHero(11, 0);
         // The shown hero still belongs to player 0, so from here on it is another player's turn.
         selectPlayer(1);
       },
       [](HeroScreenTest& t) {
         t.click(kHeroScreenFirstArmySlot + 0);
         t.click(kHeroScreenFirstArmySlot + 2);
         t.click(kHeroScreenArmyOptionSet);
         t.click(kHeroScreenFirstDollSlot + 0);
         t.screen.Then([] {
           EXPECT_FALSE(enabled(kHeroScreenDismiss));
           EXPECT_FALSE(enabled(kHeroScreenSplit));
           EXPECT_TRUE(enabled(kHeroScreenClose));
           EXPECT_EQ(selectedSlot(), -1);
         });
       },
       [](HeroScreenTest& t) {
         EXPECT_EQ(t.subject().army.type[0], kPikes);
         EXPECT_EQ(t.subject().armyOptions & 1, 0);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh hero each time.
    TearDown();
    // Googletest has already run one SetUp before the body and runs one TearDown after it, so the
    // calls in the loop start with TearDown and end with SetUp.
    SetUp();
    if (c.setUp) c.setUp(*this);
    if (c.script) c.script(*this);
    key(kKeyEscape);
    EXPECT_EQ(ShowHeroScreen(kShown, false, false, false, preview), 0);
    // A queued check that did not run cannot fail, so an empty queue is part of the proof.
    EXPECT_EQ(screen.Pending(), 0u);
    EXPECT_EQ(gHeroScreenWindow, nullptr);
    if (c.after) c.after(*this);
    screen.ClearScript();
  }
}

// A right press on another hero of the column shows that hero's full quick
// view centred at (420, 370) until the button is released; the screen stays
// on its hero.
TEST_F(HeroScreenTest, ARightPressOnTheHeroColumnShowsThatHerosFullViewUntilReleased) {
  hero& other = addHero(11, 0);
  std::snprintf(other.name, sizeof other.name, "%s", "Tessa");
  other.army.Clear();
  other.army.type[0] = kArchers;
  other.army.count[0] = 3;
  // The column shows heroes in the order of the player's list, so the hero's index there gives the
  // entry.
  const int entry = kHeroScreenFirstListHero + g().players[0].FindHero(11);
  struct Seen {
    std::string name;
    int x = -1, y = -1;
    bool skills = false, morale = false;
  } seen;
  bool closed = false;
  const auto [x, y] = centreOf(entry);
  screen.RightDown(x, y);
  screen.Then([&] {
    auto* view = dynamic_cast<TQuickHeroWindow*>(gWindowManager->GetTopWindow());
    ASSERT_NE(view, nullptr) << "no quick view on top";
    auto* name = dynamic_cast<textWidget*>(view->FindWidget(2002));
    seen.name = name ? name->GetText() : "";
    seen.x = view->x;
    seen.y = view->y;
    seen.skills = view->FindWidget(2003) != nullptr;
    seen.morale = view->FindWidget(2008) != nullptr;
  });
  screen.MoveTo(x + 5, y + 5);
  screen.RightUp(x + 5, y + 5);
  screen.Then([&] {
    closed = onTop<THeroScreenWindow>();
    EXPECT_EQ(shownHero(), &subject());
  });
  key(kKeyEscape);
  ShowHeroScreen(kShown, false, false, false);
  EXPECT_EQ(seen.name, "Tessa");
  // The view is 194 by 186, so a centre of (420, 370) puts its corner at (323, 277).
  EXPECT_EQ(seen.x, 420 - 194 / 2);
  EXPECT_EQ(seen.y, 370 - 186 / 2);
  EXPECT_TRUE(seen.skills) << "the full view shows the skills";
  EXPECT_TRUE(seen.morale);
  EXPECT_TRUE(closed) << "the release closed the view";
  EXPECT_EQ(screen.Pending(), 0u);
}

TEST_F(HeroScreenTest, OnlyAHeroOfTheLocalPlayerOpensTheScreen) {
  addHero(30, 1);
  int opened = 0;
  // 30 belongs to player 1 and 12 was not added in this test; -1, 128 and 200 name no hero of
  // player 0 either.
  for (int id : {-1, 128, 200, 30, 12}) {
    SCOPED_TRACE(id);
    // Would count if the screen played the queue. ClearScript drops the unused steps before the
    // next id.
    screen.Then([&] { ++opened; });
    key(kKeyEscape);
    EXPECT_EQ(ShowHeroScreen(id, false, false, false), 0);
    EXPECT_EQ(gHeroScreenWindow, nullptr);
    screen.ClearScript();
  }
  EXPECT_EQ(opened, 0);
}

// Opening the screen, the map lets go of the ambient samples it does not
// play, keeping four.
TEST_F(HeroScreenTest, OpeningTheScreenReleasesTheMapsUnusedAmbientSamples) {
  struct ambientWatch : gameEvents {
    std::vector<int> kept;
    void ReleaseUnusedAmbientSamples(int keep) override { kept.push_back(keep); }
  } watch;
  gameEvents* installed = &GameEvents();
  SetGameEvents(&watch);
  key(kKeyEscape);
  EXPECT_EQ(ShowHeroScreen(kShown, false, false, false), 0);
  // watch is a local, so the earlier receiver is put back before it goes out of scope.
  SetGameEvents(installed);
  EXPECT_EQ(watch.kept, std::vector<int>{4});
}

TEST_F(HeroScreenTest, ADismissedHeroLeavesItsPlayer) {
  addHero(11, 0);
  click(kHeroScreenDismiss);
  answer(kKeyReturn);
  // No Escape is queued: confirming the dismissal closes the screen by itself, and the return
  // value is 1.
  EXPECT_EQ(ShowHeroScreen(kShown, false, false, false), 1);
  EXPECT_EQ(g().players[0].FindHero(kShown), -1);
  EXPECT_EQ(g().players[0].FindHero(11), 0);
  EXPECT_EQ(screen.Pending(), 0u);
}

TEST_F(HeroScreenTest, CancellingTheDismissalKeepsTheHero) {
  addHero(11, 0);
  click(kHeroScreenDismiss);
  answer(kKeyEscape);
  // The first Escape declines the question, and this one closes the screen, which is still open.
  key(kKeyEscape);
  EXPECT_EQ(ShowHeroScreen(kShown, false, false, false), 0);
  EXPECT_EQ(g().players[0].FindHero(kShown), 0);
}

// Clicking the portrait shows one text, and the rows tell which. An entry past the heroes' own
// depends on hero, campaign and scenario together: hero 5 in campaign 3 gets entry 129 at scenario
// index 2 and entry 5 at index 1. A hero whose name differs from the one in gHeroTraits gets that
// name in place of a biography.
TEST_F(HeroScreenTest, ThePortraitTellsTheBiography) {
  struct Case {
    const char* name;
    int heroId;
    bool renamed;
    int campaign, scenario;  // -1: no campaign game
    std::string expected;
  } cases[] = {
      {"its own", kShown, false, -1, -1, gHeroBiographies[kShown]},
      {"a renamed hero's name", kShown, true, -1, -1, "Orvald"},
      {"the first campaign's hero", 4, false, 1, 0, gHeroBiographies[128]},
      {"the third campaign's hero", 5, false, 3, 2, gHeroBiographies[129]},
      {"another scenario keeps the hero's own", 5, false, 3, 1, gHeroBiographies[5]},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    hero& h = c.heroId == kShown ? subject() : addHero(c.heroId, 0);
    // SetUp names the shown hero Orvald, so the rows that are not renamed need the table's name
    // put back.
    std::snprintf(h.name, sizeof h.name, "%s", c.renamed ? "Orvald" : gHeroTraits[c.heroId].name);
    gIsCampaignGame = c.campaign >= 0;
    world().campaign.campaignId = static_cast<int8_t>(std::max(c.campaign, 0));
    world().campaign.scenarioIndex = static_cast<int8_t>(std::max(c.scenario, 0));
    shown.clear();
    click(kHeroScreenPortrait);
    answer();
    key(kKeyEscape);
    ShowHeroScreen(c.heroId, false, false, false);
    ASSERT_EQ(texts().size(), 1u);
    EXPECT_EQ(texts()[0], c.expected);
    shown.clear();
  }
  gIsCampaignGame = false;
}

TEST_F(HeroScreenTest, TheTurnTimerClosesTheScreenAndAHeldArtifactGoesBack) {
  subject().backpack[0] = {12, -1};
  subject().backpackCount = 1;
  click(kHeroScreenFirstBackpack + 0);
  // The hook is set from inside the run, once the artifact is in hand; set earlier, it could end
  // the screen before the pick-up.
  screen.Then([&] {
    EXPECT_EQ(gHeldArtifact.id, 12);
    gRequesterHooks.turnTimerExpired = [] { return true; };
  });
  // No Escape follows, so the expired timer has to be what closes the screen; the move gives the
  // loop one more event.
  screen.MoveTo(10, 10);
  EXPECT_EQ(ShowHeroScreen(kShown, false, false, false), 0);
  gRequesterHooks.turnTimerExpired = nullptr;
  EXPECT_EQ(gWindowManager->modalResult, kHeroScreenClosedForNetwork);
  EXPECT_EQ(gHeldArtifact.id, -1);
  EXPECT_TRUE(subject().HasArtifact(12));
  EXPECT_EQ(g().players[0].FindHero(kShown), 0) << "nothing dismissed";
}

TEST_F(HeroScreenTest, StatusLinesNameWhatAClickWouldDo) {
  subject().army.type[3] = kPikes;
  subject().army.count[3] = 2;
  // StatusLine can be asked without running the screen: the window needs its hero and one update.
  THeroScreenWindow window;
  window.shownHero = &subject();
  UpdateHeroScreen(window);
  const std::string pikes = CreatureNameOrEmpty(kPikes, true);
  const std::string pike = CreatureNameOrEmpty(kPikes, false);
  EXPECT_EQ(window.StatusLine(kHeroScreenFirstArmySlot + 0, false), "Select " + pike);
  EXPECT_EQ(window.StatusLine(kHeroScreenFirstArmySlot + 5, false), "View the specialty") << "an empty slot";
  // With a stack selected, the line names that stack and the action depends on the slot pointed
  // at: empty slot 5 gives a move, or a split when the second argument is true; slot 3, of the
  // same type, a combine; slot 2, of another type, a swap.
  window.selectedSlot = 0;
  EXPECT_EQ(window.StatusLine(kHeroScreenFirstArmySlot + 5, false), "Move " + pikes);
  EXPECT_EQ(window.StatusLine(kHeroScreenFirstArmySlot + 5, true), "Split " + pikes);
  EXPECT_EQ(window.StatusLine(kHeroScreenFirstArmySlot + 3, false), "Combine " + pikes);
  EXPECT_EQ(window.StatusLine(kHeroScreenFirstArmySlot + 2, false), "Swap " + pike);
  EXPECT_EQ(window.StatusLine(kHeroScreenDismiss, false), "Dismiss Orvald");
  EXPECT_EQ(window.StatusLine(kHeroScreenClose, false), "Return to the map");
  gHeldArtifact = {7, -1};
  EXPECT_EQ(window.StatusLine(kHeroScreenClose, false), "") << "nothing while an artifact is held";
  gHeldArtifact = artifactEntry{};
}

TEST_F(HeroScreenTest, TheScreen) {
  addHero(11, 0);
  subject().doll[0] = {7, -1};
  subject().backpack[0] = {12, -1};
  subject().backpack[1] = {3, -1};
  subject().backpackCount = 2;
  std::string golden, split, holding;
  // The three comparisons are made during one run of the screen and kept as text; an empty text
  // means the picture matched.
  screen.Then([&] { golden = screen.CompareWithGolden("hero_screen.png"); });
  click(kHeroScreenFirstArmySlot + 0);
  click(kHeroScreenSplit);
  screen.Then([&] { split = screen.CompareWithGolden("hero_screen_split.png"); });
  click(kHeroScreenFirstArmySlot + 0);
  click(kHeroScreenFirstArmySlot + 0);
  key(kKeyEscape);  // the creature window
  click(kHeroScreenFirstBackpack + 0);
  screen.Then([&] { holding = screen.CompareWithGolden("hero_screen_holding.png"); });
  key(kKeyEscape);
  ShowHeroScreen(kShown, false, false, false);
  EXPECT_EQ(golden, "");
  EXPECT_EQ(split, "");
  EXPECT_EQ(holding, "");
}

TEST_F(HeroScreenTest, TheKitHoldsWhatTheScreenShows) {
  // Sprites with at least the frames the screen indexes: the crest's "no
  // owner", morale and luck -3..+3, every skill level, the held artifact's
  // slot highlight, and the buttons' normal, pressed and shaded faces.
  const std::pair<const char*, int> sprites[] = {
      {"crest58.def", 9},  {"imrlb.def", 7},   {"ilckb.def", 7},   {"secskill.def", 87}, {"pskil42.def", 6},
      {"artifact.def", 128}, {"un44.def", 128}, {"hsbtns.def", 3},  {"hsbtns2.def", 3},  {"hsbtns3.def", 3},
      {"hsbtns4.def", 3},  {"hsbtns5.def", 3},  {"hsbtns6.def", 3}, {"hsbtns7.def", 3},  {"hsbtns8.def", 3},
      {"hsbtns9.def", 3},
  };
  for (const auto& [name, frames] : sprites) {
    CSprite* sprite = ResourceManager::GetSprite(name);
    ASSERT_NE(sprite, nullptr) << name;
    EXPECT_GE(sprite->FrameCount(0), frames) << name;
    ResourceManager::ReleaseSprite(sprite);
  }
  const struct {
    const char* name;
    int width, height;
  } pictures[] = {{"heroscr3.pcx", 672, 586}, {"HeroBar.pcx", 656, 19}};
  for (const auto& picture : pictures) {
    Bitmap816* bitmap = ResourceManager::GetBitmap8(picture.name);
    ASSERT_NE(bitmap, nullptr) << picture.name;
    EXPECT_EQ(bitmap->GetWidth(), picture.width) << picture.name;
    EXPECT_EQ(bitmap->GetHeight(), picture.height) << picture.name;
    ResourceManager::Release(bitmap);
  }
  // The hero-screen texts take the names their lines are given.
  const std::regex pattern("%s");
  const std::pair<int, int> arguments[] = {{1, 1}, {10, 1}, {12, 1}, {13, 1}, {16, 1}, {19, 1}, {20, 1}, {21, 2},
                                           {0, 0},  {17, 0}, {27, 0}, {32, 0}};
  for (const auto& [index, count] : arguments) {
    ASSERT_NE(gHeroScreenText[index], nullptr) << index;
    const std::string text = gHeroScreenText[index];
    // Counts the matches of %s in the text. Entry 21 takes two names and the rows with 0 take
    // none; a printf-style call given fewer arguments than the text asks for would read values
    // that were not passed.
    EXPECT_EQ(std::distance(std::sregex_iterator(text.begin(), text.end(), pattern), std::sregex_iterator()), count)
        << index << ": " << text;
  }
  // The campaign rows of the biography test expect these two entries beyond the heroes' own.
  for (int entry : {128, 129}) {
    ASSERT_NE(gHeroBiographies[entry], nullptr);
    EXPECT_STRNE(gHeroBiographies[entry], "") << entry;
  }
}

}  // namespace
