// The battle's side pop-ups on the kit's screen: what the hero's and the
// stack's show, shown and taken away again, the pointer over heroes and
// stacks showing them by the information level, and their pictures.
#include "game/combat/combat_manager.h"
#include "game/combat/combat_window.h"
#include "game/heroes/creature_table.h"
#include "game/heroes/hero_record.h"
#include "game/resources/bitmap8.h"
#include "game/resources/font.h"
#include "game/resources/resource_manager.h"
#include "game/resources/sprite.h"
#include "game/resources/text_tables.h"
#include "game/shell/format.h"
#include "game/shell/preferences.h"
#include "game/ui/border.h"
#include "game/ui/icon_widget.h"
#include "game/ui/text_widget.h"
#include "game/ui/window_manager.h"
#include "tests/combat/bare_battle.h"
#include "tests/support/screen_harness.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

int at(int column, int row) { return HexFromColumnRow(column, row); }

// Sets up a battle whose combat window is handed to the window manager but never run: the tests
// fill, show and hide its pop-ups directly and read the widgets or the screen. The battle holds
// plain pointers to the window and to leader, which both belong to the fixture.
class CombatPopups : public ::testing::Test {
 protected:
  CombatPopups() {
    kept_ = gPreferences;
    gPreferences.quickCombat = 0;
    gPreferences.combatInfoLevel = 1;
    for (const TextTableInfo& table : kTextTableFiles) table.load();
    LoadCreatureTraits();
    battle().BuildNeighbourTable();
    battle().windowReady = 1;
    window = std::make_unique<TCombatWindow>(battle(), false);
    gWindowManager->AddWindow(window.get(), -1, false);
    battle().combatWindow = window.get();
    leader.owner = 2;
    leader.portrait = 3;
    // 120 and 0 lie on purpose outside the 1 to 99 that the pop-up shows.
    leader.primarySkills[0] = 120;
    leader.primarySkills[1] = 7;
    leader.primarySkills[2] = 0;
    leader.primarySkills[3] = 4;
    leader.spellPoints = 12;
    battle().heroes[0] = &leader;
  }
  ~CombatPopups() override {
    // Members are destroyed in reverse order, so leader and the window go before the battle does.
    // Its pointers to them are cleared first, and the window leaves the manager before it is
    // deleted.
    battle().heroes[0] = nullptr;
    battle().combatWindow = nullptr;
    gWindowManager->RemoveWindow(window.get());
    window.reset();
    gPreferences = kept_;
  }

  combatManager& battle() { return bare.manager(); }
  // A stack of creature 5, with the table's values.
  combatStack& stack(int side, int index, int hex) {
    combatStack& s = bare.place(side, index, hex, 4, 0, side == 0);
    s.creatureType = 5;
    // The traits are copied into the stack, so a test can change them there while the table keeps
    // its values to compare with.
    if (const creatureTraits* traits = GetCreatureTraits(5)) s.creature = *traits;
    s.count = 12;
    return s;
  }
  // A missing widget reads as empty text, so a comparison with real text fails instead of
  // crashing.
  static std::string text(const textWidget* w) { return w ? w->text : std::string(); }

  testing_support::ScreenHarness screen;
  testing_support::bareBattle bare;
  std::unique_ptr<TCombatWindow> window;
  hero leader;

 private:
  preferences kept_;
};

TEST_F(CombatPopups, TheHerosValuesHeldToTheirRanges) {
  TCombatHeroSubWindow& popup = *window->heroPopups[0];
  popup.Fill(&leader, nullptr, false);
  // 120 is cut to 99 and 0 is raised to 1, while 7 and 4 pass unchanged.
  EXPECT_EQ(text(popup.values[0]), "99");
  EXPECT_EQ(text(popup.values[1]), "7");
  EXPECT_EQ(text(popup.values[2]), "1");
  EXPECT_EQ(text(popup.values[3]), "4");
  EXPECT_EQ(text(popup.spellPoints),
            FormatString("%s\n%d/%d", GeneralTextOrEmpty(388).c_str(), 12, leader.GetMaxSpellPoints()));
  // The icons have no negative frames, so a value from -3 to 3 is moved up by 3 to give frames 0
  // to 6, with 3 as neutral.
  EXPECT_EQ(popup.morale->frame, leader.GetMorale(nullptr, false, true) + 3);
  // Both go past the limits: 9 is held to 3 and shows frame 6, -9 is held to -3 and shows frame 0.
  leader.tempMorale = 9;
  leader.tempLuck = -9;
  popup.Fill(&leader, nullptr, false);
  EXPECT_EQ(popup.morale->frame, 6);
  EXPECT_EQ(popup.luck->frame, 0);
  // Cursed ground takes both away.
  popup.Fill(&leader, nullptr, true);
  EXPECT_EQ(popup.morale->frame, 3);
  EXPECT_EQ(popup.luck->frame, 3);
}

TEST_F(CombatPopups, TheStacksValuesAndItsLastThreeSpells) {
  combatStack& s = stack(0, 0, at(4, 5));
  TCombatCreatureSubWindow& popup = *window->creaturePopups[0];
  // Equal ends give a single number, "3"; once the maximum is 5 below, the text becomes the range
  // "3-5".
  s.creature.minDamage = s.creature.maxDamage = 3;
  s.morale = 5;
  s.luck = -4;
  // A shown count of -1 means none is set, so the pop-up falls back on the stack's count of 12.
  // Set to 9 further down, it wins over the count.
  s.Figure()->shownCount = -1;
  popup.Fill(s, &leader);
  EXPECT_EQ(text(popup.values[2]), "3");
  // The portrait's frame is the creature type plus 2, here 5 + 2.
  EXPECT_EQ(popup.portrait->frame, 7);
  EXPECT_EQ(popup.morale->frame, 6);
  EXPECT_EQ(popup.luck->frame, 0);
  EXPECT_EQ(text(popup.count), "12");
  EXPECT_EQ(text(popup.noSpells), GeneralTextOrEmpty(675));
  for (iconWidget* icon : popup.spells) EXPECT_EQ(icon->frame, 0);
  // The number in brackets is the stack's present attack. A stack that can shoot shows the better
  // of its ranged and melee values, any other its melee value. The number before it comes from the
  // table.
  const int melee = s.GetAttack(nullptr, false);
  const int attack = s.CanShoot() ? std::max(s.GetAttack(nullptr, true), melee) : melee;
  EXPECT_EQ(text(popup.values[0]), FormatString("%d(%d)", GetCreatureTraits(5)->attack, attack));

  s.creature.maxDamage = 5;
  s.Figure()->shownCount = 9;
  // Four spells for three icons: the oldest, 41, drops out and the rest keep their order. An
  // icon's frame is the spell plus 1, which gives 44, 51 and 28 and leaves frame 0 for an empty
  // place.
  for (int spell : {41, 43, 50, 27}) {
    s.activeSpells.push_back(spell);
    s.spellDuration[spell] = 2;
  }
  // The same pop-up is filled again, so what the first Fill left, such as the text for no spells,
  // has to be replaced.
  popup.Fill(s, nullptr);
  EXPECT_EQ(text(popup.values[2]), "3-5");
  EXPECT_EQ(text(popup.count), "9");
  EXPECT_EQ(text(popup.noSpells), "");
  EXPECT_EQ(popup.spells[0]->frame, 44);
  EXPECT_EQ(popup.spells[1]->frame, 51);
  EXPECT_EQ(popup.spells[2]->frame, 28);
}

// Each row's label and value share a box 60 pixels wide, the label at the
// left and the value at the right: with the kit's strongest creature under
// a hero of attack and defence 99 ("21(120)"), and a hero's 99, they stay
// apart, and the values end on the pop-up's tinted middle.
TEST_F(CombatPopups, TheWidestValuesFitBesideTheirLabels) {
  int strongest = 0;
  for (int type = 0; type < kCreatureCount; ++type) {
    // The strict comparison keeps the first of several creatures with equal attack.
    if (gCreatureTraits[static_cast<size_t>(type)].attack > gCreatureTraits[static_cast<size_t>(strongest)].attack) {
      strongest = type;
    }
  }
  combatStack& s = stack(0, 0, at(4, 5));
  s.creatureType = strongest;
  s.creature = gCreatureTraits[static_cast<size_t>(strongest)];
  // The hero's 99 is added straight to the stack's own copy; the table, which supplies the number
  // before the brackets, stays as it was.
  s.creature.attack += 99;
  s.creature.defence += 99;
  s.count = 9999;
  TCombatCreatureSubWindow& creature = *window->creaturePopups[0];
  creature.Fill(s, &leader);
  // Guards the test itself: "21(120)" has seven characters, and a shorter text would no longer try
  // the widest case.
  ASSERT_GE(text(creature.values[0]).size(), 7u) << text(creature.values[0]);
  TCombatHeroSubWindow& hero = *window->heroPopups[1];
  // The first skill is already 120 and shows as 99, so all four values have two digits.
  leader.primarySkills[1] = leader.primarySkills[3] = 99;
  leader.primarySkills[2] = 99;
  hero.Fill(&leader, nullptr, false);
  constexpr int kBox = 60, kGap = 3;
  const struct {
    textWidget* value;
    int label;
  } rows[] = {{creature.values[0], 381}, {creature.values[1], 382}, {creature.values[2], 387},
              {creature.values[3], 390}, {hero.values[0], 381},     {hero.values[1], 382},
              {hero.values[2], 383},     {hero.values[3], 384}};
  for (const auto& row : rows) {
    SCOPED_TRACE(text(row.value));
    ASSERT_NE(row.value->GetFont(), nullptr);
    const std::string label = FormatString("%s:", GeneralTextOrEmpty(row.label).c_str());
    EXPECT_EQ(row.value->width, kBox);
    // Label, gap and value must fit together in the box: with a value 40 pixels wide, the label
    // may take 17.
    EXPECT_LE(row.value->GetFont()->StringWidth(label.c_str()) + kGap +
                  row.value->GetFont()->StringWidth(text(row.value).c_str()),
              kBox);
  }
  creature.Show();
  hero.Show();
  // The creature's pop-up is on the left edge and the hero's on the right, so both can be up for
  // the two comparisons.
  EXPECT_EQ(screen.CompareWithGolden("creature_popup_widest.png", 1, 267, 78, 288), "");
  EXPECT_EQ(screen.CompareWithGolden("hero_popup_widest.png", 721, 135, 78, 202), "");
  battle().HidePopups();
}

TEST_F(CombatPopups, ShownOverTheFieldAndTakenAwayAgain) {
  TCombatHeroSubWindow& popup = *window->heroPopups[1];
  // The field must be drawn before the checksum is taken, since that sum is what Hide has to bring
  // back.
  window->Redraw(false);
  const uint64_t before = screen.Checksum(721, 135, 78, 202);
  popup.Fill(&leader, nullptr, false);
  EXPECT_FALSE(popup.IsShown());
  EXPECT_FALSE(popup.background->IsVisible());
  popup.Show();
  EXPECT_TRUE(popup.IsShown());
  EXPECT_TRUE(popup.background->IsVisible());
  EXPECT_NE(screen.Checksum(721, 135, 78, 202), before);
  // A second Show must change nothing. Were it to save the screen again, it would keep the pop-up
  // itself as the background, and Hide would no longer bring back the field.
  popup.Show();
  popup.Hide();
  EXPECT_FALSE(popup.IsShown());
  EXPECT_FALSE(popup.values[0]->IsVisible());
  EXPECT_EQ(screen.Checksum(721, 135, 78, 202), before);
  // Hiding a pop-up that is already hidden must be possible too.
  popup.Hide();
}

TEST_F(CombatPopups, ThePointerShowsThemByTheInformationLevel) {
  battle().heroes[1] = &leader;
  stack(0, 0, at(4, 5));
  stack(1, 0, at(12, 5));
  struct hoverCase {
    int level;
    int hex;
    int shownHero;      // -1 none
    int shownCreature;  // -1 none
  };
  // Level 0 shows nothing. A hero's pop-up depends only on the side, at level 1 or 2. A stack's
  // index is its side at level 1 and its side plus 2 at level 2, so side 1 at level 2 gives 3. The
  // empty hex at column 8 shows none.
  const hoverCase cases[] = {
      {0, kHexSideZeroHero, -1, -1}, {0, at(12, 5), -1, -1},      {1, kHexSideZeroHero, 0, -1},
      {2, kHexSideOneHero, 1, -1},   {1, at(4, 5), -1, 0},        {1, at(12, 5), -1, 1},
      {2, at(4, 5), -1, 2},          {2, at(12, 5), -1, 3},       {1, at(8, 5), -1, -1},
  };
  for (const hoverCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.level << " at " << c.hex);
    gPreferences.combatInfoLevel = c.level;
    // Without this the pop-up of the row before could still be up and be counted for this one.
    battle().HidePopups();
    battle().ShowHoverPopups(c.hex);
    // Each pop-up is compared with the expected index, so the wrong one showing fails as well as
    // the right one missing; -1 matches no index and wants them all hidden.
    for (int i = 0; i < 2; ++i) EXPECT_EQ(window->heroPopups[i]->IsShown(), i == c.shownHero) << i;
    for (int i = 0; i < 4; ++i) EXPECT_EQ(window->creaturePopups[i]->IsShown(), i == c.shownCreature) << i;
  }
  battle().HidePopups();
  // The destructor clears only the first side's hero, so the second pointer to leader is cleared
  // here.
  battle().heroes[1] = nullptr;
}

TEST_F(CombatPopups, Pictures) {
  battle().heroes[1] = &leader;
  combatStack& own = stack(0, 0, at(4, 5));
  combatStack& other = stack(1, 0, at(12, 5));
  other.activeSpells = {41, 43};
  other.spellDuration[41] = other.spellDuration[43] = 3;
  window->Redraw(false);
  // The hero's and the stack's pop-ups share rows: one at a time.
  leader.tempMorale = 1;
  leader.tempLuck = -2;
  window->heroPopups[0]->Fill(&leader, &leader, false);
  window->heroPopups[0]->Show();
  window->heroPopups[1]->Fill(&leader, &leader, false);
  window->heroPopups[1]->Show();
  EXPECT_EQ(screen.CompareWithGolden("hero_popup_left.png", 1, 135, 78, 202), "");
  EXPECT_EQ(screen.CompareWithGolden("hero_popup_right.png", 721, 135, 78, 202), "");
  // The hero's pop-up covers rows 135 to 336 and the stack's starts at row 267, so the first pair
  // must go before the next is drawn.
  battle().HidePopups();
  own.morale = 2;
  own.luck = -1;
  window->creaturePopups[0]->Fill(own, &leader);
  window->creaturePopups[0]->Show();
  // Index 3 is the second side's small form, 126 pixels high against 288 for the full one. Both
  // end at the same height: 429 + 126 and 267 + 288 are each 555.
  window->creaturePopups[3]->Fill(other, nullptr);
  window->creaturePopups[3]->Show();
  EXPECT_EQ(screen.CompareWithGolden("creature_popup_full.png", 1, 267, 78, 288), "");
  EXPECT_EQ(screen.CompareWithGolden("creature_popup_spells.png", 721, 429, 78, 126), "");
  battle().HidePopups();
  battle().heroes[1] = nullptr;
}

TEST_F(CombatPopups, TheKitHoldsThePopUpsAndTheOptionsWindow) {
  // The numbers are the fewest frames each sprite must have; more are allowed.
  const std::pair<const char*, int> sprites[] = {{"imrls.def", 7}, {"ilcks.def", 7}, {"codefaul.def", 2}};
  for (const auto& [name, frames] : sprites) {
    CSprite* sprite = ResourceManager::GetSprite(name);
    ASSERT_NE(sprite, nullptr) << name;
    EXPECT_GE(sprite->FrameCount(0), frames) << name;
    // Each sprite or bitmap that was got is released again once it has been checked.
    ResourceManager::ReleaseSprite(sprite);
  }
  const struct {
    const char* name;
    int width;
    int height;
  } pictures[] = {{"comopbck.pcx", 481, 431}, {"CHrPop.pcx", 78, 202}, {"CCrPop.pcx", 78, 288},
                  {"SpellInf.pcx", 78, 126}};
  for (const auto& picture : pictures) {
    Bitmap816* bitmap = ResourceManager::GetBitmap8(picture.name);
    ASSERT_NE(bitmap, nullptr) << picture.name;
    EXPECT_EQ(bitmap->GetWidth(), picture.width) << picture.name;
    EXPECT_EQ(bitmap->GetHeight(), picture.height) << picture.name;
    ResourceManager::Release(bitmap);
  }
  // The options window's help rows 330-368 are its own, not the table's
  // placeholders.
  const std::vector<HelpTextPair>& help = gHelpText[7];
  // Rows 330 to 368, both included, make 39.
  ASSERT_EQ(help.size(), 39u);
  for (size_t row = 0; row < help.size(); ++row) {
    if (row >= 22 && row <= 24) continue;  // items 222-224 are none
    // Searching backwards from position 0 can match only at the very start, so 0 means the text
    // begins with the placeholder's words.
    EXPECT_NE(std::string(help[row].text).rfind("Help text", 0), 0u) << row + 330;
  }
  // The general texts the pop-ups and the window show, with their
  // arguments.
  for (int entry : {381, 382, 383, 384, 385, 386, 387, 388, 390, 393, 394, 397, 398, 399, 400, 401, 402, 403, 404,
                    405, 406, 407, 675, 152}) {
    EXPECT_NE(GeneralTextOrEmpty(entry).rfind("General text", 0), 0u) << entry;
  }
  // Formatting with real arguments checks their order and types as well as the wording: name,
  // shots left, then damage.
  EXPECT_EQ(FormatString(GetGeneralText(297), "Orcs", 3, "10-20"), "Shoot the Orcs (3 shots left, damage 10-20)");
  EXPECT_EQ(FormatString(GetGeneralText(706), "Angel", "Orcs"), "The Angel is too weak to resurrect the Orcs");
}

}  // namespace
