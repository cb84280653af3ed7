// The university window on the kit's screen: what the list says of each
// skill for the hero, the purchase page and its Buy button by the gold,
// learning a skill, the refusals, the icons' right press and the locked
// icon, and both pages' pictures.
#include "game/heroes/hero_tables.h"
#include "game/shell/format.h"
#include "game/town/screens/university_window.h"
#include "game/ui/icon_widget.h"
#include "tests/town/screens/town_screen_fixture.h"

#include <gtest/gtest.h>

#include <string>

using namespace town_testing;

namespace {

// Drives the university window by script: a test queues clicks, keys and Then callbacks on the
// screen, and run() afterwards opens the window, which works through that queue. The callbacks
// copy what the window shows into locals while it is still open, and the expectations read those
// locals and the hero once run() has returned. The coordinates for the script come from throwaway
// probe windows, because it is written before the real window exists. Each script has to end on
// the list page, where run()'s return key closes the window.
constexpr int kGold = 6;
constexpr int kVisitor = 12;
// The skills offered, in the order of the window's entries. The kOthers lists further down leave
// out all four, so that hero and window can be filled independently.
constexpr int kSkills[4] = {1, 4, 9, 13};
// The skill the hero's class never learns in these tests.
constexpr int kNeverLearned = 13;

// Sets up one hero in the gate of player 0's town with no skills, a class that may learn
// everything but kNeverLearned, and gold for exactly one purchase. The helpers tolerate a missing
// window or widget, so a failing script ends in a failed expectation and not in a null dereference
// within a callback.
class UniversityWindow : public TownScreenTest {
 protected:
  void SetUp() override {
    TownScreenTest::SetUp();
    ASSERT_TRUE(LoadHeroTraits());
    ASSERT_TRUE(LoadHeroClassTraits());
    ASSERT_TRUE(LoadSecondarySkillTraits());
    // Copied after the tables are loaded and before skillChance is changed below, so that TearDown
    // puts back the loaded values.
    savedClasses_ = gHeroClassTraits;
    g().players[0].human = 1;
    g().players[0].playsHere = 1;
    g().SetCurrentPlayer(0);
    home_ = &addTown(0, 0);
    visitor = &heroInGate(*home_, kVisitor, 0);
    // Clears any skill the hero came with, since the tests count on skillCount holding just what
    // they set.
    for (int s = 0; s < kSecondarySkillCount; ++s) visitor->SetSecondarySkill(s, 0);
    auto& chances = gHeroClassTraits[visitor->heroClass].skillChance;
    // A chance above zero makes a skill learnable; the zero set next makes the window refuse it
    // for this class.
    std::fill(std::begin(chances), std::end(chances), int8_t{5});
    chances[kNeverLearned] = 0;
    g().players[0].resources[kGold] = 2000;
    // Where the centred window stands.
    type_university_window probe(*visitor, kSkills);
    // The pair -1, -1 asks for the centred place, and the resulting corner is read back from the
    // probe.
    probe.MoveTo(-1, -1);
    x0 = probe.x;
    y0 = probe.y;
  }
  void TearDown() override {
    gHeroClassTraits = savedClasses_;
    TownScreenTest::TearDown();
  }

  // Gives null when another window, such as a requester, lies on top, so the helpers below then
  // report nothing shown.
  static type_university_window* top() {
    return dynamic_cast<type_university_window*>(gWindowManager->GetTopWindow());
  }
  static widget* item(int itemId) { return top() ? top()->FindWidget(itemId) : nullptr; }
  // False for a missing widget as well as a hidden one. A page is therefore recognised by one
  // button being shown and the other not, as the second half alone would also hold without a
  // window.
  static bool shown(int itemId) {
    widget* w = item(itemId);
    return w && (w->flags & kWidgetVisible);
  }
  // Yields -1 when the item is missing or is no icon.
  static int frameOf(int itemId) {
    auto* icon = dynamic_cast<iconWidget*>(item(itemId));
    return icon ? icon->frame : -1;
  }
  static std::string statusOf(int itemId) {
    widget* w = item(itemId);
    return w && w->GetStatusText() ? w->GetStatusText() : "";
  }
  // The screen centre of an item of the window.
  int cx(int itemId) const {
    // The probe is never moved; it gives just the widget's place within the window, to which the
    // centred corner is added.
    type_university_window probe(*visitor, kSkills);
    widget* w = probe.FindWidget(itemId);
    return x0 + w->x + w->width / 2;
  }
  int cy(int itemId) const {
    type_university_window probe(*visitor, kSkills);
    widget* w = probe.FindWidget(itemId);
    return y0 + w->y + w->height / 2;
  }
  // Each entry takes three ids in a row: the icon, then its name bar at +1 and its level bar at
  // +2. Entry 2 thus starts at kUniversityFirstIcon + 6.
  static int icon(int k) { return kUniversityFirstIcon + 3 * k; }
  // Queues the closing key behind the test's own script, then plays everything. Nothing may be
  // left pending; leftover input would mean that the window closed too early.
  void run() {
    screen.Key(kKeyReturn);
    screen.KeyUp(kKeyReturn);
    RunUniversityWindow(*visitor, kSkills);
    EXPECT_EQ(screen.Pending(), 0u);
  }
  // The status line expected for a skill on offer: the first level's name, the skill and the price
  // of 2000.
  std::string learnable(int skill) {
    return FormatString(GeneralTextOrEmpty(608).c_str(), gSkillLevelNames[0], SecondarySkillName(skill), 2000);
  }

  hero* visitor = nullptr;
  int x0 = 0, y0 = 0;

 private:
  town* home_ = nullptr;
  decltype(gHeroClassTraits) savedClasses_{};
};

// Tries both sides of the price. With 2000 gold the skill reaches level 1 and 0 gold is left; with
// 1999 the click on the disabled button changes neither skill nor gold.
TEST_F(UniversityWindow, BuyIsEnabledFromTwoThousandGoldAndLeavesNothing) {
  struct Case {
    const char* name;
    int gold;
    bool enabled;
  };
  for (const Case& c : {Case{"exactly the price", 2000, true}, Case{"one short", 1999, false}}) {
    g().players[0].resources[kGold] = c.gold;
    // Both cases share the hero, who has learned this skill in the first one.
    visitor->SetSecondarySkill(kSkills[0], 0);
    bool purchase = false, enabled = false;
    std::string description;
    screen.Click(cx(icon(0)), cy(icon(0)));
    // Has to run before the click on Buy, which leaves the purchase page when it succeeds.
    screen.Then([&] {
      purchase = shown(kUniversityBuy) && !shown(kUniversityOk);
      enabled = item(kUniversityBuy) && !(item(kUniversityBuy)->flags & kWidgetDisabled);
      auto* text = dynamic_cast<textWidget*>(item(kUniversityDescription));
      description = text ? text->GetText() : "";
    });
    screen.Click(cx(kUniversityBuy), cy(kUniversityBuy));
    // A disabled Buy keeps the purchase page open, so this case goes back to the list itself for
    // run()'s key to close the window.
    if (!c.enabled) {
      screen.Click(cx(kUniversityCancel), cy(kUniversityCancel));
    }
    run();
    EXPECT_TRUE(purchase) << c.name;
    EXPECT_EQ(enabled, c.enabled) << c.name;
    EXPECT_EQ(description, FormatString(GeneralTextOrEmpty(609).c_str(), gSkillLevelNames[0],
                                        SecondarySkillName(kSkills[0]), 2000))
        << c.name;
    EXPECT_EQ(visitor->skillLevel[kSkills[0]], c.enabled ? 1 : 0) << c.name;
    EXPECT_EQ(g().players[0].resources[kGold], c.enabled ? 0 : c.gold) << c.name;
  }
}

TEST_F(UniversityWindow, TheListTellsEachSkillsStateForTheHero) {
  struct Case {
    const char* name;
    int known;  // skills the hero knows besides those offered
    int learnedFirst;  // level of the first offered skill, 0 none
    // Index into kSkills of the entry that is checked.
    int entry;
    int frame;
    std::string status;
  };
  const std::string known = GeneralTextOrEmpty(605), never = GeneralTextOrEmpty(606), full = GeneralTextOrEmpty(607);
  const Case cases[] = {
      {"learnable", 0, 0, 1, kUniversityLearnableFrame, learnable(kSkills[1])},
      {"known", 0, 1, 0, kUniversityKnownFrame, known},
      {"never for the class", 0, 0, 3, kUniversityRefusedFrame, never},
      {"eight known", 7, 1, 1, kUniversityRefusedFrame, full},
      {"eight known, the known one", 7, 1, 0, kUniversityKnownFrame, known},
  };
  // Seven skills that are not on offer. Together with the first offered one they make eight, the
  // count at which unknown skills are refused while a known one still reads as known.
  constexpr int kOthers[] = {0, 2, 3, 5, 6, 7, 8};
  for (const Case& c : cases) {
    for (int s = 0; s < kSecondarySkillCount; ++s) visitor->SetSecondarySkill(s, 0);
    for (int i = 0; i < c.known; ++i) visitor->SetSecondarySkill(kOthers[i], 1);
    visitor->SetSecondarySkill(kSkills[0], c.learnedFirst);
    int nameFrame = -1, levelFrame = -1;
    std::string status;
    // Both bars of an entry carry the frame of its state, while the text is the status of the icon
    // itself.
    screen.Then([&] {
      nameFrame = frameOf(icon(c.entry) + 1);
      levelFrame = frameOf(icon(c.entry) + 2);
      status = statusOf(icon(c.entry));
    });
    run();
    EXPECT_EQ(nameFrame, c.frame) << c.name;
    EXPECT_EQ(levelFrame, c.frame) << c.name;
    EXPECT_EQ(status, c.status) << c.name;
  }
}

// Starts with seven skills and buys the eighth. The list is read in the same session, so it must
// have been refreshed by the purchase and not merely filled when the window opened.
TEST_F(UniversityWindow, BuyingTheEighthSkillLeavesEveryOtherUnknownSkillRefused) {
  constexpr int kOthers[] = {0, 2, 3, 5, 6, 7, 8};
  for (int s : kOthers) visitor->SetSecondarySkill(s, 1);
  std::string first, second, third;
  int firstFrame = -1;
  screen.Click(cx(icon(0)), cy(icon(0)));
  screen.Click(cx(kUniversityBuy), cy(kUniversityBuy));
  screen.Then([&] {
    first = statusOf(icon(0));
    firstFrame = frameOf(icon(0) + 1);
    second = statusOf(icon(1));
    third = statusOf(icon(2));
  });
  run();
  EXPECT_EQ(visitor->skillCount, 8);
  EXPECT_EQ(first, GeneralTextOrEmpty(605));
  EXPECT_EQ(firstFrame, kUniversityKnownFrame);
  EXPECT_EQ(second, GeneralTextOrEmpty(607));
  EXPECT_EQ(third, GeneralTextOrEmpty(607));
}

TEST_F(UniversityWindow, RefusalsRightPressesAndTheLockedIcon) {
  std::string refused, described;
  // These start false, so a callback that never ran fails the test.
  bool listAfterRefusal = false, listAfterRightPress = false, purchaseAfterLockedClick = false;
  // The skill the class never learns: a requester says so.
  screen.Click(cx(icon(3)), cy(icon(3)));
  // The requester's message is its widget 1; the fallback string shows in the failure output if no
  // requester came up.
  screen.Then([&] {
    heroWindow* requester = GetRequesterWindow();
    auto* text = requester ? dynamic_cast<textWidget*>(requester->FindWidget(1)) : nullptr;
    refused = text ? text->GetText() : "(no requester)";
  });
  // This key goes to the requester on top and not to the university window, which the next
  // callback expects to find on its list page again.
  screen.Key(kKeyReturn);
  screen.KeyUp(kKeyReturn);
  screen.Then([&] { listAfterRefusal = shown(kUniversityOk) && !shown(kUniversityBuy); });
  // A right press describes the skill's first level and keeps the page.
  screen.RightDown(cx(icon(1)), cy(icon(1)));
  // Read between press and release, while the pop-up is up.
  screen.Then([&] {
    heroWindow* requester = GetRequesterWindow();
    auto* text = requester ? dynamic_cast<textWidget*>(requester->FindWidget(1)) : nullptr;
    described = text ? text->GetText() : "(no pop-up)";
  });
  screen.RightUp(cx(icon(1)), cy(icon(1)));
  screen.Then([&] { listAfterRightPress = shown(kUniversityOk) && !shown(kUniversityBuy); });
  // The purchase page's icon is locked.
  screen.Click(cx(icon(1)), cy(icon(1)));
  screen.Click(cx(kUniversityPurchaseIcon), cy(kUniversityPurchaseIcon));
  screen.Then([&] { purchaseAfterLockedClick = shown(kUniversityBuy) && !shown(kUniversityOk); });
  // Back to the list, where the key from run() ends the window.
  screen.Click(cx(kUniversityCancel), cy(kUniversityCancel));
  run();
  EXPECT_EQ(refused, GeneralTextOrEmpty(606));
  EXPECT_TRUE(listAfterRefusal);
  EXPECT_EQ(described, SecondarySkillLevelText(kSkills[1], 0));
  EXPECT_TRUE(listAfterRightPress);
  EXPECT_TRUE(purchaseAfterLockedClick);
  EXPECT_EQ(visitor->skillCount, 0) << "nothing bought";
}

// Knowing the third skill puts all three states in the list's picture: two learnable entries, a
// known one and a refused one.
TEST_F(UniversityWindow, BothPagesLookAsExpected) {
  visitor->SetSecondarySkill(kSkills[2], 2);
  // CompareWithGolden gives an empty string on a match, so this start value makes a comparison
  // that never ran fail.
  std::string list = "(not compared)", purchase = "(not compared)";
  // Puts the pointer at a known place before the picture is taken.
  screen.MoveTo(cx(icon(0)), cy(icon(0)));
  screen.Then([&] { list = screen.CompareWithGolden("university_list.png"); });
  screen.Click(cx(icon(0)), cy(icon(0)));
  screen.MoveTo(cx(kUniversityBuy), cy(kUniversityBuy));
  screen.Then([&] { purchase = screen.CompareWithGolden("university_purchase.png"); });
  screen.Click(cx(kUniversityCancel), cy(kUniversityCancel));
  run();
  EXPECT_EQ(list, "");
  EXPECT_EQ(purchase, "");
}

}  // namespace
