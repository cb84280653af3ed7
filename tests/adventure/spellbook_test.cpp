// The spell book on the kit's screen: its pages and tabs, its order, the
// remembered state, greyed spells and the look-only book, and goldens of the
// all-schools tab and of a single school's first page.
#include "game/heroes/spell_table.h"
#include "game/popups/spellbook_window.h"
#include "game/resources/text_tables.h"
#include "game/shell/format.h"
#include "game/shell/key_symbols.h"
#include "game/ui/icon_widget.h"
#include "game/ui/text_widget.h"
#include "game/ui/window_manager.h"
#include "tests/adventure/hero_walk_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <set>
#include <tuple>
#include <vector>

using namespace adventure_testing;

namespace {

// Drives the spell book window against a hero who can cast 70 spells, checking which spell sits in
// which slot, what each slot displays and what a click or key does. Tests either build the window
// directly and query it, or queue input on the screen and then enter the blocking run of the book,
// which consumes that input. The spell table and the remembered tab and page are global state, so
// the fixture puts both back around each test. Expected orders are worked out from the loaded
// spell table, so they follow its data rather than fixed lists.
class Spellbook : public HeroWalkWorld {
 protected:
  void SetUp() override {
    HeroWalkWorld::SetUp();
    // The copy is taken before the load, so TearDown can restore the table even after a test has
    // edited single entries.
    saved_ = gSpellTraits;
    ASSERT_TRUE(LoadSpellTraits());
    // The remembered tab and page outlive a window. Without this reset here and in TearDown, a
    // book could open where an earlier test left it.
    ResetSpellbookState();
    // With all 70 castable, the tests can compute expected pages from the spell table alone,
    // without asking what the hero knows.
    for (int spell = 0; spell < 70; ++spell) walker->castable[spell] = 1;
    walker->spellPoints = 200;
    // Entry 15 is the hero's skill in school 1, entry 14 the one in school 2.
    walker->skillLevel[15] = 2;
  }
  void TearDown() override {
    ResetSpellbookState();
    gSpellTraits = saved_;
    HeroWalkWorld::TearDown();
  }
  // Every spell of the book's pages from page 0 on, in slot order.
  static std::vector<int> allPages(TSpellbookWindow& book) {
    // Empty slots report a negative spell and are skipped. The loop ends at the last page, or
    // after ten pages if the book never reports an end, and leaves the book on the last page it
    // showed.
    std::vector<int> shown;
    for (int p = 0; p < 10; ++p) {
      book.ShowPage(p);
      for (int slot = 0; slot < kSpellbookSlots; ++slot) {
        if (book.GetSlotSpell(slot) >= 0) shown.push_back(book.GetSlotSpell(slot));
      }
      if (!book.HasNextPage()) break;
    }
    return shown;
  }
  // The screen point of a slot's spell icon.
  static std::pair<int, int> iconPoint(int slot) {
    constexpr int kColumns[4] = {117, 203, 333, 419};
    // Slots 0 to 5 fill the left half and 6 to 11 the right, two to a row. The window's corner is
    // at (90, 2). Slot 9 takes column 1 * 2 + 1 = 3 and row (9 % 6) / 2 = 1, which gives x = 90 +
    // 419 + 39 = 548 and y = 2 + 89 + 96 + 32 = 219.
    return {90 + kColumns[(slot / 6) * 2 + slot % 2] + 39, 2 + 89 + 96 * ((slot % 6) / 2) + 32};
  }

 private:
  std::array<spellTraits, kSpellTraitCount> saved_;
};

TEST_F(Spellbook, ASingleSchoolsPagesHoldEachSpellOnceInLevelSchoolAndNameOrder) {
  TSpellbookWindow book(*walker, nullptr, kBookFromBattle, false);
  book.SetSchoolFilter(1);
  book.ShowPage(0);
  EXPECT_EQ(book.GetSlotSpell(0), -1);
  EXPECT_EQ(book.GetSlotSpell(1), -1) << "page 0 of a school starts at slot 2";
  std::vector<int> expected;
  for (int spell = 0; spell < 70; ++spell) {
    const spellTraits& t = gSpellTraits[spell];
    if ((t.schools & 1) && (t.flags & kSpellBattle)) expected.push_back(spell);
  }
  // School plays no part in this comparison because one school's tab is shown. The stable sort
  // keeps spells of equal level and name in id order.
  std::stable_sort(expected.begin(), expected.end(), [](int a, int b) {
    const spellTraits &x = gSpellTraits[a], &y = gSpellTraits[b];
    return x.level != y.level ? x.level < y.level : std::strcmp(x.name, y.name) < 0;
  });
  const std::vector<int> shown = allPages(book);
  EXPECT_EQ(std::set<int>(shown.begin(), shown.end()).size(), shown.size()) << "no spell twice";
  EXPECT_EQ(shown, expected);
  // This must be an assertion that stops the test, since shown[10] is read below. Page 0 loses two
  // of its twelve slots, so it holds entries 0 to 9.
  ASSERT_GT(shown.size(), 10u) << "the kit's school fills more than one page";
  book.ShowPage(1);
  EXPECT_EQ(book.GetSlotSpell(0), shown[10]) << "page 1 starts at entry 10";
}

TEST_F(Spellbook, AllSchoolsSortByLevelThenSchoolBitThenName) {
  TSpellbookWindow book(*walker, nullptr, kBookFromBattle, false);
  const std::vector<int> shown = allPages(book);
  ASSERT_FALSE(shown.empty());
  for (size_t i = 1; i < shown.size(); ++i) {
    const spellTraits &a = gSpellTraits[shown[i - 1]], &b = gSpellTraits[shown[i]];
    const uint32_t sa = walker->GetBestSchool(a.schools), sb = walker->GetBestSchool(b.schools);
    // Names are wrapped in std::string so that the tuples compare their text; bare char pointers
    // would compare by address.
    EXPECT_LE(std::make_tuple(a.level, sa, std::string(a.name)), std::make_tuple(b.level, sb, std::string(b.name)));
  }
  for (int spell : shown) EXPECT_TRUE(gSpellTraits[spell].flags & kSpellBattle);
}

// A spell of two schools is cast and priced at the hero's best school for
// it: the tab of its other school shows that level too.
TEST_F(Spellbook, ASpellOfTwoSchoolsShowsTheLevelItIsCastAtOnEitherTab) {
  int spell = -1;
  for (int s = 0; s < 70 && spell < 0; ++s) {
    if (gSpellTraits[s].schools == 1 && (gSpellTraits[s].flags & kSpellBattle)) spell = s;
  }
  ASSERT_GE(spell, 0);
  // A spell of school 1 alone is made one of both schools, so the two tabs can be compared on the
  // same spell. TearDown undoes the edit.
  gSpellTraits[spell].schools = 1 | 2;
  walker->skillLevel[14] = 3;  // school 2 at expert; school 1 stays at 2
  ASSERT_EQ(walker->GetSpellLevel(spell, false), 3);
  const std::string expert = gSkillLevelNames[5] ? gSkillLevelNames[5] : "";
  TSpellbookWindow book(*walker, nullptr, kBookFromBattle, false);
  for (int filter : {1, 2, kAllSchools}) {
    SCOPED_TRACE(filter);
    book.SetSchoolFilter(filter);
    bool found = false;
    for (int p = 0; p < 10 && !found; ++p) {
      book.ShowPage(p);
      for (int slot = 0; slot < kSpellbookSlots; ++slot) {
        if (book.GetSlotSpell(slot) != spell) continue;
        found = true;
        EXPECT_EQ(static_cast<iconWidget*>(book.FindWidget(kBookFirstBadge + slot))->frame, 3);
        const std::string text = static_cast<textWidget*>(book.FindWidget(kBookFirstText + slot))->GetText();
        EXPECT_NE(text.find("/" + expert + "\n"), std::string::npos) << text;
      }
      if (!book.HasNextPage()) break;
    }
    EXPECT_TRUE(found);
  }
}

TEST_F(Spellbook, AnotherHeroStartsAtPageZeroOfAllSchools) {
  {
    TSpellbookWindow book(*walker, nullptr, kBookFromBattle, false);
    // Tab index 0 is the school with filter value 1, not the all-schools tab.
    book.ChangeTab(0);
    book.ShowPage(1);
  }
  {
    TSpellbookWindow again(*walker, nullptr, kBookFromBattle, false);
    EXPECT_EQ(again.GetSchoolFilter(), 1) << "the same hero: remembered";
    EXPECT_EQ(again.GetPage(), 1);
  }
  hero& other = placeHero(2, 0, 12, 12);
  TSpellbookWindow book(other, nullptr, kBookFromBattle, false);
  EXPECT_EQ(book.GetSchoolFilter(), kAllSchools);
  EXPECT_EQ(book.GetPage(), 0);
}

TEST_F(Spellbook, KeysUpAndDownWrapRoundTheTabsInTheirVisualOrder) {
  TSpellbookWindow book(*walker, nullptr, kBookFromBattle, false);
  // The first entry is the starting tab, so entry i is the filter expected after i presses. School
  // 8 comes before 2: the keys follow the tabs' places, not the bit values.
  const int down[] = {kAllSchools, 1, 8, 2, 4, kAllSchools};
  for (size_t i = 1; i < std::size(down); ++i) {
    uiEvent key;
    key.type = kEventKeyDown;
    key.subtype = kKeyDown;
    book.HandleMessage(&key);
    EXPECT_EQ(book.GetSchoolFilter(), down[i]) << i;
  }
  // Five presses down have come full circle to all schools, so one press up must wrap to the last
  // tab.
  uiEvent up;
  up.type = kEventKeyDown;
  up.subtype = kKeyUp;
  book.HandleMessage(&up);
  EXPECT_EQ(book.GetSchoolFilter(), 4);
}

TEST_F(Spellbook, AGreyedSpellShowsTheRefusalAndTheBookStaysALookOnlyBookNeverAnswers) {
  walker->spellPoints = 0;
  {
    TSpellbookWindow book(*walker, nullptr, kBookFromMap, false);
    auto* text = static_cast<textWidget*>(book.FindWidget(kBookFirstText));
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->flags & kWidgetShaded) << "costs more than the points";
  }
  std::vector<std::string> shown;
  auto clickFirstSpell = [&] {
    // The steps are queued before RunSpellbook is called, because that call blocks until the book
    // closes. Each nested step waits for the effect of the one before: the click opens a
    // requester, Return dismisses it, and Escape then reaches the book.
    screen.Then([&] {
      const auto [x, y] = iconPoint(0);
      screen.Click(x, y);
      screen.Then([&] {
        heroWindow* requester = GetRequesterWindow();
        // This text stays if no requester opened or it holds no text line, so the comparisons
        // below fail with a readable value.
        std::string text = "none";
        for (widget* w : requester ? requester->ownedWidgets : std::vector<widget*>{}) {
          if (auto* line = dynamic_cast<textWidget*>(w)) {
            text = line->GetText();
            break;
          }
        }
        shown.push_back(text);
        screen.Key(kKeyReturn);
        screen.KeyUp(kKeyReturn);
        screen.Then([&] { screen.Key(kKeyEscape); });
      });
    });
  };
  int first = -1;
  {
    TSpellbookWindow book(*walker, nullptr, kBookFromMap, false);
    first = book.GetSlotSpell(0);
  }
  ASSERT_GE(first, 0);
  clickFirstSpell();
  EXPECT_EQ(RunSpellbook(*walker, nullptr, kBookFromMap, false), kBookCancelled);
  // With points to spare, nothing but the look-only mode keeps the second click from choosing the
  // spell.
  walker->spellPoints = 200;
  clickFirstSpell();
  EXPECT_EQ(RunSpellbook(*walker, nullptr, kBookToLook, false), kBookCancelled) << "look only";
  ASSERT_EQ(shown.size(), 2u);
  const int price = walker->GetSpellCost(first, nullptr, false);
  EXPECT_EQ(shown[0], FormatString(GetGeneralText(207), price, 0)) << "text 207 with the cost and the points";
  EXPECT_EQ(shown[1], BuildSpellDescription(nullptr, first, walker, false)) << "the description";

  // This click needs no Return or Escape after it: choosing a spell closes the book and ends the
  // run.
  screen.Then([&] {
    const auto [x, y] = iconPoint(0);
    screen.Click(x, y);
  });
  const int chosen = RunSpellbook(*walker, nullptr, kBookFromMap, false);
  EXPECT_GE(chosen, 0);
  EXPECT_LT(chosen, 10) << "an adventure spell from the map";
}

TEST_F(Spellbook, ThePointerShowsTheHelpNameOrTheSpellsShortDescription) {
  TSpellbookWindow book(*walker, nullptr, kBookFromBattle, false);
  auto statusAfterMoveTo = [&](int x, int y) {
    uiEvent move;
    move.type = kEventMouseMove;
    move.subtype = move.x = x;
    move.itemId = move.y = y;
    book.HandleMessage(&move);
    return std::string(static_cast<textWidget*>(book.FindWidget(kBookStatus))->GetText());
  };
  ASSERT_GE(gHelpText[9].size(), 11u);
  EXPECT_EQ(statusAfterMoveTo(90 + 478 + 10, 2 + 407 + 10), gHelpText[9][10].name) << "the close spot";
  const auto [iconX, iconY] = iconPoint(0);
  EXPECT_EQ(statusAfterMoveTo(iconX, iconY), BuildSpellDescription(&book, book.GetSlotSpell(0), walker, true));
  // A second move within the same icon must leave the description standing.
  EXPECT_EQ(statusAfterMoveTo(iconX + 2, iconY), BuildSpellDescription(&book, book.GetSlotSpell(0), walker, true));
}

TEST_F(Spellbook, GoldensOfTheAllSchoolsTabAndASchoolsFirstPage) {
  TSpellbookWindow book(*walker, nullptr, kBookFromBattle, false);
  ASSERT_EQ(book.Open(-1, false), 0);
  book.Redraw(false);
  EXPECT_EQ(screen.CompareWithGolden("spellbook_all_schools.png", 90, 2, 620, 595), "");
  book.ChangeTab(0);
  EXPECT_FALSE(book.FindWidget(kBookFirstIcon)->flags & kWidgetVisible) << "slot 0 empty";
  EXPECT_FALSE(book.FindWidget(kBookFirstIcon + 1)->flags & kWidgetVisible) << "slot 1 empty";
  EXPECT_TRUE(book.FindWidget(kBookSchoolPicture)->flags & kWidgetVisible);
  // The tab change altered which widgets are visible, so the window is drawn again before the
  // second picture is compared.
  book.Redraw(false);
  EXPECT_EQ(screen.CompareWithGolden("spellbook_school_page.png", 90, 2, 620, 595), "");
  book.Close(false);
}

}  // namespace
