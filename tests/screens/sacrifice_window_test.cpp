// The altar of sacrifice's window on the kit's screen: which pages a hero
// may use, the artifacts' experience and their moves between body,
// backpack, pointer and altar, the returns that never lose an artifact,
// the creature page's offers and sacrifice, and both pages' pictures.
#include "game/heroes/artifact_tables.h"
#include "game/heroes/creature_table.h"
#include "game/heroes/hero_levels.h"
#include "game/heroes/spell_table.h"
#include "game/popups/spellbook.h"
#include "game/popups/view_army_window.h"
#include "game/popups/spellbook_window.h"
#include "game/resources/text_tables.h"
#include "game/screens/sacrifice_window.h"
#include "game/shell/format.h"
#include "game/shell/key_symbols.h"
#include "game/ui/button.h"
#include "game/ui/requester.h"
#include "game/ui/slider.h"
#include "game/ui/text_widget.h"
#include "game/ui/window_manager.h"
#include "tests/state/turn_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

using namespace state_testing;

namespace {

// Works the altar window through its handlers and through queued input, with artifact classes and
// a hero set so that each award can be worked out by hand. Steps, clicks and keys are queued first
// and play in order once RunModal starts; run adds the click on OK that ends the loop. An artifact
// moves from the hero to the pointer (carried) and on to the altar (offers), and counts towards
// the total in both places. Closing returns whatever was not sacrificed, which holdings checks by
// comparing the hero before and after.
constexpr int kClassTwo = 20, kClassFour = 21, kClassEight = 22, kClassSixteen = 23, kClassOther = 24;
constexpr int kAnySlot = 0xFFFF;  // body slots 0-15
constexpr int kLearning = 21;

// Gives each test a hero with no army and nothing but the spell book, so whatever holdings reports
// later was put there by the test.
class Altar : public ScreenTurnWorld {
 protected:
  void SetUp() override {
    ScreenTurnWorld::SetUp();
    selectPlayer(0);
    visitor_ = &addHero(9, 0);
    hero& h = *visitor_;
    for (artifactEntry& worn : h.doll) worn = {};
    for (artifactEntry& carried : h.backpack) carried = {};
    // The count is kept apart from the entries, so emptying the backpack means resetting both.
    h.backpackCount = 0;
    // This entry's id is 0, which is why the expected holdings below start with 0.
    h.doll[17] = {0, -1};  // the spell book
    std::snprintf(h.name, sizeof h.name, "%s", "Orsolya");
    h.heroClass = 12;      // faction 6: both pages
    // High enough that the tests' awards raise no level.
    h.level = 30;
    // Keeps the experience in step with the level just set.
    h.experience = static_cast<int32_t>(GetExperienceForLevel(30));
    h.army.Clear();
    const std::pair<int, int> classes[] = {
        {kClassTwo, 2}, {kClassFour, 4}, {kClassEight, 8}, {kClassSixteen, 16}, {kClassOther, 1}};
    // Ids 20 to 24 get one class value each, and any body slot from 0 to 15 will take them.
    for (auto [id, cls] : classes) setArtifact(id, cls, kAnySlot);
    // A supply of thirty more artifacts of class 2, worth 1000 each, for the tests that need many.
    for (int id = 30; id < 60; ++id) setArtifact(id, 2, kAnySlot);
  }
  static void setArtifact(int id, int cls, uint32_t mask) {
    gArtifactTraits[id].classBit = cls;
    gArtifactTraits[id].slotMask = mask;
  }
  hero& visitor() { return *visitor_; }
  // What the hero holds, worn and carried, sorted.
  std::vector<int> holdings() const {
    std::vector<int> ids;
    for (const artifactEntry& worn : visitor_->doll) {
      if (worn.id != -1) ids.push_back(worn.id);
    }
    for (const artifactEntry& carried : visitor_->backpack) {
      if (carried.id != -1) ids.push_back(carried.id);
    }
    std::sort(ids.begin(), ids.end());
    return ids;
  }
  // A missing item reads as not enabled, and likewise as not visible in the next helper.
  static bool enabled(type_sacrifice_window& window, int item) {
    widget* w = window.FindWidget(item);
    return w && (w->flags & kWidgetDisabled) == 0;
  }
  static bool visible(type_sacrifice_window& window, int item) {
    widget* w = window.FindWidget(item);
    return w && (w->flags & kWidgetVisible) != 0;
  }
  static std::string text(type_sacrifice_window& window, int item) {
    auto* shown = dynamic_cast<textWidget*>(window.FindWidget(item));
    return shown ? shown->GetText() : "(none)";
  }
  // The position is worked out now, not when the click plays, so the window must already be where
  // it will stay. The item must exist.
  void clickItem(type_sacrifice_window& window, int item) {
    widget* w = window.FindWidget(item);
    screen.Click(w->ScreenX() + w->width / 2, w->ScreenY() + w->height / 2);
  }
  // Runs the window: each check runs in its loop, then OK closes it.
  void run(type_sacrifice_window& window, const std::vector<std::function<void()>>& steps) {
    for (const auto& step : steps) screen.Then(step);
    clickItem(window, kAltarOk);
    window.RunModal(false);
    EXPECT_EQ(screen.Pending(), 0u);
  }

 private:
  hero* visitor_ = nullptr;
};

TEST(AltarNumbers, CommasGoBetweenGroupsOfThreeAndNeverAfterTheSign) {
  // -100 and -999999 would show a comma placed right after the sign. INT64_MIN has no positive
  // counterpart in 64 bits, so simply negating the value would not do.
  const std::pair<int64_t, const char*> cases[] = {
      {0, "0"},          {999, "999"},           {1000, "1,000"},          {20600, "20,600"},
      {-100, "-100"},    {-1000, "-1,000"},      {-999999, "-999,999"},    {1234567, "1,234,567"},
      {INT64_MIN, "-9,223,372,036,854,775,808"},
  };
  for (auto [value, expected] : cases) EXPECT_EQ(FormatNumberWithCommas(value), expected) << value;
}

TEST_F(Altar, TheClassesFactionChoosesThePages) {
  struct Case {
    int heroClass;
    bool artifactPage;
    bool toCreatures;
    bool toArtifacts;
  };
  // Each faction has two classes, so 12 belongs to faction 6. The cases stand at the edges:
  // classes up to 5 get artifacts only, 6 to 11 creatures only, and 12 to 15 both.
  const Case cases[] = {{0, true, false, false}, {5, true, false, false}, {6, false, false, false},
                        {11, false, false, false}, {12, true, true, true}, {15, true, true, true}};
  visitor().army.Add(4, 10, 0);
  for (const Case& each : cases) {
    SCOPED_TRACE(each.heroClass);
    visitor().heroClass = each.heroClass;
    type_sacrifice_window window(visitor(), 0);
    bool artifactPage = false, toCreatures = false, toArtifacts = false;
    run(window, {[&] {
      artifactPage = window.artifactPageShown;
      toCreatures = enabled(window, kAltarToCreatures);
      // Only a hero with both pages changes over here; one with creatures only is on that page
      // from the start.
      if (artifactPage && toCreatures) window.ShowCreaturePage();
      toArtifacts = !window.artifactPageShown && enabled(window, kAltarToArtifacts);
    }});
    EXPECT_EQ(artifactPage, each.artifactPage);
    if (each.artifactPage) {
      EXPECT_EQ(toCreatures, each.toCreatures);
    }
    EXPECT_EQ(toArtifacts, each.toArtifacts);
  }
}

TEST_F(Altar, AnArtifactsExperienceFollowsItsClassAndTheHerosFactor) {
  visitor().SetSecondarySkill(kLearning, 2);
  ASSERT_FLOAT_EQ(visitor().GetExperienceFactor(), 1.1f);
  // The base values 1000, 1500, 3000 and 6000 are multiplied by 1.1, so class 4 gives 1650. Class
  // value 1 gives nothing.
  const std::pair<int, int> cases[] = {
      {kClassTwo, 1100}, {kClassFour, 1650}, {kClassEight, 3300}, {kClassSixteen, 6600}, {kClassOther, 0}};
  for (auto [id, expected] : cases) {
    altarOffer offer;
    SetAltarArtifactOffer(offer, {id, -1}, 4, visitor());
    EXPECT_EQ(offer.experience, expected) << id;
    // The offer remembers the slot number it was given along with the artifact.
    EXPECT_EQ(offer.source, 4);
  }
}

TEST_F(Altar, TheCarriedArtifactCountsUntilItGoesBackOnTheBody) {
  visitor().SetSecondarySkill(kLearning, 2);
  visitor().EquipArtifact({kClassEight, -1}, 0);
  type_sacrifice_window window(visitor(), 0);
  run(window, {[&] {
                 // Lifting it is enough to count it: 3000 x 1.1 = 3300. Only a return to the hero
                 // takes it off the total again.
                 window.OnDollSlotClick(0, false);
                 EXPECT_EQ(text(window, kAltarCarriedText), "3,300");
                 EXPECT_EQ(window.totalExperience, 3300);
                 EXPECT_EQ(text(window, kAltarTotalText), "3,300");
                 EXPECT_TRUE(enabled(window, kAltarSacrifice));
                 window.OnOfferingSlotClick(4, false);
                 EXPECT_EQ(window.totalExperience, 3300);
                 EXPECT_EQ(window.offers[4].artifact.id, kClassEight);
                 window.OnOfferingSlotClick(4, false);
                 EXPECT_EQ(window.totalExperience, 3300) << "lifted from the altar it was counted already";
                 // Slot 3 is not where it came from; any slot the artifact fits will take it back.
                 window.OnDollSlotClick(3, false);
                 EXPECT_EQ(window.totalExperience, 0);
                 EXPECT_EQ(visitor().doll[3].id, kClassEight);
                 EXPECT_FALSE(enabled(window, kAltarSacrifice));
               }});
  EXPECT_EQ(holdings(), (std::vector<int>{0, kClassEight}));
}

TEST_F(Altar, AnArtifactOfNoClassGivesNothingToSacrifice) {
  visitor().EquipArtifact({kClassOther, -1}, 2);
  type_sacrifice_window window(visitor(), 0);
  run(window, {[&] {
    window.OnDollSlotClick(2, false);
    window.OnOfferingSlotClick(0, false);
    // The artifact does lie on the altar, but the button follows the total and not the number of
    // offers.
    EXPECT_EQ(window.totalExperience, 0);
    EXPECT_FALSE(enabled(window, kAltarSacrifice));
  }});
}

TEST_F(Altar, DroppingOnAnOccupiedPlaceSwaps) {
  visitor().EquipArtifact({kClassTwo, -1}, 0);
  visitor().EquipArtifact({kClassFour, -1}, 1);
  visitor().EquipArtifact({kClassSixteen, -1}, 2);
  type_sacrifice_window window(visitor(), 0);
  run(window, {[&] {
    window.OnDollSlotClick(0, false);
    window.OnDollSlotClick(1, false);  // the first goes on, the second comes off
    EXPECT_EQ(visitor().doll[1].id, kClassTwo);
    EXPECT_EQ(window.carried.artifact.id, kClassFour);
    // Only the carried class 4 artifact counts, 1500; the class 2 one is back on the body.
    EXPECT_EQ(window.totalExperience, 1500);
    window.OnOfferingSlotClick(0, false);
    window.OnDollSlotClick(2, false);
    window.OnOfferingSlotClick(0, false);  // the altar's swaps with the carried one
    EXPECT_EQ(window.offers[0].artifact.id, kClassSixteen);
    EXPECT_EQ(window.carried.artifact.id, kClassFour);
    // After the swap one is on the altar and one on the pointer, and both count: 6000 + 1500.
    EXPECT_EQ(window.totalExperience, 7500);
  }});
  // Closing brought back both the offered and the carried artifact.
  EXPECT_EQ(holdings(), (std::vector<int>{0, kClassTwo, kClassFour, kClassSixteen}));
}

// The book on the body opens the spell book to look at, over the altar;
// Escape closes it and the book stays where it was.
TEST_F(Altar, TheBookOpensToLookAndStaysOnTheBody) {
  ASSERT_TRUE(LoadSpellTraits());
  // The spell book's state lives outside its window, so it is reset before the test and again at
  // its end.
  ResetSpellbookState();
  for (int spell = 0; spell < 70; ++spell) visitor().castable[spell] = 1;
  const std::vector<int> held = holdings();
  type_sacrifice_window window(visitor(), 0);
  bool book = false, looking = false;
  // This click opens the book, which runs a loop of its own, so the steps queued next play inside
  // that loop until Escape ends it.
  screen.Then([&] { window.OnDollSlotClick(17, false); });
  // In the book's own loop.
  screen.Then([&] {
    auto* shown = dynamic_cast<TSpellbookWindow*>(gWindowManager->GetTopWindow());
    book = shown != nullptr;
    looking = shown && shown->bookKind == kBookToLook;
  });
  screen.Key(kKeyEscape);
  screen.Then([&] {
    EXPECT_EQ(gWindowManager->GetTopWindow(), &window);
    EXPECT_EQ(window.carried.artifact.id, -1);
  });
  // There are no further steps; this only adds the click on OK and runs everything queued above.
  run(window, {});
  EXPECT_TRUE(book) << "the spell book's window opened";
  EXPECT_TRUE(looking) << "to look only";
  EXPECT_EQ(visitor().doll[17].id, 0);
  EXPECT_EQ(holdings(), held);
  ResetSpellbookState();
}

TEST_F(Altar, TheBookAndArtifactThreeStay) {
  // Written straight into the slot, without the checks that EquipArtifact may make.
  visitor().doll[13] = {3, -1};
  type_sacrifice_window window(visitor(), 0);
  screen.Then([&] { window.OnDollSlotClick(13, false); });
  // Queued between the click that raises the message and the OK, in the order the loop will need
  // them.
  answer();
  run(window, {[&] { EXPECT_EQ(window.carried.artifact.id, -1); }});
  EXPECT_EQ(texts(), std::vector<std::string>{GeneralTextOrEmpty(483)});
  EXPECT_EQ(visitor().doll[17].id, 0);
  EXPECT_EQ(visitor().doll[13].id, 3);
}

// The body gives 16 and the backpack 9, together 25 for 22 places, so three stay behind.
TEST_F(Altar, FillTakesTwentyTwoAndNeverTheLastTwoSlots) {
  for (int s = 0; s < 16; ++s) ASSERT_TRUE(visitor().EquipArtifact({30 + s, -1}, s));
  visitor().doll[16] = {2, -1};  // the catapult
  for (int k = 0; k < 9; ++k) ASSERT_TRUE(visitor().AddToBackpack({46 + k, -1}, -1));
  const std::vector<int> before = holdings();
  type_sacrifice_window window(visitor(), 0);
  clickItem(window, kAltarFill);
  run(window, {[&] {
    int placed = 0;
    for (const altarOffer& offer : window.offers) placed += offer.artifact.id != -1;
    EXPECT_EQ(placed, 22);
    // Three are left in the backpack, so the body was emptied first and the backpack gave only
    // six.
    EXPECT_EQ(visitor().backpackCount, 3);
    EXPECT_EQ(visitor().doll[16].id, 2);
    EXPECT_EQ(visitor().doll[17].id, 0);
    // Without the learning skill the factor is 1, so each class 2 artifact gives its plain 1000.
    EXPECT_EQ(window.totalExperience, 22 * 1000);
  }});
  EXPECT_EQ(holdings(), before) << "OK gives everything back";
}

TEST_F(Altar, TheBackpackRefusesAWarMachineOrWhenFull) {
  // 64 entries fill the backpack; the ids repeat from 30 to 49, which does no harm here.
  for (int k = 0; k < 64; ++k) ASSERT_TRUE(visitor().AddToBackpack({30 + k % 20, -1}, -1));
  visitor().EquipArtifact({kClassTwo, -1}, 0);
  visitor().doll[13] = {4, -1};
  // This artifact fits slot 13 alone, so it can go back nowhere else on the body.
  setArtifact(4, 2, 1u << 13);
  type_sacrifice_window window(visitor(), 0);
  std::string full, warMachine;
  screen.Then([&] {
    window.OnDollSlotClick(0, false);
    // Read at this moment because the message depends on the hero's state, which the next step
    // changes.
    full = visitor().GetBackpackMessage(kClassTwo);
    window.OnBackpackSlotClick(2, false);
  });
  answer();
  screen.Then([&] {
    EXPECT_EQ(window.carried.artifact.id, kClassTwo) << "it stays on the pointer";
    window.OnDollSlotClick(0, false);
    // Makes room, so the second refusal can only come from the artifact being a war machine.
    visitor().RemoveBackpackArtifact(0);
    window.OnDollSlotClick(13, false);
    warMachine = visitor().GetBackpackMessage(4);
    window.OnBackpackSlotClick(0, false);
  });
  answer();
  run(window, {[&] { EXPECT_EQ(window.carried.artifact.id, 4); }});
  ASSERT_EQ(texts().size(), 2u);
  EXPECT_EQ(texts()[0], full);
  EXPECT_EQ(texts()[1], warMachine);
  EXPECT_NE(full, warMachine);
  // It was still on the pointer when OK was clicked, and closing put it back in its slot.
  EXPECT_EQ(visitor().doll[13].id, 4);
}

TEST_F(Altar, RightClicksOnlyDescribe) {
  visitor().EquipArtifact({kClassTwo, -1}, 0);
  visitor().AddToBackpack({kClassFour, -1}, -1);
  type_sacrifice_window window(visitor(), 0);
  std::vector<std::string> popups;
  // Queues a whole right click: the press brings up the description, the step reads it while the
  // button is held, and the release ends it. If no description opens, "(none)" is recorded.
  const auto rightClick = [&](int item) {
    widget* w = window.FindWidget(item);
    screen.RightDown(w->ScreenX() + 5, w->ScreenY() + 5);
    screen.Then([&] {
      heroWindow* requester = GetRequesterWindow();
      auto* line = requester ? dynamic_cast<textWidget*>(requester->FindWidget(1)) : nullptr;
      popups.push_back(line ? line->text : "(none)");
    });
    screen.RightUp(w->ScreenX() + 5, w->ScreenY() + 5);
  };
  rightClick(kAltarFirstDollPicture + 1);  // body slot 0
  rightClick(kAltarFirstBackpack);
  // Puts an artifact on the pointer between the right clicks, so the third one meets a different
  // state from the second.
  screen.Then([&] { window.OnDollSlotClick(0, false); });
  rightClick(kAltarFirstBackpack);  // with one carried: nothing
  run(window, {[&] {
    EXPECT_EQ(visitor().backpack[0].id, kClassFour);
    EXPECT_EQ(window.carried.artifact.id, kClassTwo);
  }});
  EXPECT_EQ(popups, (std::vector<std::string>{visitor().GetArtifactDescription({kClassTwo, -1}),
                                              visitor().GetArtifactDescription({kClassFour, -1}), "(none)"}));
  EXPECT_EQ(visitor().doll[0].id, kClassTwo);
}

// Five entries are visible at once, so five still fit and the sixth is the first that needs the
// arrows.
TEST_F(Altar, TheBackpackScrollsOnlyPastFiveEntries) {
  for (int count : {0, 5, 6}) {
    SCOPED_TRACE(count);
    for (artifactEntry& carried : visitor().backpack) carried = {};
    visitor().backpackCount = 0;
    for (int k = 0; k < count; ++k) visitor().AddToBackpack({30 + k, -1}, -1);
    type_sacrifice_window window(visitor(), 0);
    bool left = false, right = false;
    run(window, {[&] {
      left = enabled(window, kAltarBackpackLeft);
      right = enabled(window, kAltarBackpackRight);
    }});
    EXPECT_EQ(left, count > 5);
    EXPECT_EQ(right, count > 5);
  }
}

// Moves as a player makes them; after OK, a page change or a close by the
// network layer the hero holds what it had, less what was sacrificed.
TEST_F(Altar, EveryArtifactTakenComesBack) {
  struct Script {
    const char* name;
    std::function<void(type_sacrifice_window&)> moves;
    // The number of artifacts that must be missing from the hero at the end.
    int sacrificed;  // artifacts given up
    bool networkClose;
  };
  const Script scripts[] = {
      {"body to altar", [](type_sacrifice_window& w) { w.OnDollSlotClick(0, false), w.OnOfferingSlotClick(3, false); },
       0, false},
      {"carried at OK", [](type_sacrifice_window& w) { w.OnDollSlotClick(1, false); }, 0, false},
      {"slot taken by another",
       [](type_sacrifice_window& w) {
         w.OnDollSlotClick(0, false), w.OnOfferingSlotClick(0, false);
         // The artifact from slot 1 now sits in slot 0, so the one on the altar cannot return to
         // its old place and must go somewhere else on the hero.
         w.OnDollSlotClick(1, false), w.OnDollSlotClick(0, false);
       },
       0, false},
      {"backpack and fill", [](type_sacrifice_window& w) { w.FillAltar(); }, 0, true},
      {"carried at a network close", [](type_sacrifice_window& w) { w.OnBackpackSlotClick(0, false); }, 0, true},
      {"sacrificed one, then one on the altar",
       [](type_sacrifice_window& w) {
         // Sacrifices straight from the pointer, without placing the artifact on the altar first.
         w.OnDollSlotClick(0, false), w.Sacrifice();
         w.OnDollSlotClick(1, false), w.OnOfferingSlotClick(0, false);
       },
       1, true},
      {"page change", [](type_sacrifice_window& w) { w.FillAltar(), w.ShowCreaturePage(); }, 0, false},
  };
  for (const Script& script : scripts) {
    SCOPED_TRACE(script.name);
    // Rebuilds the same hero for each script, since moves and sacrifices change what it holds.
    for (artifactEntry& worn : visitor().doll) worn = {};
    for (artifactEntry& carried : visitor().backpack) carried = {};
    visitor().backpackCount = 0;
    visitor().doll[17] = {0, -1};
    visitor().EquipArtifact({kClassTwo, -1}, 0);
    visitor().EquipArtifact({kClassFour, -1}, 1);
    visitor().AddToBackpack({kClassEight, -1}, -1);
    visitor().AddToBackpack({kClassOther, -1}, -1);
    std::vector<int> before = holdings();
    type_sacrifice_window window(visitor(), 0);
    std::vector<int> given;
    screen.Then([&] {
      script.moves(window);
      if (script.networkClose) {
        uiEvent event{};
        EXPECT_EQ(window.CloseForNetwork(&event), 2);
      }
    });
    clickItem(window, kAltarOk);
    window.RunModal(false);
    std::vector<int> after = holdings();
    // If the hero ended up with more than before, the unsigned difference would wrap to a huge
    // number and fail as well.
    EXPECT_EQ(before.size() - after.size(), static_cast<size_t>(script.sacrificed));
    for (int id : after) {
      auto found = std::find(before.begin(), before.end(), id);
      ASSERT_NE(found, before.end()) << id;
      // Each match is used up, so an artifact that came back twice finds no partner the second
      // time.
      before.erase(found);
    }
  }
}

// The creature page.
class AltarCreatures : public Altar {
 protected:
  void SetUp() override {
    Altar::SetUp();
    visitor().heroClass = 6;  // faction 3: creatures only
    gCreatureTraits[4].aiValue = 1000;   // 125 a creature
    gCreatureTraits[6].aiValue = 39;     // nothing
    gCreatureTraits[8].aiValue = 80;     // 10 a creature
  }
};

TEST_F(AltarCreatures, OneCreatureAlwaysStays) {
  visitor().army.Add(4, 10, 2);
  type_sacrifice_window window(visitor(), 0);
  window.ShowCreaturePage();
  // The only stack must keep one of its 10; an empty slot offers 0.
  EXPECT_EQ(window.GetMaxOffer(2), 9);
  EXPECT_EQ(window.GetMaxOffer(0), 0);
  visitor().army.Add(8, 10, 5);
  // Once a second stack stays behind, the first may go whole.
  EXPECT_EQ(window.GetMaxOffer(2), 10);
  window.SetOfferedCount(5, 10);
  // With slot 5 fully offered, the last creature has to stay in slot 2 again, so the limit falls
  // back to 9. Slot 5 keeps its 10, as nothing of slot 2 is offered.
  EXPECT_EQ(window.GetMaxOffer(2), 9);
  EXPECT_EQ(window.GetMaxOffer(5), 10);
}

// A left press on the chosen stack runs the creature's window to deal
// with, centred, until it is closed; the altar is then on top again.
TEST_F(AltarCreatures, ALeftPressOnTheChosenStackRunsItsWindow) {
  visitor().army.Add(4, 10, 2);
  type_sacrifice_window window(visitor(), 0);
  int shown = -1;
  bool interactive = false, centred = false;
  const auto pressOn = [&] {
    widget* w = window.creatures[2].armyPortrait;
    screen.Click(w->ScreenX() + w->width / 2, w->ScreenY() + w->height / 2);
  };
  // The first press chooses the stack; the second finds it chosen and opens its window.
  pressOn();
  pressOn();
  screen.Then([&] {
    auto* view = dynamic_cast<TViewArmyWindow*>(gWindowManager->GetTopWindow());
    // -2 means another window was on top, while the initial -1 would mean the step never ran.
    shown = view ? view->creatureType : -2;
    interactive = view && view->interactive;
    // Centred on a screen of 800 by 600.
    centred = view && view->x == (800 - view->width) / 2 && view->y == (600 - view->height) / 2;
  });
  screen.Key(kKeyReturn);
  screen.KeyUp(kKeyReturn);
  run(window, {[&] { EXPECT_EQ(gWindowManager->GetTopWindow(), &window); }});
  EXPECT_EQ(shown, 4);
  EXPECT_TRUE(interactive);
  EXPECT_TRUE(centred);
  EXPECT_EQ(visitor().army.count[2], 10);
}

TEST_F(AltarCreatures, AllCreaturesKeepsOneInTheLowestSlot) {
  visitor().army.Add(4, 10, 1);
  visitor().army.Add(8, 5, 3);
  visitor().army.Add(6, 7, 6);
  type_sacrifice_window window(visitor(), 0);
  screen.Then([&] {
    // No page change was made: a class with creatures only opens here by itself.
    EXPECT_FALSE(window.artifactPageShown);
    EXPECT_TRUE(enabled(window, kAltarAllCreatures));
  });
  clickItem(window, kAltarAllCreatures);
  run(window, {[&] {
    // Slot 1 is the lowest filled slot, so it alone keeps a creature back.
    EXPECT_EQ(window.creatures[1].offered, 9);
    EXPECT_EQ(window.creatures[3].offered, 5);
    EXPECT_EQ(window.creatures[6].offered, 7);
    // The seven creatures of type 6 add nothing, so the sum is 1125 + 50 = 1175.
    EXPECT_EQ(window.totalExperience, 9 * 125 + 5 * 10);
    EXPECT_EQ(text(window, kAltarTotalText), "1,175");
  }});
}

TEST_F(AltarCreatures, ValuesTruncatePerSlot) {
  EXPECT_EQ(GetCreatureSacrificeValue(6), 0);
  EXPECT_EQ(GetCreatureSacrificeValue(4), 125);
  EXPECT_EQ(CreatureOfferExperience(4, 3, 1.1f), 412);  // 412.5
  EXPECT_EQ(CreatureOfferExperience(4, INT32_MAX, 1.0f), int64_t{125} * INT32_MAX) << "worked wide";
  visitor().SetSecondarySkill(kLearning, 2);
  visitor().army.Add(4, 3, 0);
  visitor().army.Add(4, 3, 1);
  // One creature outside the offer, so that both stacks of three can be given whole.
  visitor().army.Add(8, 1, 2);
  type_sacrifice_window window(visitor(), 0);
  window.ShowCreaturePage();
  window.SetOfferedCount(0, 3);
  window.SetOfferedCount(1, 3);
  // Each slot drops its own fraction: 3 x 125 x 1.1 = 412.5 becomes 412 twice, 824 in all, one
  // less than rounding down once at the end.
  EXPECT_EQ(window.totalExperience, 412 + 412) << "not trunc(6 x 125 x 1.1) = 825";
}

TEST_F(AltarCreatures, TheSacrificeEmptiesOfferedSlots) {
  visitor().army.Add(4, 10, 0);
  visitor().army.Add(8, 1, 4);
  const int32_t experience = visitor().experience;
  type_sacrifice_window window(visitor(), 0);
  screen.Then([&] {
    // The maximum button acts on the chosen stack, so slot 0 is chosen first.
    window.OnCreatureSlotClick(0, false, 1);
    EXPECT_TRUE(enabled(window, kAltarMaximum));
  });
  clickItem(window, kAltarMaximum);
  screen.Then([&] {
    // All ten may go because the single creature in slot 4 stays.
    EXPECT_EQ(window.creatures[0].offered, 10);
    EXPECT_EQ(text(window, kAltarSelectedCount), "10");
  });
  clickItem(window, kAltarSacrifice);
  run(window, {[&] {
    EXPECT_EQ(visitor().army.type[0], -1);
    EXPECT_FALSE(visible(window, kAltarFirstArmyText + 1));
    EXPECT_EQ(window.totalExperience, 0);
    // The last creature must stay, so there is nothing left to offer.
    EXPECT_FALSE(enabled(window, kAltarAllCreatures)) << "one creature left";
    EXPECT_FALSE(enabled(window, kAltarMaximum));
  }});
  // 10 x 125 with a factor of 1.
  EXPECT_EQ(visitor().experience, experience + 1250);
  EXPECT_EQ(visitor().army.count[4], 1);
}

TEST_F(Altar, LooksAsDrawnOnBothPages) {
  visitor().EquipArtifact({kClassEight, -1}, 0);
  visitor().EquipArtifact({kClassTwo, -1}, 6);
  visitor().EquipArtifact({kClassFour, -1}, 9);
  visitor().AddToBackpack({kClassSixteen, -1}, -1);
  visitor().army.Add(4, 10, 0);
  visitor().army.Add(8, 5, 4);
  type_sacrifice_window window(visitor(), 0);
  // Done before run, which works out where OK is from the window's position.
  window.MoveTo(-1, -1);
  std::string artifacts, creatures;
  screen.MoveTo(2, 2);
  run(window, {[&] {
    window.OnDollSlotClick(6, false);
    window.OnOfferingSlotClick(2, false);
    // This one stays on the pointer, so the first picture has one artifact on the altar and one
    // carried.
    window.OnDollSlotClick(9, false);
  }, [&] {
    artifacts = screen.CompareWithGolden("altar_artifacts.png");
    // Lays the carried artifact down first, so both are on the altar when everything is returned
    // before the page changes.
    window.OnOfferingSlotClick(3, false);
    window.ReturnAllArtifacts();
    window.ShowCreaturePage();
    window.OnCreatureSlotClick(0, false, 1);
    window.SetOfferedCount(4, 3);
    window.UpdateExperienceTexts();
    window.Redraw(true);
  }, [&] {
    creatures = screen.CompareWithGolden("altar_creatures.png");
  }});
  EXPECT_EQ(artifacts, "");
  EXPECT_EQ(creatures, "");
}

}  // namespace

// The status line over the page's picture: each text the pointer brings
// stands alone, the last one no longer under it.
TEST_F(Altar, TheStatusLineShowsOnlyTheTextOfWhatThePointerIsOver) {
  visitor().army.Add(4, 10, 0);
  type_sacrifice_window window(visitor(), 0);
  window.MoveTo(-1, -1);
  const auto centre = [&](int item) {
    widget* w = window.FindWidget(item);
    return std::pair{w->ScreenX() + w->width / 2, w->ScreenY() + w->height / 2};
  };
  widget* status = window.StatusBarWidget();
  ASSERT_NE(status, nullptr);
  std::string compared;
  // The pointer crosses three items in turn; only the text of the last may be left.
  for (int item : {kAltarFill, kAltarOk, kAltarSacrifice}) {
    const auto [px, py] = centre(item);
    screen.MoveTo(px, py);
  }
  screen.Then([&] {
    EXPECT_EQ(std::string(dynamic_cast<textWidget*>(status)->GetText()),
              std::string(window.FindWidget(kAltarSacrifice)->GetStatusText()));
    // The strip reaches 4 pixels above and below the line, so remains of an earlier text just
    // outside it would show too.
    compared = screen.CompareWithGolden("altar_status_line.png", status->ScreenX(), status->ScreenY() - 4,
                                        status->width, status->height + 8);
  });
  run(window, {});
  EXPECT_EQ(compared, "");
}

// Creatures whose value is below 40 bring no experience: before the
// sacrifice their offer reads so, beside the others', and alone they leave
// the sacrifice button off.
TEST_F(Altar, WorthlessCreaturesShowTheirNoExperienceBeforeTheSacrifice) {
  int worthless = -1, worthy = -1;
  // Looks for the first creature worth nothing and the first worth something, so the test is not
  // tied to particular types. Types without traits are skipped.
  for (int type = 0; type < 122 && (worthless < 0 || worthy < 0); ++type) {
    const creatureTraits* traits = GetCreatureTraits(type);
    if (!traits) continue;
    if (GetCreatureSacrificeValue(type) == 0 && worthless < 0) worthless = type;
    if (GetCreatureSacrificeValue(type) > 0 && worthy < 0) worthy = type;
  }
  ASSERT_GE(worthless, 0);
  ASSERT_GE(worthy, 0);
  // The two worthy creatures stay behind at first, which lets all 15 of slot 0 be offered.
  visitor().army.Add(worthless, 15, 0);
  visitor().army.Add(worthy, 2, 1);
  const std::string none = FormatString(GeneralTextOrEmpty(123).c_str(), "0");
  type_sacrifice_window window(visitor(), 0);
  run(window, {[&] {
    window.ShowCreaturePage();
    window.OnCreatureSlotClick(0, false, 1);
    // Calls the slider's callback directly with the highest position, as dragging it to its end
    // would.
    type_sacrifice_window::OnSliderMoved(window.GetMaxOffer(0), &window);
    EXPECT_EQ(window.creatures[0].offered, 15);
    EXPECT_TRUE(visible(window, kAltarFirstOfferSide));
    EXPECT_EQ(text(window, kAltarFirstOfferSide), none);
    EXPECT_EQ(text(window, kAltarSelectedExperience), none);
    EXPECT_FALSE(enabled(window, kAltarSacrifice)) << "nothing to gain";
    // Slot 0 is the lowest, so it keeps one and offers 14. The two in slot 1 bring the total above
    // 0 and turn the button on.
    window.OfferAllCreatures();
    EXPECT_EQ(text(window, kAltarFirstOfferSide), none) << "still told beside the stack that counts";
    EXPECT_TRUE(enabled(window, kAltarSacrifice));
  }});
}
