// The kingdom overview window on the kit's screen: the rows' paging by
// keys and slider, the towns tab, a town picture's press closing with the
// town chosen, a hero row's values, artifact views and backpack turning,
// and a town row's dwellings.
#include "game/heroes/hero_record.h"
#include "game/screens/kingdom_overview.h"
#include "game/screens/kingdom_overview_window.h"
#include "game/shell/key_symbols.h"
#include "game/state/game.h"
#include "game/state/player.h"
#include "game/town/town_record.h"
#include "game/ui/icon_widget.h"
#include "game/ui/slider.h"
#include "game/ui/text_widget.h"
#include "game/ui/window_manager.h"
#include "tests/state/turn_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace state_testing;

namespace {

TEST(OverviewRowValues, SkillsAndExperienceAsARowShowsThem) {
  const int skills[4] = {0, 120, 0, 0};
  const int shown[4] = {0, 99, 1, 1};
  for (int k = 0; k < 4; ++k) EXPECT_EQ(OverviewSkillShown(k, skills[k]), shown[k]) << k;
  EXPECT_EQ(OverviewSkillShown(2, -3), 1);
  EXPECT_EQ(OverviewSkillShown(0, 7), 7);
  EXPECT_EQ(OverviewExperienceText(12345), "12k");
  EXPECT_EQ(OverviewExperienceText(9999), "9999");
}

class Overview : public ScreenTurnWorld {
 public:
  void SetUp() override {
    ScreenTurnWorld::SetUp();
    gOverview = overviewState{};
  }
  void TearDown() override {
    gOverview = overviewState{};
    ScreenTurnWorld::TearDown();
  }
  void heroes(int n) {
    for (int i = 0; i < n; ++i) addHero(10 + i, 0);
  }
  // Runs the overview; the script ends with Enter unless it closed.
  void run(bool closesItself = false) {
    if (!closesItself) {
      screen.Key(kKeyReturn);
      screen.KeyUp(kKeyReturn);
    }
    ShowKingdomOverview(g());
  }
  void key(int symbol) {
    screen.Key(symbol);
    screen.KeyUp(symbol);
  }
  // The text of an item of the open overview.
  static std::string textOf(int item) {
    auto* shown = dynamic_cast<textWidget*>(OverviewWindow()->FindWidget(item));
    return shown ? shown->text : "<none>";
  }
  static int frameOf(int item) {
    auto* shown = dynamic_cast<iconWidget*>(OverviewWindow()->FindWidget(item));
    return shown ? shown->frame : -100;
  }
  static bool visible(int item) {
    widget* w = OverviewWindow()->FindWidget(item);
    return w && w->IsVisible();
  }
};

TEST_F(Overview, KeysAndTheSliderPageSixHeroes) {
  heroes(6);
  struct Step {
    int key, first;
  } steps[] = {{kKeyEnd, 2}, {kKeyHome, 0}, {kKeyPageDown, 2}, {kKeyPageUp, 0}};
  std::vector<int> firsts, knobs;
  int positions = 0;
  screen.Then([&] { positions = OverviewSlider()->GetLastPosition() + 1; });
  for (const Step& s : steps) {
    key(s.key);
    screen.Then([&] {
      firsts.push_back(gOverview.first[kOverviewHeroes]);
      knobs.push_back(OverviewSlider()->GetPosition());
    });
  }
  // The slider's last position shows heroes 3-6: the first row shows the
  // third hero.
  std::string lastRowName;
  screen.Then([&] {
    OverviewSlider()->SetPosition(2);
    OnOverviewSlider(2, OverviewWindow());
    lastRowName = textOf(200 + 186);
  });
  run();
  EXPECT_EQ(positions, 3);
  EXPECT_EQ(firsts, (std::vector<int>{2, 0, 2, 0}));
  EXPECT_EQ(knobs, firsts);
  EXPECT_EQ(lastRowName, std::string(g().heroes[12].name));
}

TEST_F(Overview, TwoHeroesNeverPage) {
  heroes(2);
  int positions = 0;
  key(kKeyEnd);
  key(kKeyPageDown);
  screen.Then([&] { positions = OverviewSlider()->GetLastPosition() + 1; });
  run();
  EXPECT_EQ(gOverview.first[kOverviewHeroes], 0);
  EXPECT_EQ(positions, 1);
}

TEST_F(Overview, TheTownsTabClampsAnOldFirstRowAndATownPictureClosesWithTheTown) {
  heroes(1);
  for (int i = 0; i < 3; ++i) addTown(1, 0, 5 + 3 * i, 5);
  gOverview.first[kOverviewTowns] = 5;
  screen.Click(748 + 24, 528 + 16);  // the towns tab
  int firstTown = -1;
  screen.Then([&] { firstTown = gOverview.first[kOverviewTowns]; });
  // A right press on the second row's town picture.
  screen.RightDown(27 + 29, 116 + 30 + 32);
  screen.RightUp(27 + 29, 116 + 30 + 32);
  run(true);
  EXPECT_EQ(firstTown, 0);
  EXPECT_EQ(gOverview.mode, kOverviewTowns);
  EXPECT_EQ(gOverviewSelection.kind, kOverviewSelectTown);
  EXPECT_EQ(gOverviewSelection.index, g().players[0].towns[1]);
}

TEST_F(Overview, AHeroRowShowsItsValuesViewsAndTurnsItsBackpack) {
  heroes(1);
  hero& h = g().heroes[10];
  h.primarySkills[0] = 0;
  h.primarySkills[1] = 120;
  h.primarySkills[2] = 0;
  h.primarySkills[3] = 0;
  h.experience = 12345;
  for (int slot = 0; slot < hero::kDollSlots; ++slot) h.doll[slot].id = slot == hero::kSpellBookSlot ? 0 : 30 + slot;
  for (int i = 0; i < 12; ++i) h.backpack[i].id = 50 + i;
  h.backpackCount = 12;
  constexpr int B = 200;
  std::vector<std::string> skills;
  std::string experience;
  std::vector<int> view1, forward, back;
  int afterTwelve = -1;
  screen.Then([&] {
    for (int k = 0; k < 4; ++k) skills.push_back(textOf(B + 154 + k));
    experience = textOf(B + 190);
    SetOverviewHeroView(g(), 0, 1);
    for (int p = 0; p < 9; ++p) view1.push_back(frameOf(B + 119 + p));
    SetOverviewHeroView(g(), 0, 2);
    RotateOverviewBackpackForward(g(), 0);
    for (int p = 0; p < 8; ++p) forward.push_back(frameOf(B + 130 + p));
    RotateOverviewBackpackBack(g(), 0);
    RotateOverviewBackpackBack(g(), 0);
    for (int p = 0; p < 8; ++p) back.push_back(frameOf(B + 130 + p));
    for (int i = 0; i < 12; ++i) RotateOverviewBackpackForward(g(), 0);
    afterTwelve = gOverview.backpackOffset[0];
  });
  run();
  EXPECT_EQ(skills, (std::vector<std::string>{"0", "99", "1", "1"}));
  EXPECT_EQ(experience, "12k");
  EXPECT_EQ(view1, (std::vector<int>{39, 40, 41, 42, 43, 44, 45, 46, 0}));
  EXPECT_EQ(forward, (std::vector<int>{51, 52, 53, 54, 55, 56, 57, 58}));
  EXPECT_EQ(back, (std::vector<int>{61, 50, 51, 52, 53, 54, 55, 56}));
  EXPECT_EQ(afterTwelve, 11);
}

TEST_F(Overview, NineBackpackEntriesTurnAndEightDoNot) {
  heroes(2);
  for (int n : {9, 8}) {
    hero& h = g().heroes[n == 9 ? 10 : 11];
    for (int i = 0; i < n; ++i) h.backpack[i].id = 50 + i;
    h.backpackCount = static_cast<uint8_t>(n);
  }
  std::vector<int> offsets;
  screen.Then([&] {
    SetOverviewHeroView(g(), 0, 2);
    SetOverviewHeroView(g(), 1, 2);
    for (int row : {0, 1}) {
      RotateOverviewBackpackForward(g(), row);
      offsets.push_back(gOverview.backpackOffset[row]);
      RotateOverviewBackpackBack(g(), row);
      RotateOverviewBackpackBack(g(), row);
      offsets.push_back(gOverview.backpackOffset[row]);
    }
  });
  run();
  EXPECT_EQ(offsets, (std::vector<int>{1, 8, 0, 0}));
}

TEST_F(Overview, ATownRowShowsTheUpgradedDwellingAndTheExtraCreature) {
  heroes(1);
  town& upgraded = addTown(1, 0, 5, 5);
  build(upgraded, 32);
  build(upgraded, 39);
  town& special = addTown(5, 0, 9, 5);
  build(special, 30);
  build(special, 31);
  build(special, kBuildingSpecial3);
  special.extraCreature = 40;
  special.extraAvailable = 3;
  EXPECT_EQ(OverviewTownDwellings(upgraded), (std::vector<int>{9}));
  constexpr int B0 = 200, B1 = 400;
  std::vector<bool> items;
  int extraX = -1, extraStockX = -1;
  std::string growth;
  screen.Then([&] {
    SetOverviewMode(g(), kOverviewTowns, true);
    for (int item : {B0 + 78, B0 + 92, B0 + 28, B0 + 42}) items.push_back(visible(item));
    extraX = OverviewWindow()->FindWidget(B1 + 99)->x;
    extraStockX = OverviewWindow()->FindWidget(B1 + 101)->x;
    growth = textOf(B1 + 100);
  });
  run();
  EXPECT_EQ(items, (std::vector<bool>{true, true, true, true}));
  EXPECT_EQ(extraX, 152);
  EXPECT_EQ(extraStockX, 505);
  EXPECT_EQ(growth, "+0");
}

// Both modes as a player sees them, with the kit's art: two heroes, one
// with an army and artifacts, and two towns with dwellings.
TEST_F(Overview, BothModesAsTheyLook) {
  heroes(2);
  hero& h = g().heroes[10];
  h.experience = 4321;
  h.primarySkills[0] = 3;
  h.primarySkills[3] = 2;
  h.army.type[0] = 4;
  h.army.count[0] = 12;
  h.army.type[2] = 7;
  h.army.count[2] = 3;
  for (int slot = 0; slot < 6; ++slot) h.doll[slot].id = 20 + slot;
  town& first = addTown(1, 0, 5, 5);
  build(first, 30);
  build(first, 31);
  build(first, 32);
  build(first, 39);
  first.available[0] = 8;
  addTown(3, 0, 9, 5);
  std::string heroesLook, townsLook;
  screen.Then([&] {
    OverviewWindow()->Redraw(false);
    heroesLook = screen.CompareWithGolden("overview_heroes.png");
    SetOverviewMode(g(), kOverviewTowns, true);
    OverviewWindow()->Redraw(false);
    townsLook = screen.CompareWithGolden("overview_towns.png");
  });
  run();
  EXPECT_EQ(heroesLook, "");
  EXPECT_EQ(townsLook, "");
}

}  // namespace
