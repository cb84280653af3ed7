// The quick views on the kit's screen: the army pictures and counts at each
// detail level with the hero's masking, the monster's lines, what each
// level of the hero and town views shows, the placing near the screen's
// corners, and what closes a view.
#include "game/heroes/army_size_text.h"
#include "game/heroes/creature_table.h"
#include "game/heroes/hero_tables.h"
#include "game/popups/quick_views.h"
#include "game/shell/format.h"
#include "game/shell/key_symbols.h"
#include "game/state/owned_objects.h"
#include "game/ui/icon_widget.h"
#include "game/ui/text_widget.h"
#include "game/ui/window_manager.h"
#include "tests/state/turn_fixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace state_testing;

namespace {

// Checks the builders of army entries and creature lines on their own first, then the windows
// themselves. Expected words and names are looked up in the text and creature tables, so the tests
// hold whatever wording those contain. The window tests ask for widgets by item number, and a null
// result means that the detail level leaves the item out. SetUp gives every test the same army,
// which the hero, town and garrison tests copy into their own objects before a view is built.
constexpr int kPikes = 1;
constexpr int kArchers = 2;

class QuickViewsTest : public ScreenTurnWorld {
 public:
  void SetUp() override {
    ScreenTurnWorld::SetUp();
    LoadHeroTraits();
    army_.Clear();
    army_.type[0] = kPikes;
    army_.count[0] = 10000;
    // Slots 1 and 2 stay empty, so the second entry expected in the tests comes from slot 3: the
    // entries close up over gaps.
    army_.type[3] = kArchers;
    army_.count[3] = 1;
  }
  armyGroup army_;
};

// Writes entries as one string, such as "[1:10k][2:1]", so a single comparison covers their
// number, order, types and counts, and a failure prints both lists. No entries give an empty
// string.
std::string describe(const std::vector<QuickArmyEntry>& entries) {
  std::string text;
  for (const QuickArmyEntry& e : entries) text += "[" + std::to_string(e.type) + ":" + e.count + "]";
  return text;
}

// Reads the traits without a null check, so the type must have a table entry.
int aiValue(int type) { return GetCreatureTraits(type)->aiValue; }

// The most valuable creature of the faction among types 0-117, the lowest
// type winning ties.
int bestOfFaction(int faction) {
  int best = -1;
  for (int type = 0; type <= 117; ++type) {
    const creatureTraits* t = GetCreatureTraits(type);
    // The test for best < 0 comes first, so aiValue is never asked about type -1. A faction
    // without creatures leaves -1, which the caller rules out with ASSERT_GE.
    if (t && t->faction == faction && (best < 0 || t->aiValue > aiValue(best))) best = type;
  }
  return best;
}

TEST_F(QuickViewsTest, ArmyPicturesAndCountsByLevelAndMasking) {
  const std::string band1 = GetArmySizeText(1, 0), bandMany = GetArmySizeText(10000, 0), bandNone = GetArmySizeText(0, 0);
  // On equal values the type in the lower slot, kPikes, is expected.
  const int mostValuable = aiValue(kArchers) > aiValue(kPikes) ? kArchers : kPikes;
  const int m = mostValuable;
  const int faction = 2;
  const int f = bestOfFaction(faction);
  ASSERT_GE(f, 0);
  const auto e = [](int type, std::string count) { return QuickArmyEntry{type, std::move(count)}; };
  struct Case {
    const char* name;
    int detail;
    bool heroView;
    int mask, faction;
    std::vector<QuickArmyEntry> expected;
  };
  // A town view lags a hero view by one level: band words come at level 1 for a hero and level 2
  // for a town. A mask of -1 hides nothing. Masks 0 and 1 change just the pictures, 2 also makes
  // the counts zero, and 3 swaps in the faction's best creature. Masked armies still give two
  // entries, one for each filled slot.
  const std::vector<Case> cases = {
      {"hero, level 0: no army", 0, true, -1, -1, {}},
      {"hero, level 1: band words", 1, true, -1, -1, {e(kPikes, bandMany), e(kArchers, band1)}},
      {"hero, level 2: counts, 10000 as 10k", 2, true, -1, -1, {e(kPikes, "10k"), e(kArchers, "1")}},
      {"town, level 1: pictures only", 1, false, -1, -1, {e(kPikes, ""), e(kArchers, "")}},
      {"town, level 2: band words", 2, false, -1, -1, {e(kPikes, bandMany), e(kArchers, band1)}},
      {"town, level 3: counts", 3, false, -1, -1, {e(kPikes, "10k"), e(kArchers, "1")}},
      {"masked at 0: one picture, true counts", 2, true, 0, faction, {e(m, "10k"), e(m, "1")}},
      {"masked at 1: one picture, true words", 1, true, 1, faction, {e(m, bandMany), e(m, band1)}},
      {"masked at 2: one picture, zero counts", 2, true, 2, faction, {e(m, "0"), e(m, "0")}},
      {"masked at 3: the faction's best, zero counts", 2, true, 3, faction, {e(f, "0"), e(f, "0")}},
      {"masked at 3, random faction: the army's best", 1, true, 3, -1, {e(m, bandNone), e(m, bandNone)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(describe(QuickArmyEntries(army_, c.detail, c.heroView, c.mask, c.faction)), describe(c.expected));
  }
  // 9999 is the last count written in full; 10000 above already became "10k".
  army_.count[0] = 9999;
  EXPECT_EQ(QuickArmyEntries(army_, 2, true, -1, -1)[0].count, "9999");
}

TEST_F(QuickViewsTest, MonsterLines) {
  struct Case {
    bool exact;
    int type, count;
    std::string expected;
  };
  const std::string one = CreatureNameOrEmpty(kPikes, false), many = CreatureNameOrEmpty(kPikes, true);
  // Creature lines shorten from 1000 on, not from 10000 as army counts do, and they round down:
  // 2500 gives "2k". Types 122 and 130 have no name here, which leaves the number and its trailing
  // space.
  const std::vector<Case> cases = {
      {true, kPikes, 1, "1 " + one},
      {true, kPikes, 999, "999 " + many},
      {true, kPikes, 1000, "1k " + many},
      {true, kPikes, 2500, "2k " + many},
      {false, kPikes, 30, std::string(GetArmySizeText(30, 1)) + " " + many},
      {true, 122, 5, "5 "},
      {true, 130, 1, "1 "},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(QuickCreatureCountLine(c.exact, c.type, c.count), c.expected) << c.type << " x " << c.count;
  }
  // The first argument chooses the sentence, text 245 for 3 and text 246 for 0, and the second is
  // the number put into it.
  EXPECT_EQ(QuickCreatureDispositionLine(3, 250), FormatString(GeneralTextOrEmpty(245).c_str(), 250));
  EXPECT_EQ(QuickCreatureDispositionLine(0, 0), FormatString(GeneralTextOrEmpty(246).c_str(), 0));
}

TEST_F(QuickViewsTest, HeroViewShowsSkillsOnlyAtFullDetail) {
  hero& h = addHero(9, 0);
  h.army = army_;
  struct Case {
    int detail;
    bool skills, army;
  };
  // The army appears from level 1, the items 2003 and 2008 only at level 2.
  for (const Case& c : std::vector<Case>{{0, false, false}, {1, false, true}, {2, true, true}}) {
    TQuickHeroWindow view(h, c.detail);
    EXPECT_NE(view.FindWidget(2002), nullptr) << "the name at every level";
    EXPECT_EQ(view.FindWidget(2003) != nullptr, c.skills) << c.detail;
    EXPECT_EQ(view.FindWidget(2008) != nullptr, c.skills) << c.detail;
    EXPECT_EQ(view.FindWidget(2011) != nullptr, c.army) << c.detail;
  }
}

TEST_F(QuickViewsTest, TownViewByLevel) {
  town& place = addTown(0, 1, 10, 10);
  place.garrisonArmy = army_;
  place.builtBuildings = BuildingBit(kBuildingBasicHall);
  struct Case {
    int detail;
    bool hall, army;
  };
  for (const Case& c : std::vector<Case>{{0, false, false}, {1, false, true}, {2, false, true}, {3, true, true}}) {
    TQuickTownWindow view(place, c.detail);
    // The cast gives null both for a missing item and for one that is no icon, so the assertion
    // covers the two cases before frame is read.
    auto* fort = dynamic_cast<iconWidget*>(view.FindWidget(2004));
    ASSERT_NE(fort, nullptr);
    EXPECT_EQ(fort->frame, 3) << "no fort";
    EXPECT_EQ(view.FindWidget(2003) != nullptr, c.hall) << c.detail;
    EXPECT_EQ(view.FindWidget(2006) != nullptr, c.hall) << c.detail;
    EXPECT_EQ(view.FindWidget(2009) != nullptr, c.army) << c.detail;
  }
  garrison post;
  post.army = army_;
  // A garrison uses the same window class as a town, told apart by the constructor's argument,
  // with its title taken from text 249.
  TQuickTownWindow view(post, 3);
  EXPECT_EQ(view.width, 188);
  auto* title = dynamic_cast<textWidget*>(view.FindWidget(2002));
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(std::string(title->text), ArrayTextOrEmpty(249));
}

TEST_F(QuickViewsTest, CenterOnKeepsTheViewOnTheScreen) {
  town& place = addTown(0, 0, 10, 10);
  struct Case {
    int x, y, left, top;
  };
  // The view opens 97 left of the point and 93 above it: (400, 300) gives 303 and 207. At (799,
  // 599) that would be 702 and 506, pulled back to 605 and 413, and at (0, 0) the negative results
  // become 0.
  for (const Case& c : std::vector<Case>{
           {0, 0, 0, 0}, {799, 0, 605, 0}, {0, 599, 0, 413}, {799, 599, 605, 413}, {400, 300, 303, 207}}) {
    TQuickTownWindow view(place, 3);
    view.CenterOn(c.x, c.y);
    EXPECT_EQ(view.x, c.left) << c.x << "," << c.y;
    EXPECT_EQ(view.y, c.top) << c.x << "," << c.y;
  }
}

TEST_F(QuickViewsTest, KeysAndMotionLeaveTheViewOpenAButtonReleaseClosesIt) {
  hero& h = addHero(9, 0);
  h.army = army_;
  TQuickHeroWindow view(h, 2);
  bool stillOpen = false;
  // The input is queued before the view is shown and played while it runs. The probe sits between
  // the motion and the button release, so it sees the view after the keys but before the closing
  // event.
  screen.Key(kKeyEscape);
  screen.KeyUp(kKeyEscape);
  screen.MoveTo(300, 300);
  screen.Then([&] { stillOpen = view.IsOpen(); });
  screen.RightUp(300, 300);
  ShowQuickHeroWindow(view);
  EXPECT_TRUE(stillOpen);
  EXPECT_FALSE(view.IsOpen());
}

TEST_F(QuickViewsTest, TheViews) {
  hero& h = addHero(9, 0);
  // Name and portrait are fixed because they are part of the golden picture.
  std::snprintf(h.name, sizeof h.name, "%s", "Orvald");
  h.portrait = 9;
  h.army = army_;
  town& place = addTown(0, 1, 10, 10);
  std::snprintf(place.name, sizeof place.name, "%s", "Harrowgate");
  place.garrisonArmy = army_;
  place.builtBuildings |= BuildingBit(kBuildingCitadel) | BuildingBit(kBuildingTownHall);
  garrison post;
  post.army = army_;
  struct Case {
    const char* golden;
    std::function<heroWindow*()> make;
  };
  const std::vector<Case> cases = {
      {"quick_hero.png", [&] { return new TQuickHeroWindow(h, 2); }},
      {"quick_town.png", [&] { return new TQuickTownWindow(place, 3); }},
      {"quick_garrison.png", [&] { return new TQuickTownWindow(post, 2); }},
      {"quick_creature.png", [] { return new TQuickCreatureWindow(true, kPikes, 12, 3, 300); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.golden);
    // The test owns the view and lends the window manager a plain pointer.
    std::unique_ptr<heroWindow> view(c.make());
    CenterQuickView(*view, 400, 300);
    gWindowManager->AddWindow(view.get(), -1, true);
    EXPECT_EQ(screen.CompareWithGolden(c.golden), "");
    // Must come before the view is destroyed at the end of the pass, or the manager would keep a
    // pointer to a deleted window. The picture check is an EXPECT, so a mismatch still reaches
    // this line.
    gWindowManager->RemoveWindow(view.get());
  }
}

}  // namespace
