// The bottom-view panels on the fake clock: timed modes giving way to the
// default panel, the frozen mode, the default panel's choice, the hero
// panel's clamped values and counts, the other players' hour-glass, the
// new turn's sprite steps, and a golden of each of the seven panels.
#include "game/adventure/bottom_view.h"
#include "game/ui/icon_widget.h"
#include "game/ui/text_widget.h"
#include "tests/adventure/hero_walk_fixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

using namespace adventure_testing;
using testing_support::ScreenHarness;

namespace {

// The tests ask the adventure manager for bottom panels and check which one is up, what its
// widgets say and finally its pixels. Time passes only through ScreenHarness::Advance, so a timed
// panel gives way when a test moves the clock and then calls for an update. The Show calls are
// checked straight away, while a mode set with SetBottomViewMode is checked after an update. The
// fixture's walker is the selected hero at the start, which makes the hero panel the default that
// the timed ones fall back to.
class BottomView : public HeroWalkWorld {
 protected:
  // The base has to run first, since walker comes from it. The new-turn test expects this day in
  // its caption, and the fixed name keeps the hero panel's text and picture steady.
  void SetUp() override {
    HeroWalkWorld::SetUp();
    g().day = 2;
    std::snprintf(walker->name, sizeof walker->name, "%s", "Orvald");
  }
  int kind() const { return manager->bottomPanelKind; }
  // A missing widget, or one that is not text, gives "(none)", so a failed comparison prints
  // something readable instead of following a null pointer.
  std::string textOf(int id) {
    auto* shown = dynamic_cast<textWidget*>(manager->window->FindWidget(id));
    return shown ? shown->text : "(none)";
  }
  iconWidget* iconOf(int id) { return dynamic_cast<iconWidget*>(manager->window->FindWidget(id)); }
  void update() { manager->UpdateBottomView(false, true, true); }
};

TEST_F(BottomView, AResourceMessageGivesWayToTheDefaultPanelAfterFiveSeconds) {
  manager->ShowResourceMessage("You find gold.", 6, 500);
  EXPECT_EQ(kind(), kBottomPanelResource);
  EXPECT_EQ(textOf(2102), "500");
  // One millisecond short, then the last one: the two steps pin the limit at exactly 5,000 ms.
  ScreenHarness::Advance(4999);
  update();
  EXPECT_EQ(kind(), kBottomPanelResource) << "4,999 ms later";
  ScreenHarness::Advance(1);
  update();
  EXPECT_EQ(kind(), kBottomPanelHero) << "5,000 ms later: the current hero";
  // The mode has to return to the default too; otherwise the panel would not follow later changes
  // of selection.
  EXPECT_EQ(manager->bottomViewMode, kBottomModeDefault);
}

TEST_F(BottomView, TheFrozenModeAndTheTextMessageHold) {
  manager->SetBottomViewMode(kBottomPanelKingdom, -1);
  update();
  EXPECT_EQ(kind(), kBottomPanelKingdom);
  // Freezing keeps whatever panel is up, here the kingdom's. A minute is far past the usual three
  // seconds of a timed panel, so only the frozen mode can be holding it.
  manager->SetBottomViewMode(kBottomModeFrozen, -1);
  ScreenHarness::Advance(60000);
  manager->UpdateBottomView(true, true, true);
  EXPECT_EQ(kind(), kBottomPanelKingdom) << "frozen";
  manager->ShowStatusMessage("Sending the game");
  EXPECT_EQ(kind(), kBottomPanelMessage);
  ScreenHarness::Advance(600000);
  update();
  EXPECT_EQ(kind(), kBottomPanelMessage) << "until another mode is asked for";
  // The message has no time limit of its own, so asking for the default mode is what ends it.
  manager->SetBottomViewMode(kBottomModeDefault, -1);
  update();
  EXPECT_EQ(kind(), kBottomPanelHero);
}

TEST_F(BottomView, TheDefaultPanelFollowsTheTurnAndTheSelection) {
  addTown(0, 0, 30, 30);
  struct Case {
    const char* what;
    // -1 stands for no hero and 255 for no town. The second case selects both hero 0 and town 0
    // and expects the hero panel, so a hero goes before a town.
    int current, hero, town, expected;
  } cases[] = {
      {"a computer's turn", 1, -1, 255, kBottomPanelEnemyTurn},
      {"a selected hero", 0, 0, 0, kBottomPanelHero},
      {"a selected town", 0, -1, 0, kBottomPanelTown},
      {"nothing selected", 0, -1, 255, kBottomPanelNewTurn},
  };
  for (const Case& c : cases) {
    selectPlayer(c.current);
    g().players[0].selectedHero = static_cast<int8_t>(c.hero);
    g().players[0].selectedTown = static_cast<uint8_t>(c.town);
    // Asked for anew in each case, so the panel is chosen from the selection just set.
    manager->SetBottomViewMode(kBottomModeDefault, -1);
    update();
    EXPECT_EQ(kind(), c.expected) << c.what;
  }
}

// The hero panel names the hero just selected, whichever way it was
// chosen, and the town panel the town: a panel of the same kind for
// another hero or town is built again.
TEST_F(BottomView, ThePanelShowsTheHeroOrTownJustSelectedEachWay) {
  hero& second = placeHero(1, 0, 16, 12);
  std::snprintf(second.name, sizeof second.name, "%s", "Brisa");
  town& other = addTown(1, 0, 30, 30);
  std::snprintf(other.name, sizeof other.name, "%s", "Velmor");
  manager->UpdateBottomView(true, true, true);  // the name given after the panel was made
  ASSERT_EQ(textOf(2002), "Orvald");
  struct Way {
    const char* what;
    std::function<void()> select;
    int kind;
    const char* shown;
  };
  // The ways run in order and each starts from the selection the one before it left. After hero 1
  // is picked from the list, for instance, the next hero of the two is hero 0, so Orvald is
  // expected again.
  const Way ways[] = {
      {"the hero chosen from the list", [&] { manager->SetCurrentHero(1, false, false, true); }, kBottomPanelHero,
       "Brisa"},
      {"the next hero (H)",
       [&] {
         uiEvent next = command(kCommandClicked, kAdvItemNextHero);
         bool stop = false;
         manager->HandleButton(&next, &stop);
       },
       kBottomPanelHero, "Orvald"},
      {"the hero made current again after its town (or a new day)",
       [&] {
         manager->PutCurrentHeroOnMap(false, false);
         // The selection is written straight into the player record, so ReselectCurrent has to
         // take the new hero from there.
         g().players[0].selectedHero = 1;
         manager->ReselectCurrent(false, false, true);
       },
       kBottomPanelHero, "Brisa"},
      {"the first town", [&] { manager->SetCurrentTown(0, false, true); }, kBottomPanelTown, nullptr},
      {"another town", [&] { manager->SetCurrentTown(other.id, false, true); }, kBottomPanelTown, "Velmor"},
      {"a hero after the towns", [&] { manager->SetCurrentHero(0, false, false, true); }, kBottomPanelHero, "Orvald"},
  };
  std::string firstTown;
  for (const Way& way : ways) {
    way.select();
    // The map's next frame brings the panel up to date as well.
    manager->RedrawMapView(true);
    EXPECT_EQ(kind(), way.kind) << way.what;
    if (way.shown) {
      EXPECT_EQ(textOf(2002), way.shown) << way.what;
    } else {
      // This test gives town 0 no name, so there is no text to expect; it is enough that the panel
      // does not show the other town's.
      firstTown = textOf(2002);
      EXPECT_NE(firstTown, "Velmor") << way.what;
    }
  }
}

TEST_F(BottomView, AClickOnThePanelTurnsToTheKingdomThenTheDateThenBack) {
  update();
  ASSERT_EQ(kind(), kBottomPanelHero);
  const int expected[] = {kBottomPanelKingdom, kBottomPanelNewTurn, kBottomPanelHero};
  // Each click comes 2,999 ms after the last, while the panel it turned to is still up, so it
  // moves on from that panel and not from the default one.
  for (int shown : expected) {
    uiEvent click = command(kCommandClicked, 2000);
    bool stop = false;
    manager->HandleButton(&click, &stop);
    ScreenHarness::Advance(2999);
    update();
    EXPECT_EQ(kind(), shown) << "kept for the default three seconds";
  }
  // The third panel's time runs out here, and the default panel is again the hero's.
  ScreenHarness::Advance(1);
  update();
  EXPECT_EQ(kind(), kBottomPanelHero);
}

TEST_F(BottomView, TheHeroPanelClampsSkillsAndShortensLargeCounts) {
  // Above 99 a skill shows as 99. The lower limit differs: the first two stop at 0, so -2 shows 0,
  // while the last two stop at 1, so 0 shows 1.
  walker->primarySkills[0] = 120;
  walker->primarySkills[1] = -2;
  walker->primarySkills[2] = 0;
  walker->primarySkills[3] = 0;
  // Counts are cut, not rounded: 12,500 shows as 12k. 9,999 is still written out in full.
  walker->army.Add(10, 12500, 0);
  walker->army.Add(11, 9999, 1);
  walker->army.Add(500, 7, 2);  // no such creature: nothing shown
  manager->ShowHeroPanel(true);
  EXPECT_EQ(textOf(2003), "99");
  EXPECT_EQ(textOf(2004), "0");
  EXPECT_EQ(textOf(2005), "1");
  EXPECT_EQ(textOf(2006), "1");
  EXPECT_EQ(textOf(2012), "12k");
  EXPECT_EQ(textOf(2014), "9999");
  // Widget numbers go up by two for each army slot (2012, then 2014 for the counts), so 2015 would
  // belong to slot 2, whose creature does not exist.
  EXPECT_EQ(manager->window->FindWidget(2015), nullptr);
}

TEST_F(BottomView, ValuesOutsideTheirTablesDrawNothing) {
  // The text is still shown; only the picture and the amount are left out when the resource number
  // is not known.
  manager->ShowResourceMessage("Something odd.", 9, 5);
  EXPECT_EQ(textOf(2100), "Something odd.");
  EXPECT_EQ(manager->window->FindWidget(2103), nullptr) << "no resource 9";
  EXPECT_EQ(manager->window->FindWidget(2102), nullptr);
  town& odd = addTown(0, 0, 30, 30);
  // The type is set past the town pictures on purpose. The panel must still be built around the
  // gap, which the check for widget 2004 shows.
  odd.type = 12;
  g().players[0].selectedHero = -1;
  g().players[0].selectedTown = static_cast<uint8_t>(odd.id);
  manager->ShowTownPanel(true);
  ASSERT_EQ(kind(), kBottomPanelTown);
  EXPECT_EQ(manager->window->FindWidget(2001), nullptr) << "no picture for town type 12";
  EXPECT_NE(manager->window->FindWidget(2004), nullptr);
}

TEST_F(BottomView, TheHourGlassRunsUpAsTheComputerSpendsItsMovement) {
  hero& first = placeHero(1, 1, 20, 20);
  hero& second = placeHero(2, 1, 24, 20);
  selectPlayer(1);
  // A computer player's budget is 1,000 plus the full movement of each of its heroes; a human's is
  // 0.
  EXPECT_EQ(TBottomViewEnemyTurn::Budget(1), 1000 + first.GetMaxMovementNow() + second.GetMaxMovementNow());
  EXPECT_EQ(TBottomViewEnemyTurn::Budget(0), 0) << "a human";
  // The arguments are the frame count, the budget and the movement left. Of 3,000 points 2,000 are
  // spent, so the target is 15 * 2000 / 3000 = 10. A budget of 0 gives the last frame, with no
  // division by zero.
  EXPECT_EQ(TBottomViewEnemyTurn::GlassTarget(16, 3000, 1000), 15 * 2000 / 3000);
  EXPECT_EQ(TBottomViewEnemyTurn::GlassTarget(16, 0, 0), 15);

  manager->SetBottomViewMode(kBottomModeDefault, -1);
  update();
  ASSERT_EQ(kind(), kBottomPanelEnemyTurn);
  auto* panel = dynamic_cast<TBottomViewEnemyTurn*>(manager->window->bottomView);
  ASSERT_NE(panel, nullptr);
  const int frames = panel->glass->FrameCount();
  // With only two frames the target below would be 1 * 2000 / 3000 = 0, the same as a glass that
  // never moved.
  ASSERT_GT(frames, 2);
  // The budget is fixed by hand so the result does not hang on the heroes' real maximum: 3,000
  // less the 600 + 400 left is 2,000 spent.
  panel->budget[1] = 3000;  // heroes worth 2,000
  first.movementLeft = 600;
  second.movementLeft = 400;
  // The glass moves towards its target over several ticks, so it gets 2,000 ms in steps of 50
  // before it is read.
  for (int step = 0; step < 40; ++step) {
    ScreenHarness::Advance(50);
    manager->window->AnimateBottomView(false);
  }
  EXPECT_EQ(panel->glassFrame, (frames - 1) * 2000 / 3000);
  // A human's turn hides the glass.
  selectPlayer(0);
  ScreenHarness::Advance(50);
  manager->window->AnimateBottomView(false);
  EXPECT_FALSE(panel->glass->flags & kWidgetVisible);
  EXPECT_EQ(panel->crest->frame, 0);
}

TEST_F(BottomView, TheNewTurnSpriteStepsEveryHundredMillisecondsToItsLastFrame) {
  manager->ShowNewTurnPanel(true);
  auto* panel = dynamic_cast<TBottomViewNewTurn*>(manager->window->bottomView);
  ASSERT_NE(panel, nullptr);
  const int frames = panel->sprite->FrameCount();
  ASSERT_GT(frames, 2);
  ScreenHarness::Advance(99);
  panel->Animate();
  EXPECT_EQ(panel->sprite->frame, 0);
  ScreenHarness::Advance(1);
  panel->Animate();
  EXPECT_EQ(panel->sprite->frame, 1);
  // The sprite is already at frame 1 and needs frames - 2 more steps. The loop makes seven beyond
  // that, so a sprite that started over would be caught.
  for (int step = 0; step < frames + 5; ++step) {
    ScreenHarness::Advance(100);
    panel->Animate();
  }
  EXPECT_EQ(panel->sprite->frame, frames - 1);
  EXPECT_EQ(textOf(2002), std::string(GetGeneralText(65)) + " 2");
}

TEST_F(BottomView, EachPanelMatchesItsPicture) {
  town& keep = addTown(2, 0, 30, 30);
  std::snprintf(keep.name, sizeof keep.name, "%s", "Harrowgate");
  build(keep, 12);
  build(keep, 8);
  build(keep, 15);
  keep.garrisonArmy.Add(20, 14, 0);
  walker->primarySkills[0] = 3;
  walker->primarySkills[2] = 2;
  walker->spellPoints = 20;
  walker->army.Add(10, 12500, 0);
  walker->army.Add(11, 40, 3);
  g().players[0].selectedTown = static_cast<uint8_t>(keep.id);
  struct Case {
    const char* golden;
    std::function<void()> install;
  } cases[] = {
      {"bottom_new_turn.png", [this] { manager->ShowNewTurnPanel(true); }},
      {"bottom_kingdom.png", [this] { manager->ShowKingdomPanel(true); }},
      {"bottom_hero.png", [this] { manager->ShowHeroPanel(true); }},
      {"bottom_town.png", [this] { manager->ShowTownPanel(true); }},
      {"bottom_resource.png", [this] { manager->ShowResourceMessage("You find 500 gold.", 6, 500); }},
      {"bottom_message.png", [this] { manager->ShowStatusMessage("Sending the game"); }},
      {"bottom_enemy_turn.png",
       [this] {
         // This case stays last because it hands the turn to player 1, and the panels before it
         // are drawn for player 0. The old panel is removed first so that the enemy-turn panel is
         // built afresh.
         selectPlayer(1);
         manager->RemoveBottomView();
         manager->ShowEnemyTurnPanel(false);
       }},
  };
  for (const Case& c : cases) {
    c.install();
    manager->window->RedrawBottomView(false);
    // Only the bottom view's rectangle is compared. The result is a text that is empty on a match,
    // so a mismatch prints its reason in the failure.
    EXPECT_EQ(screen.CompareWithGolden(c.golden, type_bottom_view_window::kX, type_bottom_view_window::kY,
                                       type_bottom_view_window::kWidth, type_bottom_view_window::kHeight),
              "");
  }
}

}  // namespace
