// The status line while a human's stack is active: the damage figures in
// thousands, the damage range of a strike or shot, the hover texts of
// each action, and why an ability cannot be used on the hovered stack.
#include "game/combat/combat_manager.h"
#include "game/combat/combat_window.h"
#include "game/combat/siege_tables.h"
#include "game/combat/siege_targets.h"
#include "game/combat/status_texts.h"
#include "game/heroes/artifact_tables.h"
#include "game/heroes/creature_table.h"
#include "game/heroes/hero_record.h"
#include "game/heroes/spell_table.h"
#include "game/pathfind/hex_grid.h"
#include "game/resources/text_tables.h"
#include "game/shell/format.h"
#include "game/shell/preferences.h"
#include "game/town/town_record.h"
#include "game/ui/window_manager.h"
#include "tests/combat/bare_battle.h"
#include "tests/support/screen_harness.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Checks the words of the status line, from the damage numbers up to the line in the window. The
// fixture loads the real texts and shows a combat window. Its tests place stacks, call
// ComposeHoverText, GetAbilityTargetText or GetAbilityRefusalText, and build the expected text
// from the same table entries. ShowHoverText is tested last in that chain, as it also decides
// whether the composed text may replace what the line holds. Texts are named by their entry
// number, so a failure points to the wrong choice of entry or to wrong values filled in.
int at(int column, int row) { return HexFromColumnRow(column, row); }

// An entry that gives null becomes an empty string, so it can be compared and passed on as a
// format.
std::string text(int entry) {
  const char* t = GetGeneralText(entry);
  return t ? t : "";
}

TEST(DamageNumbers, ThousandsAtTheRangesScale) {
  struct numberCase {
    int low;
    int high;
    const char* shown;
  };
  // 9950 would be 9.95 thousand, which rounds to 10 and loses its decimal. Beside 1050, 950 is
  // written in thousands too and becomes "1k". With 999 at the top both ends stay whole numbers.
  const numberCase cases[] = {
      {1234, 1234, "1.2k"}, {1234, 5678, "1.2k-5.7k"}, {9950, 9950, "10k"},  {950, 1050, "1k-1.1k"},
      {12345, 20000, "12k-20k"}, {999, 999, "999"},    {0, 0, "0"},          {12, 999, "12-999"},
  };
  for (const numberCase& c : cases) {
    SCOPED_TRACE(c.shown);
    // The second argument sets the scale: the low end is written at the scale of the high end,
    // while a single number and the high end use their own.
    const std::string shown = c.low == c.high ? FormatDamageNumber(c.low, c.low)
                                              : FormatDamageNumber(c.low, c.high) + "-" +
                                                    FormatDamageNumber(c.high, c.high);
    EXPECT_EQ(shown, c.shown);
  }
}

class StatusTextTest : public ::testing::Test {
 protected:
  StatusTextTest() {
    savedPreferences_ = gPreferences;
    // A shown battle with damage figures switched on is the starting point. Single tests change
    // either setting, and the destructor puts back all preferences.
    gPreferences.quickCombat = 0;
    gPreferences.combatInfoLevel = 1;
    for (const TextTableInfo& table : kTextTableFiles) table.load();
    LoadCreatureTraits();
    battle().BuildNeighbourTable();
    battle().thisMachineActs = 1;
    // Side 0 acts from this machine with its stack 0, the slot that active() fills.
    battle().controllingSide = 0;
    battle().activeSide = 0;
    battle().activeStackIndex = 0;
    battle().windowReady = 1;
    window = std::make_unique<TCombatWindow>(battle(), false);
    // The manager gets a bare pointer while the fixture keeps ownership, so the window has to be
    // taken out again before it is destroyed.
    gWindowManager->AddWindow(window.get(), -1, false);
    battle().combatWindow = window.get();
  }
  ~StatusTextTest() override {
    // The order matters: the battle and the window manager let go of the window first, and only
    // then is it deleted.
    battle().combatWindow = nullptr;
    gWindowManager->RemoveWindow(window.get());
    window.reset();
    gPreferences = savedPreferences_;
  }

  combatManager& battle() { return bare.manager(); }

  // The active stack and an enemy it has in its sights.
  combatStack& active(int creature, int count) {
    // Fills the same slot on each call, so what an earlier case set on the stack, such as its
    // target, may have to be cleared by the test.
    combatStack& a = bare.place(0, 0, at(4, 5), 3, 0, true);
    a.creatureType = creature;
    a.count = a.initialCount = count;
    a.creature.minDamage = 2;
    a.creature.maxDamage = 4;
    return a;
  }
  combatStack& enemy(int count) {
    // Two columns from the active stack in the same row, which leaves at(5, 5) free between them.
    combatStack& t = bare.place(1, 0, at(6, 5), 3, 0, false);
    t.count = t.initialCount = count;
    return t;
  }
  void aim(combatStack& a, const combatStack& t) {
    a.targetSide = t.side;
    a.targetIndex = t.index;
  }

  // The screen is declared first, so it exists before the battle and the window and is destroyed
  // after them.
  testing_support::ScreenHarness screen;
  testing_support::bareBattle bare;
  std::unique_ptr<TCombatWindow> window;

 private:
  preferences savedPreferences_;
};

TEST_F(StatusTextTest, DamageRangeOfAStackBlessedAndTheBallista) {
  combatStack& a = active(1, 10);
  combatStack& t = enemy(5);
  // Attack and defence equal: the rolls themselves, 10 x 2 to 10 x 4.
  EXPECT_EQ(FormatDamageRange(a, t, false, 1), "20-40");
  a.creature.minDamage = a.creature.maxDamage = 3;
  // Smallest and largest damage meet at 10 x 3, so there is one number and no dash.
  EXPECT_EQ(FormatDamageRange(a, t, false, 1), "30");
  a.creature.minDamage = 2;
  a.creature.maxDamage = 4;
  // Blessed, every roll is the largest: one number.
  a.spellDuration[kSpellBless] = 1;
  EXPECT_EQ(FormatDamageRange(a, t, false, 1), "40");
  // Switched off again, or the ballista below would also roll only its largest.
  a.spellDuration[kSpellBless] = 0;

  // The ballista's rolls are multiplied by its hero's attack + 1, held to
  // 0-99.
  hero leader;
  leader.primarySkills[0] = 4;
  battle().heroes[0] = &leader;
  a.creatureType = kCreatureBallista;
  a.count = 1;
  // The expected figures come from ComputeDamage itself, so what is tested is the roll handed to
  // it: attack 4 makes the factor 5, and the rolls of 2 and 4 become 10 and 20.
  const int low = a.ComputeDamage(&t, 2 * 5, true, true, 2, nullptr);
  const int high = a.ComputeDamage(&t, 4 * 5, true, true, 2, nullptr);
  EXPECT_EQ(FormatDamageRange(a, t, true, 2),
            FormatDamageNumber(low, high) + "-" + FormatDamageNumber(high, high));
  leader.primarySkills[0] = 120;
  // An attack of 120 counts as 99, so the factor is 100.
  const int lowest = a.ComputeDamage(&t, 2 * 100, true, true, 2, nullptr);
  // Only the beginning of the text is compared, which is the low end of the range.
  EXPECT_EQ(FormatDamageRange(a, t, true, 2).substr(0, FormatDamageNumber(lowest, lowest).size()),
            FormatDamageNumber(lowest, lowest));
  // The hero is a local variable and ends before the battle does, so the pointer must not stay
  // behind.
  battle().heroes[0] = nullptr;
}

TEST_F(StatusTextTest, HoverTextOfEachAction) {
  struct hoverCase {
    const char* what;
    int action;
    int infoLevel;
    int shots;
    uint32_t flags;
    int hovered;
    bool aimed;
    bool stays;
  };
  // The kit has every text the table names.
  for (int entry : {37, 38, 157, 221, 295, 296, 297, 298, 299, 418, 419, 420}) {
    // Searching from position 0 backwards matches only at the very start, so this refuses an entry
    // that begins with "General text".
    ASSERT_NE(text(entry).rfind("General text", 0), 0u) << entry;
  }
  const int enemyHex = at(6, 5);
  const int friendHex = at(4, 7);
  // The siege piece is named from the walls table by the town's type.
  town besieged;
  besieged.type = 3;
  battle().town = &besieged;
  // This writes into a shared table; the last line of the test empties the entry again.
  gSiegePieces[3][gSiegeTargets[1].piece].text.name = "Upper Wall of type 3";
  // The last column tells whether the text may stand over a log line. Here it is true for the
  // shots and strikes only. Actions 6 and 12 have no text and expect an empty string.
  const hoverCase cases[] = {
      {"shooter out of shots", 0, 1, 0, kStackShoots, enemyHex, true, false},
      {"nothing", 0, 1, 0, 0, enemyHex, true, false},
      {"walk", 1, 1, 0, 0, at(5, 4), false, false},
      {"fly", 2, 1, 0, kStackFlies, at(5, 4), false, false},
      {"one shot", 3, 1, 1, kStackShoots, enemyHex, true, true},
      {"shots", 3, 1, 7, kStackShoots, enemyHex, true, true},
      {"penalty shot", 15, 1, 7, kStackShoots, enemyHex, true, true},
      {"shot without figures", 3, 0, 7, kStackShoots, enemyHex, true, true},
      {"own hero", 4, 1, 0, 0, kHexSideZeroHero, false, false},
      {"look", 5, 1, 0, 0, friendHex, false, false},
      {"look off the grid", 5, 1, 0, 0, -1, false, false},
      {"another's turn", 6, 1, 0, 0, friendHex, false, false},
      {"strike", 7, 1, 0, 0, enemyHex, true, true},
      {"strike without figures", 7, 0, 0, 0, enemyHex, true, true},
      {"siege piece", 16, 1, 0, kStackAttacksWalls, at(10, 4), false, false},
      {"first aid", 17, 1, 0, 0, friendHex, false, false},
      {"enemy hero", 21, 1, 0, 0, kHexSideOneHero, false, false},
      {"tower", 22, 1, 0, 0, kHexKeepArea, false, false},
      {"unknown", 12, 1, 0, 0, enemyHex, false, false},
  };
  for (const hoverCase& c : cases) {
    SCOPED_TRACE(c.what);
    gPreferences.combatInfoLevel = c.infoLevel;
    combatStack& a = active(1, 10);
    a.creature.flags = c.flags;
    a.creature.shots = c.shots;
    // The piece named above belongs to this same siege target, so action 16 can be compared with
    // that name.
    a.targetHex = gSiegeTargets[1].hex;
    combatStack& t = enemy(5);
    combatStack& f = bare.place(0, 1, friendHex, 3, 0, true);
    f.count = 1;
    // The slot still has the target of the case before, so it is cleared unless this case aims.
    a.targetSide = a.targetIndex = -1;
    if (c.aimed) aim(a, t);
    battle().hoveredHex = c.hovered;
    // The strike is made from this hex, one step from at(4, 5), which gives the 1 passed to
    // FormatDamageRange below. The shots pass 2, the distance from column 4 to column 6.
    battle().approachHex = at(5, 5);
    std::string expected;
    switch (c.action) {
      case 0:
        // Among the cases of action 0 only the shooter has flags, and it is told that its shots
        // are used up. A stack that cannot shoot gets no text.
        if (c.flags) expected = text(299);
        break;
      case 1: expected = FormatString(text(295).c_str(), a.Name()); break;
      case 2: expected = FormatString(text(296).c_str(), a.Name()); break;
      case 3:
      case 15:
        // Without figures the text names the target alone, whatever the number of shots, so this
        // is asked before the choice between one and several.
        if (c.infoLevel == 0) {
          expected = FormatString(text(221).c_str(), t.Name());
        } else if (c.shots == 1) {
          // Entry 38 is for the last shot and takes no number of shots; entry 297 does.
          expected = FormatString(text(38).c_str(), t.Name(), FormatDamageRange(a, t, true, 2).c_str());
        } else {
          expected = FormatString(text(297).c_str(), t.Name(), c.shots, FormatDamageRange(a, t, true, 2).c_str());
        }
        break;
      case 4: expected = text(418); break;
      case 5:
        // A hovered hex of -1 leaves the text empty. The name is singular here, whatever the
        // stack's size.
        if (c.hovered >= 0) expected = FormatString(text(298).c_str(), CreatureName(f.creatureType, false));
        break;
      case 7:
        expected = c.infoLevel == 0 ? FormatString(text(221).c_str(), t.Name())
                                    : FormatString(text(37).c_str(), t.Name(),
                                                   FormatDamageRange(a, t, false, 1).c_str());
        break;
      case 16: expected = FormatString(text(221).c_str(), "Upper Wall of type 3"); break;
      case 17: expected = FormatString(text(420).c_str(), f.Name()); break;
      case 21: expected = text(419); break;
      case 22: expected = text(157); break;
      default: break;
    }
    // Starts as the opposite of the expected answer, so ComposeHoverText has to write it in either
    // case.
    bool stays = !c.stays;
    EXPECT_EQ(battle().ComposeHoverText(c.action, &stays), expected);
    EXPECT_EQ(stays, c.stays);
  }
  battle().town = nullptr;
  gSiegePieces[3][gSiegeTargets[1].piece].text = siegePieceText{};
}

TEST_F(StatusTextTest, AbilityTargetsOfTheCastingCreatures) {
  combatStack& t = enemy(5);
  const char* bloodlust = SpellName(kSpellBloodlust);
  combatStack& a = active(37, 4);
  std::string shown;
  battle().GetAbilityTargetText(shown, a, t.hex);
  EXPECT_EQ(shown, FormatString(text(302).c_str(), t.Name()));
  a.creatureType = 91;
  battle().GetAbilityTargetText(shown, a, t.hex);
  EXPECT_EQ(shown, FormatString(text(28).c_str(), bloodlust, t.Name()));
  // Hex 200 lies past the grid. The string still holds the text from before, so an empty result
  // shows that it was cleared.
  battle().GetAbilityTargetText(shown, a, 200);
  EXPECT_EQ(shown, "");
  a.creatureType = 1;
  battle().GetAbilityTargetText(shown, a, t.hex);
  EXPECT_EQ(shown, "");
}

// The raising creatures name what a click would raise: the resurrector a
// damaged living stack of its side or one of its side's living dead, the
// demon raiser only a dead stack of its side lying on the hex.
TEST_F(StatusTextTest, AbilityTargetsOfTheRaisingCreatures) {
  // A case with entry 0 expects an empty text. One with subjectSide -1 has no stack at all, so its
  // entry has to be 0.
  struct raiseCase {
    const char* what;
    int creature;
    int subjectSide;  // -1: nobody on the hex
    bool living;
    bool dead;
    int count;
    int initial;
    int entry;  // 0: nothing written
  };
  const raiseCase cases[] = {
      {"resurrect the wounded", 13, 0, true, false, 3, 5, 300},
      {"resurrect a full stack", 13, 0, true, false, 5, 5, 0},
      {"resurrect the unliving", 13, 0, false, false, 3, 5, 0},
      {"resurrect an enemy", 13, 1, true, false, 3, 5, 0},
      {"resurrect the fallen", 13, 0, true, true, 0, 5, 300},
      {"resurrect a fallen enemy", 13, 1, true, true, 0, 5, 0},
      {"resurrect on an empty hex", 13, -1, true, false, 0, 0, 0},
      {"demons from the fallen", 51, 0, true, true, 0, 5, 301},
      {"demons from a fallen enemy", 51, 1, true, true, 0, 5, 0},
      {"demons from the unliving fallen", 51, 0, false, true, 0, 5, 0},
      {"demons from the standing", 51, 0, true, false, 3, 5, 0},
  };
  for (int entry : {300, 301}) ASSERT_NE(text(entry).rfind("General text", 0), 0u) << entry;
  const int subjectHex = at(4, 7);
  for (const raiseCase& c : cases) {
    SCOPED_TRACE(c.what);
    // A battle of its own for each case, so that no corpse or count is carried into the next.
    testing_support::bareBattle fresh;
    combatManager& b = fresh.manager();
    b.controllingSide = 0;
    b.activeSide = 0;
    b.activeStackIndex = 0;
    combatStack& a = fresh.place(0, 0, at(4, 5), 3, 0, true);
    a.creatureType = c.creature;
    a.count = 4;
    a.creature.shots = 1;
    combatStack* s = nullptr;
    if (c.subjectSide >= 0) {
      s = &fresh.place(c.subjectSide, 1, subjectHex, 3, c.living ? kStackLiving : 0, c.subjectSide == 0);
      s->count = c.count;
      s->initialCount = c.initial;
      if (c.dead) {
        // A fallen stack no longer occupies its hexes, but is listed as a corpse on the hex by
        // side and index. The 1 is the index it was placed with just above.
        b.RemoveStackFromHexes(*s);
        s->creature.flags |= kStackDead;
        combatHex& cell = b.hexes[subjectHex];
        cell.corpseSide[0] = c.subjectSide;
        cell.corpseIndex[0] = 1;
        cell.corpseCount = 1;
      }
    }
    // Filled beforehand, so a call that leaves the string alone does not pass for one that empties
    // it.
    std::string shown = "(unchanged)";
    b.GetAbilityTargetText(shown, a, subjectHex);
    // The subject is read only when an entry is expected, as it is null on the empty hex.
    const std::string expected = c.entry ? FormatString(text(c.entry).c_str(), s->Name()) : "";
    EXPECT_EQ(shown, expected);
    // Through the hover of action 20, off the grid nothing.
    b.hoveredHex = subjectHex;
    // Starts as true and must be set to false: what a click would raise is not an attack text and
    // does not hold the line.
    bool stays = true;
    EXPECT_EQ(b.ComposeHoverText(20, &stays), expected);
    EXPECT_FALSE(stays);
    // The grid's hexes end at 186, so this is the first number outside it.
    b.GetAbilityTargetText(shown, a, 187);
    EXPECT_EQ(shown, "");
  }
  // The battles of the cases are gone by now, so the global must name the fixture's battle again
  // before the fixture takes its window down.
  gCombatManager = &battle();
}

TEST_F(StatusTextTest, ShownOnlyInAShownBattleWhoseWindowIsReady) {
  combatStack& a = active(1, 10);
  battle().ShowHoverText(1);
  const std::string walk = FormatString(text(295).c_str(), a.Name());
  EXPECT_EQ(window->StatusText(), walk);
  // Puts another text on the line, so that the next two calls for a walk would show if they got
  // through. Either a window that is not ready or a quick combat keeps the old text.
  battle().ShowHoverText(4);
  EXPECT_EQ(window->StatusText(), text(418));
  battle().windowReady = 0;
  battle().ShowHoverText(1);
  EXPECT_EQ(window->StatusText(), text(418));
  battle().windowReady = 1;
  gPreferences.quickCombat = 1;
  battle().ShowHoverText(1);
  EXPECT_EQ(window->StatusText(), text(418));
  gPreferences.quickCombat = 0;
  // A log line holds the line; an attack text still shows, a walk not.
  battle().AddLogLine("struck");
  battle().ShowHoverText(1);
  EXPECT_EQ(window->StatusText(), "struck");
  combatStack& t = enemy(5);
  aim(a, t);
  // With no hex to approach there is no way to go, so the range is worked out with 0 where other
  // strikes have 1.
  battle().approachHex = -1;
  battle().ShowHoverText(7);
  EXPECT_EQ(window->StatusText(), FormatString(text(37).c_str(), t.Name(), FormatDamageRange(a, t, false, 0).c_str()));
}

TEST_F(StatusTextTest, ARefusalReplacesTheLookAndStays) {
  combatStack& a = active(13, 4);
  // The shots of this creature count the uses of its ability. With none left, the look at a friend
  // gives way to the reason, with a plural name for its 4 creatures.
  a.creature.shots = 0;
  combatStack& f = bare.place(0, 1, at(4, 7), 3, kStackLiving, true);
  battle().hoveredHex = f.hex;
  bool stays = false;
  EXPECT_EQ(battle().ComposeHoverText(5, &stays), FormatString(text(698).c_str(), CreatureName(13, true)));
  EXPECT_TRUE(stays);
  // Shown over a log line, as attack texts are.
  battle().AddLogLine("struck");
  // A plain look would have to leave the log line alone. This one gets through because the refusal
  // sets stays.
  battle().ShowHoverText(5);
  EXPECT_EQ(window->StatusText(), FormatString(text(698).c_str(), CreatureName(13, true)));
}

TEST_F(StatusTextTest, WhyAnAbilityCannotBeUsed) {
  struct refusalCase {
    const char* what;
    int creature;
    int count;
    int shots;
    int ground;  // 1 cursed, 2 special, 3 artifact 126 worn, 4 only carried
    int subjectType;
    bool subjectDead;
    bool subjectLiving;
    int subjectCount;
    int subjectInitial;
    int subjectHitPoints;
    int entry;  // 0: nothing said
  };
  // Many entries come in pairs for one and for several: 697 and 698, 703 and 704, 706 and 707. The
  // order of the checks shows too: a subject at its full 5 of 5 gets no refusal although it is not
  // living, where the same one at 3 of 5 gets 705. Creature 1 has no ability, so having no uses is
  // no reason to say anything.
  const refusalCase cases[] = {
      {"one without uses", 13, 1, 0, 0, 1, false, true, 3, 5, 10, 697},
      {"several without uses", 13, 4, 0, 0, 1, false, true, 3, 5, 10, 698},
      {"cursed ground", 13, 4, 1, 1, 1, false, true, 3, 5, 10, 699},
      {"special ground", 13, 4, 1, 2, 1, false, true, 3, 5, 10, 700},
      {"artifact 126", 13, 4, 1, 3, 1, false, true, 3, 5, 10, 701},
      {"artifact 126 in the backpack", 13, 4, 1, 4, 1, false, true, 3, 5, 10, 0},
      {"bloodlust on the immune", 91, 4, 1, 0, 83, false, true, 3, 3, 10, 181},
      {"bloodlust on the willing", 91, 4, 1, 0, 1, false, true, 3, 3, 10, 0},
      {"demons from the unliving", 51, 4, 1, 0, 1, true, false, 0, 5, 10, 702},
      {"demons from too few (one)", 51, 4, 1, 0, 1, true, true, 1, 0, 10, 703},
      {"demons from too few", 51, 4, 1, 0, 1, true, true, 3, 0, 10, 704},
      {"demons from enough", 51, 4, 1, 0, 1, true, true, 0, 5, 10, 0},
      {"demons from the standing", 51, 4, 1, 0, 1, false, true, 3, 5, 10, 0},
      {"resurrect the unliving", 13, 4, 1, 0, 1, false, false, 3, 5, 10, 705},
      {"one too weak to resurrect", 13, 1, 1, 0, 1, false, true, 3, 5, 1000000, 706},
      {"several too weak to resurrect", 13, 4, 1, 0, 1, false, true, 3, 5, 1000000, 707},
      {"resurrect some", 13, 4, 1, 0, 1, false, true, 3, 5, 10, 0},
      {"full strength", 13, 4, 1, 0, 1, false, false, 5, 5, 10, 0},
      {"another creature", 1, 4, 0, 0, 1, false, true, 3, 5, 10, 0},
  };
  const int subjectHex = at(4, 7);
  for (const refusalCase& c : cases) {
    SCOPED_TRACE(c.what);
    testing_support::bareBattle fresh;
    combatManager& b = fresh.manager();
    b.controllingSide = 0;
    b.activeSide = 0;
    b.activeStackIndex = 0;
    combatStack& a = fresh.place(0, 0, at(4, 5), 3, 0, true);
    a.creatureType = c.creature;
    a.count = c.count;
    a.creature.shots = c.shots;
    combatStack& s = fresh.place(0, 1, subjectHex, 3, c.subjectLiving ? kStackLiving : 0, true);
    s.creatureType = c.subjectType;
    s.count = c.subjectCount;
    s.initialCount = c.subjectInitial;
    // The size of the subject decides here: with 1000000 hit points for each creature, 4 raisers
    // cannot bring back even one, while with 10 they can.
    s.creature.hitPoints = c.subjectHitPoints;
    if (c.subjectDead) {
      // The dead lie on the hex as a corpse.
      b.RemoveStackFromHexes(s);
      s.creature.flags |= kStackDead;
      combatHex& cell = b.hexes[subjectHex];
      cell.corpseSide[0] = 0;
      cell.corpseIndex[0] = 1;
      cell.corpseCount = 1;
    }
    hero wearer;
    if (c.ground == 1) b.cursedGround = 1;
    if (c.ground == 2) b.specialGround33 = 1;
    // Wearing the artifact is what counts. The next case has the same artifact in the backpack and
    // expects no refusal.
    if (c.ground == 3) wearer.doll[0].id = 126;
    if (c.ground == 4) {
      ASSERT_TRUE(wearer.AddToBackpack(artifactEntry{126, -1}, -1));
    }
    // The hero goes to side 1 although the stack belongs to side 0, so an artifact worn by the
    // other side's hero forbids the ability as well.
    if (c.ground >= 3) b.heroes[1] = &wearer;
    b.hoveredHex = subjectHex;
    std::string shown;
    const bool said = b.GetAbilityRefusalText(shown, a);
    std::string expected;
    switch (c.entry) {
      case 697: expected = FormatString(text(697).c_str(), CreatureName(c.creature, false)); break;
      case 698: expected = FormatString(text(698).c_str(), CreatureName(c.creature, true)); break;
      case 699:
      case 700:
      case 705: expected = text(c.entry); break;
      case 701: expected = FormatString(text(701).c_str(), ArtifactName(126)); break;
      case 181:
        expected = FormatString(text(181).c_str(), CreatureName(83, true), SpellName(kSpellBloodlust));
        break;
      // Entries 702 to 704 also name creature 48, always in the plural, whatever the number of the
      // fallen.
      case 702: expected = FormatString(text(702).c_str(), CreatureName(48, true)); break;
      case 703:
      case 704:
        // Here the singular or plural follows the subject's number, 1 or 3, not that of the
        // raisers.
        expected = FormatString(text(c.entry).c_str(), CreatureName(1, c.entry == 704), CreatureName(48, true));
        break;
      case 706:
      case 707: expected = FormatString(text(c.entry).c_str(), a.Name(), s.Name()); break;
      default: break;
    }
    // The answer is true exactly when a text was written, so callers can use it without looking at
    // the string.
    EXPECT_EQ(said, c.entry != 0);
    EXPECT_EQ(shown, expected);
    // The hero ends with this round of the loop and before its battle, which was declared earlier,
    // so the battle must forget it first.
    b.heroes[1] = nullptr;
  }
  gCombatManager = &battle();
}

}  // namespace
