// Morale and luck: the hero's sources (skill, specialty, artifacts, the
// owner's towns, visited objects, the forcing bits), the army's (factions,
// undead, heartening and disheartening creatures, the town it defends), a
// stack's own rules, and the explanations with the kit's lines.
#include "game/heroes/artifact_tables.h"
#include "game/heroes/creature_table.h"
#include "game/heroes/hero_record.h"
#include "game/heroes/hero_specialties.h"
#include "game/resources/text_tables.h"
#include "game/state/army_group.h"
#include "game/town/town_record.h"
#include "tests/heroes/heroes_fixture.h"
#include "tests/support/screen_harness.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace heroes_testing;

namespace {

// Checks the numbers and the wording of morale and luck from one set of builders: heroes, towns
// and armies are put together in the fresh game, then asked for their values or their
// explanations. The first test runs a table of small scenarios through the hero, army and stack
// calls, and the next one feeds in unknown creatures and odd slots. The text tests load the kit's
// tables first, because the expected strings contain its names. An explanation is handed the value
// shown to the player, so its lines must add up to that value or end in a remainder line.
class MoraleLuckTest : public HeroGameTest {
 public:
  // A hero of the id at level 1 with the skills at their levels and the
  // artifacts worn in free doll slots.
  hero& make(int id, std::vector<std::pair<int, int>> skills = {}, std::vector<int> artifacts = {}) {
    // The hero is the game's own row for the id, so a second call with the same id wipes the first
    // hero. Cases that need two heroes at once use different ids.
    hero& h = g().heroes[id];
    h = hero();
    h.id = id;
    h.level = 1;
    for (auto [skill, level] : skills) h.AddSecondarySkill(skill, level);
    // Artifacts fill the doll from slot 0 upward with no check against its size, so keep the list
    // shorter than the doll. Where an artifact sits plays no part in these tests.
    int slot = 0;
    for (int artifact : artifacts) h.doll[slot++].id = artifact;
    return h;
  }
  // A town of the type for the player, with buildings in its first
  // (standing) and second (built) masks.
  town& ownTown(int playerIndex, int type, std::vector<int> standing, std::vector<int> built) {
    // No caller uses a returned town after adding another one, so it does not matter if growing
    // the list moves the towns. Keep to that order in new cases.
    town& made = g().towns.emplace_back();
    made.type = static_cast<uint8_t>(type);
    // Both masks are cleared first, so that a town has just the buildings the case names, whatever
    // a new town starts with.
    made.standingBuildings = 0;
    made.builtBuildings = 0;
    for (int building : standing) made.standingBuildings |= BuildingBit(building);
    for (int building : built) made.builtBuildings |= BuildingBit(building);
    // A player index of -1 makes a town that stands on no player's list, as for a town that is
    // only passed in as the place being defended.
    if (playerIndex >= 0) {
      player& owner = g().players[playerIndex];
      // The player's list holds the town's index in the game's list, not the town itself. It is
      // taken after the town was added, hence the minus one.
      owner.towns[owner.townCount++] = static_cast<uint8_t>(g().towns.size() - 1);
    }
    return made;
  }
  // Slots beyond the given stacks stay as a new army has them. Ids are stored unchecked, which
  // lets a test put in creatures the table does not know.
  static armyGroup armyOf(std::vector<std::pair<int, int>> stacks) {
    armyGroup army;
    for (size_t slot = 0; slot < stacks.size(); ++slot) {
      army.type[slot] = stacks[slot].first;
      army.count[slot] = stacks[slot].second;
    }
    return army;
  }
};

// A skill-6 specialist: no hero of the table has that specialty.
void makeMoraleSpecialist(int id) { gHeroSpecialties[static_cast<size_t>(id)] = {kSpecialtySkill, 6, {"", "", ""}}; }

// With no hero or town, an army's share comes to 2 minus its number of factions: 2 for an empty
// army, 1 for one faction, -1 for three and -2 for four. Most army and stack results below build
// on that.
TEST_F(MoraleLuckTest, TheCasesOfHeroesAndArmies) {
  struct Case {
    const char* name;
    // The case gets the test as an argument, and calls the builders through a MoraleLuckTest
    // reference. That is why they are public: protected members could not be reached that way from
    // the class TEST_F derives.
    std::function<int(MoraleLuckTest&)> value;
    // Where a case checks two results, it returns the first times ten plus the second, so 5013
    // stands for 501 and 3, and -73 for -7 and -3.
    int expected;
  };
  // Creatures: 0 and 12-13 of town type 0, 14 of type 1, 28 of type 2,
  // 56 of type 4 (undead), 78 of type 5 (never below 1), 32 without
  // morale; 54-55 and 68-69 dishearten their enemies.
  const Case cases[] = {
      {"hero luck: artifact 85 worn",
       [](MoraleLuckTest& t) { return t.make(1, {{9, 2}}, {85}).GetLuck(nullptr, false, false); }, 0},
      {"hero luck: the enemy wears 85",
       [](MoraleLuckTest& t) {
         const hero& enemy = t.make(2, {}, {85});
         return t.make(1, {{9, 2}}).GetLuck(&enemy, false, false);
       },
       0},
      {"hero luck: bit 22 outweighs 85 and is held to 3 with the limit",
       [](MoraleLuckTest& t) {
         hero& h = t.make(1, {{9, 1}}, {85});
         h.flags |= kHeroLuckForced;
         // Without the limit the forced 500 and the basic skill's 1 make 501; with it the same
         // hero has 3. The worn artifact 85 does not bring either to 0.
         return h.GetLuck(nullptr, false, false) * 10 + h.GetLuck(nullptr, false, true);
       },
       5013},
      {"hero luck: the no-luck flag",
       [](MoraleLuckTest& t) { return t.make(1, {{9, 3}}).GetLuck(nullptr, true, false); }, 0},
      {"hero luck: 108, 46-48, temporary luck",
       [](MoraleLuckTest& t) {
         hero& h = t.make(1, {}, {108, 46, 47, 48});
         // Artifact 108 gives 3 and 46 to 48 give 1 each, which makes 6; the temporary -1 leaves
         // 5.
         h.tempLuck = -1;
         return h.GetLuck(nullptr, false, false);
       },
       5},
      {"hero luck: one type-1 town with building 26 in the second mask",
       [](MoraleLuckTest& t) {
         hero& h = t.make(1);
         h.owner = 3;
         t.ownTown(3, 1, {26}, {});
         // Asked before the other towns exist: a building 26 in the first mask alone must give 0.
         // The two towns added next have it in the second mask and give 2 together, not 4, so the
         // result is 0 * 10 + 2.
         const int firstMaskOnly = h.GetLuck(nullptr, false, false);
         t.ownTown(3, 1, {}, {26});
         t.ownTown(3, 1, {}, {26});
         return firstMaskOnly * 10 + h.GetLuck(nullptr, false, false);
       },
       2},
      {"hero morale: bit 23 adds 500, the limit holds 3",
       [](MoraleLuckTest& t) {
         hero& h = t.make(1, {{6, 2}});
         h.flags |= kHeroMoraleForced;
         return h.GetMorale(nullptr, false, false) * 10 + h.GetMorale(nullptr, false, true);
       },
       5023},
      {"hero morale: expert, specialist at level 20",
       [](MoraleLuckTest& t) {
         makeMoraleSpecialist(7);
         hero& h = t.make(7, {{6, 3}});
         h.level = 20;
         // The expert's 3 grows by 5 percent a level, so level 20 doubles it to 6; the limit then
         // cuts that to 3, giving 63.
         return h.GetMorale(nullptr, false, false) * 10 + h.GetMorale(nullptr, false, true);
       },
       63},
      {"hero morale: a specialist's share is truncated (basic at level 19: 1.95)",
       [](MoraleLuckTest& t) {
         makeMoraleSpecialist(7);
         hero& h = t.make(7, {{6, 1}});
         h.level = 19;
         return h.GetMorale(nullptr, false, false);
       },
       1},
      {"hero morale: two type-0 towns with building 26 give 2 once",
       [](MoraleLuckTest& t) {
         hero& h = t.make(1);
         h.owner = 2;
         t.ownTown(2, 0, {}, {26});
         t.ownTown(2, 0, {}, {26});
         // This town belongs to nobody and must not count for player 2.
         t.ownTown(-1, 0, {}, {26});
         return h.GetMorale(nullptr, false, false);
       },
       2},
      {"hero morale: 108, 45, 49-51 and temporary morale",
       [](MoraleLuckTest& t) {
         hero& h = t.make(1, {}, {108, 45, 49, 50, 51});
         // Artifact 108 gives 3 and the other four 1 each, 7 in all; the temporary -3 leaves 4.
         h.tempMorale = -3;
         return h.GetMorale(nullptr, false, false);
       },
       4},
      {"hero morale: the no-morale flag",
       [](MoraleLuckTest& t) { return t.make(1, {{6, 3}}).GetMorale(nullptr, true, false); }, 0},
      {"army: empty, no hero",
       [](MoraleLuckTest&) { return armyGroup().GetMorale(nullptr, nullptr, nullptr, nullptr, false, false); }, 2},
      {"army: three factions with undead, no hero",
       [](MoraleLuckTest&) {
         // Three factions make 2 - 3 = -1, and the undead take one more.
         return armyOf({{0, 5}, {14, 5}, {56, 5}}).GetMorale(nullptr, nullptr, nullptr, nullptr, false, false);
       },
       -2},
      {"army: the hero's morale counts",
       [](MoraleLuckTest& t) {
         const hero& h = t.make(1, {{6, 2}});
         return armyOf({{0, 5}}).GetMorale(&h, nullptr, nullptr, nullptr, false, false);
       },
       3},
      {"army: 12 and 13 add 1, the enemy's 68 and 69 take 1 once",
       [](MoraleLuckTest&) {
         const armyGroup enemy = armyOf({{68, 1}, {69, 1}});
         // One faction gives 1, the pair 12 and 13 adds 1 together, and the enemy's pair takes 1
         // together: 1 + 1 - 1 = 1.
         return armyOf({{12, 1}, {13, 1}}).GetMorale(nullptr, nullptr, nullptr, &enemy, false, false);
       },
       1},
      {"army: building 5 in the first mask, type 0 with 22 in the second",
       [](MoraleLuckTest& t) {
         const town& place = t.ownTown(-1, 0, {5}, {22});
         // One faction gives 1, building 5 adds 1 and building 22 adds 2. The next case swaps the
         // masks and keeps only the faction's 1.
         return armyOf({{0, 1}}).GetMorale(nullptr, &place, nullptr, nullptr, false, false);
       },
       4},
      {"army: building 5 only in the second mask, 22 only in the first, give nothing",
       [](MoraleLuckTest& t) {
         const town& place = t.ownTown(-1, 0, {22}, {5});
         return armyOf({{0, 1}}).GetMorale(nullptr, &place, nullptr, nullptr, false, false);
       },
       1},
      {"army: clamped to 3",
       [](MoraleLuckTest& t) {
         const hero& h = t.make(1, {{6, 3}});
         // Unlimited this would be 5: 3 from the expert skill, 1 for the single faction and 1 for
         // creature 12.
         return armyOf({{12, 1}}).GetMorale(&h, nullptr, nullptr, nullptr, false, true);
       },
       3},
      {"army: the no-morale flag",
       [](MoraleLuckTest&) { return armyGroup().GetMorale(nullptr, nullptr, nullptr, nullptr, true, false); }, 0},
      {"stack: creature 78 at negative morale has 1",
       [](MoraleLuckTest&) {
         // Four factions put the army at -2, and the creature's own rule lifts this one stack to
         // 1. The next two cases show artifact 84 beating that rule and the stack beside it
         // staying at -2.
         return armyOf({{78, 1}, {0, 1}, {14, 1}, {28, 1}}).GetStackMorale(0, nullptr, nullptr, false, false);
       },
       1},
      {"stack: creature 78 with artifact 84 on the hero: 0",
       [](MoraleLuckTest& t) {
         const hero& h = t.make(1, {}, {84});
         return armyOf({{78, 1}, {0, 1}, {14, 1}, {28, 1}}).GetStackMorale(0, &h, nullptr, false, false);
       },
       0},
      {"stack: its neighbours keep the army's -2",
       [](MoraleLuckTest&) {
         return armyOf({{78, 1}, {0, 1}, {14, 1}, {28, 1}}).GetStackMorale(1, nullptr, nullptr, false, false);
       },
       -2},
      {"stack: a creature without morale",
       [](MoraleLuckTest&) { return armyOf({{32, 1}, {33, 1}}).GetStackMorale(0, nullptr, nullptr, false, false); },
       0},
      {"stack: clamped",
       [](MoraleLuckTest& t) {
         hero& h = t.make(1);
         h.tempMorale = 9;
         return armyOf({{0, 1}}).GetStackMorale(0, &h, nullptr, false, true);
       },
       3},
      {"army luck: the enemy's 54 and 55 take 1 once; type-1 town with 21 in the second mask",
       [](MoraleLuckTest& t) {
         const armyGroup enemy = armyOf({{54, 1}, {55, 1}});
         const town& place = t.ownTown(-1, 1, {}, {21});
         const hero& h = t.make(1, {{9, 1}});
         // The basic skill's 1, less 1 for the enemy's pair, plus 2 from the town's building 21.
         return armyOf({{0, 1}}).GetLuck(&h, &place, nullptr, &enemy, false, false);
       },
       2},
      {"army luck: 85 on the enemy hero outweighs the hero's bit 22",
       [](MoraleLuckTest& t) {
         hero& h = t.make(1, {{9, 3}});
         h.flags |= kHeroLuckForced;
         const hero& enemy = t.make(2, {}, {85});
         // The order of the rules matters here: the enemy hero's 85 is decided before the forcing
         // bit, while a hero's own 85, in the case further up, gives way to that bit.
         return armyOf({{0, 1}}).GetLuck(&h, nullptr, &enemy, nullptr, false, false);
       },
       0},
      {"stack luck: the army's, clamped",
       [](MoraleLuckTest& t) {
         hero& h = t.make(1);
         h.tempLuck = -7;
         const armyGroup army = armyOf({{0, 1}});
         // Slot 5 is empty and still gets the army's luck of -7; slot 0 with the limit gets -3.
         return army.GetStackLuck(5, &h, nullptr, false, false) * 10 + army.GetStackLuck(0, &h, nullptr, false, true);
       },
       -73},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Towns and the players' counts are cleared together, since the players' lists hold indexes
    // into the towns and would otherwise point at towns of an earlier case.
    g().towns.clear();
    for (player& p : g().players) p.townCount = 0;
    EXPECT_EQ(c.value(*this), c.expected);
    // Takes back the specialty that some cases write for hero 7. It also puts the built-in hero
    // and class rows in place of the blank ones from SetUp, so a case must not count on blank
    // rows.
    restoreBuiltInTables();
  }
}

// Slots that are empty, out of range or of a creature the table does not
// know count for nothing.
TEST_F(MoraleLuckTest, OnlyOccupiedSlotsOfKnownCreaturesCount) {
  const armyGroup known = armyOf({{0, 5}});
  // The last id is 56 plus 1000: 56 is undead, so an id cut down to the table's range would show
  // up as lost morale.
  armyGroup strange = armyOf({{0, 5}, {200, 3}, {-7, 2}, {56 + 1000, 1}});
  EXPECT_EQ(strange.GetMorale(nullptr, nullptr, nullptr, nullptr, false, false),
            known.GetMorale(nullptr, nullptr, nullptr, nullptr, false, false));
  EXPECT_EQ(strange.GetMorale(nullptr, nullptr, nullptr, nullptr, false, false), 1);
  // A slot outside the army, an empty one or one with an unknown creature gets the army's morale
  // of 1 rather than 0.
  for (int slot : {-1, 1, 2, 6, 7, 1000}) {
    EXPECT_EQ(strange.GetStackMorale(slot, nullptr, nullptr, false, false), 1) << slot;
  }
  const armyGroup enemy = armyOf({{300, 1}, {-2, 1}});
  EXPECT_EQ(known.GetLuck(nullptr, nullptr, nullptr, &enemy, false, false), 0);
  EXPECT_EQ(known.GetMoraleText(200, 1, nullptr, nullptr, nullptr, &enemy, false),
            known.GetMoraleText(-1, 1, nullptr, nullptr, nullptr, nullptr, false));
}

// ---- the explanations, with the kit's lines ----

class MoraleLuckTextTest : public MoraleLuckTest {
 protected:
  void SetUp() override {
    // The base class must run first: it saves the creature table, and its TearDown puts that copy
    // back. Loading before it would save the kit's creatures instead.
    MoraleLuckTest::SetUp();
    LoadGeneralText();
    LoadCreatureTraits();
    LoadArtifactTraits();
  }
  void TearDown() override {
    MoraleLuckTest::TearDown();
    std::fill(std::begin(gArtifactTraits), std::end(gArtifactTraits), artifactTraits{});
  }
  // As a member it is built before SetUp loads the tables and is destroyed only after TearDown.
  testing_support::ScreenHarness screen;
};

// The kit's names of an artifact and of a creature kind (plural).
std::string art(int artifact) { return ArtifactName(artifact); }
std::string kind(int creature) { return CreatureName(creature, true); }

TEST_F(MoraleLuckTextTest, TheHeroListsEachSource) {
  hero& plain = make(1);
  EXPECT_EQ(plain.GetMoraleText(), "");
  EXPECT_EQ(plain.GetLuckText(), "");

  // Visited objects set their bit and add the amount to the temporary
  // value; the specialist's share beyond the skill's line is the
  // remainder.
  makeMoraleSpecialist(7);
  // The value is 8: the skill's 3 doubled to 6 at level 20, 3 and 1 from the artifacts, and -2
  // temporary. The listed lines come to 5, with the skill at its plain 3, so the remainder line
  // reads +3.
  hero& rich = make(7, {{6, 3}}, {108, 45});
  rich.level = 20;
  rich.flags |= (1u << 25) | (1u << 21);
  rich.tempMorale = 1 - 3;
  EXPECT_EQ(rich.GetMorale(nullptr, false, false), 8);
  EXPECT_EQ(rich.GetMoraleText(),
            "\n" + art(108) + " +3\n" + art(45) + " +1\nA place visited +1\nA place visited -3"
            "\nExpert Command +3\nOther morale +3");

  hero& sad = make(2);
  // No visited bit explains this amount, so all of it lands in the remainder line.
  sad.tempMorale = -2;
  EXPECT_EQ(sad.GetMoraleText(), "\nOther morale -2");

  hero& forced = make(3);
  forced.flags |= kHeroMoraleForced | kHeroLuckForced;
  // General text 438 alone: the forced 500 leaves no remainder.
  ASSERT_NE(GetGeneralText(438), nullptr);
  const std::string forcedLine = GetGeneralText(438);
  EXPECT_FALSE(forcedLine.empty());
  EXPECT_EQ(forced.GetMoraleText(), forcedLine);
  EXPECT_EQ(forced.GetLuckText(), forcedLine);

  hero& lord = make(4);
  lord.owner = 1;
  // Each monument must show up in one text only: the type-0 town's in morale, the type-1 town's in
  // luck.
  ownTown(1, 0, {}, {26});
  ownTown(1, 1, {}, {26});
  EXPECT_EQ(lord.GetMoraleText(), "\nRoyal Monument +2");
  EXPECT_EQ(lord.GetLuckText(), "\nSylvan Monument +2");

  hero& lucky = make(5, {{9, 1}}, {46});
  // The three bits only choose the lines; the amounts must also be in the temporary luck. With 2
  // there, 1 from the artifact and 1 from the skill, the total of 4 matches the lines and no
  // remainder follows.
  lucky.flags |= (1u << 5) | (1u << 28) | (1u << 13);
  lucky.tempLuck = -1 + 2 + 1;
  EXPECT_EQ(lucky.GetLuckText(),
            "\n" + art(46) + " +1\nA shrine of chance -1\nA shrine of chance +2\nFaerie Ring visited +1"
            "\nBasic Fortune +1");

  // Artifact 85 leaves the hero no luck: the list's +1 is taken back.
  hero& cursed = make(6, {{9, 1}}, {85});
  EXPECT_EQ(cursed.GetLuckText(), "\nBasic Fortune +1\nOther luck -1");
}

TEST_F(MoraleLuckTextTest, TheArmyAddsItsOwnLines) {
  const armyGroup mixed = armyOf({{0, 5}, {14, 5}, {56, 5}});
  EXPECT_EQ(mixed.GetMoraleText(0, -2, nullptr, nullptr, nullptr, nullptr, false),
            "\n3 factions in the army -1\nUndead in the army -1");
  // The text goes by the value passed in and does not work it out again: 1 shown against lines
  // worth -2 leaves 3.
  EXPECT_EQ(mixed.GetMoraleText(0, 1, nullptr, nullptr, nullptr, nullptr, false),
            "\n3 factions in the army -1\nUndead in the army -1\nOther modifiers 3");
  const armyGroup five = armyOf({{0, 1}, {14, 1}, {28, 1}, {42, 1}, {70, 1}});
  EXPECT_EQ(five.GetMoraleText(0, -3, nullptr, nullptr, nullptr, nullptr, false), "\n5 factions in the army -3");
  // Two factions come to 2 - 2 = 0, which gets no line.
  EXPECT_EQ(armyOf({{0, 1}, {14, 1}}).GetMoraleText(0, 0, nullptr, nullptr, nullptr, nullptr, false), "");

  const hero& leader = make(1, {{6, 1}});
  const armyGroup holy = armyOf({{12, 1}, {13, 1}});
  const armyGroup dread = armyOf({{68, 1}, {69, 1}});
  const town& keep = ownTown(-1, 0, {5}, {22});
  const int shown = holy.GetMorale(&leader, &keep, nullptr, &dread, false, false);
  EXPECT_EQ(shown, 5);
  // The lines add up to the 5 shown: 1 + 1 + 1 - 1 + 1 + 2. Of each creature pair only the second
  // is named, as the pair counts once.
  EXPECT_EQ(holy.GetMoraleText(12, shown, &leader, &keep, nullptr, &dread, false),
            "\nBasic Command +1\nAll of one faction +1\n" + kind(13) + " in the army +1\nEnemy " + kind(69) + " -1"
            "\nTavern +1\nRoyal Gate +2");

  const armyGroup minotaurs = armyOf({{78, 1}, {0, 1}, {14, 1}, {28, 1}});
  // The lift from -2 to 1 is explained by the creature's own line, so no remainder of 3 may follow
  // it.
  EXPECT_EQ(minotaurs.GetMoraleText(78, 1, nullptr, nullptr, nullptr, nullptr, false),
            "\n4 factions in the army -2\n" + kind(78) + " never lose heart: morale at least +1");
  const hero& gloom = make(2, {}, {84});
  // Artifact 84 on the enemy hero replaces the list of sources. The value passed in then appears
  // whole as the remainder, here and with the 5 below, where the leader's skill is not listed
  // either.
  EXPECT_EQ(minotaurs.GetMoraleText(78, 1, nullptr, nullptr, &gloom, nullptr, false),
            "\nThe " + art(84) + " stops all good morale.\nOther modifiers 1");
  EXPECT_EQ(holy.GetMoraleText(12, 5, &leader, nullptr, &gloom, nullptr, false),
            "\nThe " + art(84) + " stops all good morale.\nOther modifiers 5");

  EXPECT_EQ(holy.GetMoraleText(12, 0, nullptr, nullptr, nullptr, nullptr, true), "\nMorale does not matter here.");
  EXPECT_EQ(holy.GetMoraleText(32, 0, nullptr, nullptr, nullptr, nullptr, false), "\nThis creature knows no morale.");

  const armyGroup woe = armyOf({{54, 1}, {55, 1}});
  const town& grove = ownTown(-1, 1, {}, {21});
  // The enemy's pair takes 1 and the town gives 2, which is the 1 shown, so nothing remains.
  EXPECT_EQ(holy.GetLuckText(1, nullptr, &grove, nullptr, &woe, false),
            "\nEnemy " + kind(55) + " -1\nSylvan Tower +2");
  EXPECT_EQ(holy.GetLuckText(0, nullptr, nullptr, nullptr, nullptr, true), "\nLuck does not hold on this ground.");
  const hero& charmless = make(3, {}, {85});
  EXPECT_EQ(holy.GetLuckText(0, &leader, nullptr, &charmless, nullptr, false),
            "\nThe " + art(85) + " takes all luck away.");
}

}  // namespace
