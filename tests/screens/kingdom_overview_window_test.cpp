// The kingdom overview window on the kit's screen: the rows' paging by
// keys and slider, the tabs, a town picture's press closing with the town
// chosen, a hero row's values, artifact views and backpack turning, a town
// row's dwellings, the status line over the strip and the rows, and what
// presses on a row's parts show.
#include "game/heroes/artifact_rules.h"
#include "game/heroes/creature_table.h"
#include "game/heroes/hero_levels.h"
#include "game/heroes/hero_record.h"
#include "game/heroes/hero_tables.h"
#include "game/resources/text_tables.h"
#include "game/screens/kingdom_overview.h"
#include "game/screens/kingdom_overview_window.h"
#include "game/shell/format.h"
#include "game/shell/key_symbols.h"
#include "game/state/game.h"
#include "game/state/owned_objects.h"
#include "game/state/player.h"
#include "game/town/building_tables.h"
#include "game/town/town_record.h"
#include "game/ui/icon_widget.h"
#include "game/ui/requester.h"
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
  // The status line after the pointer moved to the point.
  void hover(int x, int y, std::vector<std::string>& seen) {
    screen.MoveTo(x, y);
    screen.Then([&seen] { seen.push_back(textOf(kOverviewStatus)); });
  }
  // The text of the requester up now; "(none)" without one.
  void noteRequester(std::vector<std::string>& seen) {
    screen.Then([&seen] {
      heroWindow* window = GetRequesterWindow();
      auto* text = window ? dynamic_cast<textWidget*>(window->FindWidget(1)) : nullptr;
      seen.push_back(text ? text->text : "(none)");
    });
  }
  // A left press that opens a requester with OK: its text noted, OK.
  void leftPress(int x, int y, std::vector<std::string>& seen) {
    screen.LeftDown(x, y);
    noteRequester(seen);
    key(kKeyReturn);
    screen.LeftUp(x, y);
  }
  // A right press that opens a pop-up: its text noted while the button is
  // held.
  void rightPress(int x, int y, std::vector<std::string>& seen) {
    screen.RightDown(x, y);
    noteRequester(seen);
    screen.RightUp(x, y);
  }
  static std::string heroLine(int line) { return gHeroScreenText[line] ? gHeroScreenText[line] : ""; }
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

TEST_F(Overview, TheHeroesTabInHeroModeOnlyCopiesTheScreen) {
  heroes(2);
  widget* before = nullptr;
  widget* after = nullptr;
  int towns = -1;
  screen.Then([&] { before = OverviewWindow()->FindWidget(200 + 186); });
  screen.Click(748 + 24, 493 + 16);  // the heroes tab
  screen.Then([&] { after = OverviewWindow()->FindWidget(200 + 186); });
  screen.Click(748 + 24, 528 + 16);  // the towns tab rebuilds
  screen.Then([&] { towns = OverviewWindow()->FindWidget(200 + 186) ? 1 : 0; });
  run();
  EXPECT_NE(before, nullptr);
  EXPECT_EQ(after, before);
  EXPECT_EQ(towns, 0);
}

// A strip of five: four dwellings of creatures and one of the kind that has
// no picture of its own (frame 60).
TEST_F(Overview, HoveringAnEmptyStripPlaceOrAFrame60DwellingShowsAnEmptyLine) {
  heroes(1);
  dwelling d;
  d.owner = 0;
  for (int creature : {10, 12, 14, 16}) {
    d.creatures[0] = creature;
    g().dwellings.push_back(d);
  }
  d.creatures[0] = 120;
  d.creatures[3] = 118;
  g().dwellings.push_back(d);
  auto strip = [](int j) { return 47 + 57 * j + 25; };
  std::vector<std::string> seen;
  hover(764, strip(0), seen);
  hover(764, strip(5), seen);  // the sixth place of five
  hover(764, strip(1), seen);
  hover(764, strip(4), seen);  // frame 60
  run();
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[0], CreatureNameOrEmpty(10, true));
  EXPECT_NE(seen[0], "");
  EXPECT_EQ(seen[1], "");
  EXPECT_EQ(seen[2], CreatureNameOrEmpty(12, true));
  EXPECT_EQ(seen[3], "");
}

// The status line over the parts of a hero row and of the rows below the
// last hero, which leave it as it was.
TEST_F(Overview, AHeroRowsPartsNameThemselvesInTheStatusLine) {
  heroes(1);
  hero& h = g().heroes[10];
  h.tempLuck = -2;
  h.army.type[2] = 7;
  h.army.count[2] = 3;
  h.doll[0].id = 30;
  struct Case {
    int x, y;
    std::string expected;
  };
  const int heroClass = std::clamp<int>(h.heroClass, 0, kHeroClassCount - 1);
  const std::vector<Case> cases = {
      {27 + 29, 30 + 32,
       FormatString(GeneralTextOrEmpty(16).c_str(), h.name, gHeroClassTraits[heroClass].name)},
      {246 + 15, 52 + 10, heroLine(8)},   // luck -2
      {246 + 15, 77 + 10, heroLine(4)},   // morale 0
      {352 + 16, 29 + 16, heroLine(9)},   // experience
      {302 + 16, 29 + 16, heroLine(22)},  // spell points
      {398 + 16, 30 + 16, heroLine(27)},  // specialty
      {100 + 16, 50 + 16, FormatString(heroLine(1).c_str(), gPrimarySkillNames[0])},
      {28 + 16, 101 + 16, FormatString(heroLine(1).c_str(), CreatureNameOrEmpty(7, true))},
      {292 + 22, 90 + 22, FormatArtifactName(h.doll[0])},
      {386 + 54, 70 + 8, gOverviewText[13]},
      {610 + 54, 70 + 8, gOverviewText[15]},
  };
  std::vector<std::string> seen;
  for (const Case& c : cases) hover(c.x, c.y, seen);
  // Below the only hero: the line stays.
  hover(300, 116 * 2 + 80, seen);
  run();
  ASSERT_EQ(seen.size(), cases.size() + 1);
  for (size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(seen[i], cases[i].expected) << i;
  EXPECT_NE(cases[1].expected, "");
  EXPECT_EQ(seen.back(), cases.back().expected);
}

// A town row's status texts; a garrison creature past the creature table
// has the empty name.
TEST_F(Overview, ATownRowsPartsNameThemselvesInTheStatusLine) {
  heroes(1);
  town& t = addTown(1, 0, 5, 5);
  build(t, 30);
  t.garrisonArmy.type[0] = 20;
  t.garrisonArmy.count[0] = 4;
  t.garrisonArmy.type[1] = 122;
  t.garrisonArmy.count[1] = 1;
  const int creature = gTownDwellingCreatures[1][0];
  std::vector<std::string> seen;
  screen.Click(748 + 24, 528 + 16);  // the towns tab
  hover(336 + 16, 27 + 16, seen);          // garrison slot 0
  hover(336 + 36 + 16, 27 + 16, seen);     // slot 1: creature 122
  hover(78 + 16, 102 + 16, seen);          // the dwelling's growth
  hover(431 + 16, 102 + 16, seen);         // its creatures to recruit
  run();
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[0], FormatString(heroLine(1).c_str(), CreatureNameOrEmpty(20, true)));
  EXPECT_EQ(seen[1], FormatString(heroLine(1).c_str(), ""));
  EXPECT_EQ(seen[2], FormatString(GeneralTextOrEmpty(589).c_str(), CreatureNameOrEmpty(creature, false)));
  EXPECT_EQ(seen[3], FormatString(heroLine(1).c_str(), CreatureNameOrEmpty(creature, false)));
}

// Presses on a hero row: a left press shows a requester with OK, a right
// press a pop-up; a press below the last hero shows nothing.
TEST_F(Overview, PressesOnAHeroRowShowItsTexts) {
  heroes(1);
  hero& h = g().heroes[10];
  h.experience = 1234;
  h.level = 3;
  h.doll[0].id = 30;
  std::vector<std::string> seen;
  leftPress(352 + 16, 29 + 16, seen);  // experience
  rightPress(100 + 16, 50 + 16, seen);  // attack
  rightPress(498 + 54, 70 + 8, seen);   // the second view's button
  leftPress(292 + 22, 90 + 22, seen);   // the first worn artifact
  screen.LeftDown(300, 116 * 2 + 80);   // below the only hero
  noteRequester(seen);
  screen.LeftUp(300, 116 * 2 + 80);
  run();
  const std::vector<std::string> expected = {
      FormatString(GeneralTextOrEmpty(3).c_str(), 3, static_cast<int>(GetExperienceForLevel(4)), 1234),
      ArrayTextOrEmpty(2),
      gOverviewText[9],
      h.GetArtifactDescription(h.doll[0]),
      "(none)",
  };
  EXPECT_EQ(seen, expected);
}

}  // namespace
