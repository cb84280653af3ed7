// The game start's walk over the map objects: sequence numbers (shared by
// lookouts side by side), amounts a scenario sets kept, shrine spells
// drawn, creature banks and skill sets recorded in order, the tutorial's
// fixed draw, the spell of kind 63 beside its visit bits, creature guards
// weighed against an artifact's price, owners applied again, and the
// lists of gates and teleports.
#include "game/heroes/artifact_tables.h"
#include "game/heroes/creature_table.h"
#include "game/heroes/spell_table.h"
#include "game/shell/random.h"
#include "tests/state/state_fixtures.h"

#include <gtest/gtest.h>

#include <array>
#include <set>

using namespace state_testing;

namespace {

// The trait tables are globals that the tests below overwrite with made-up numbers. The fixture
// keeps copies and puts them back after each test, so no changed table reaches the next one.
class ObjectStart : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    creatures_ = gCreatureTraits;
    spells_ = gSpellTraits;
    std::copy(std::begin(gArtifactTraits), std::end(gArtifactTraits), artifacts_.begin());
    makeMap(16, true);
  }
  void TearDown() override {
    gCreatureTraits = creatures_;
    gSpellTraits = spells_;
    std::copy(artifacts_.begin(), artifacts_.end(), std::begin(gArtifactTraits));
    GameTest::TearDown();
  }
  // An object of the kind and subtype visited at its anchor, with a value.
  void place(int kind, int x, int y, uint32_t value = 0, int subtype = 0, int level = 0,
             const std::vector<std::string>& shape = {"W"}) {
    // Each call adds a template of its own, then an object using it, and finally enters the object
    // into the cells it covers. The start walk finds its value in those cells, so this must come
    // before InitMapObjects.
    const uint16_t index = addTemplate(g().map, shapeTemplate(shape, kind, subtype));
    g().map.PlaceObject(addObject(g().map, index, x, y, level, value), true);
  }
  uint32_t valueAt(int x, int y, int level = 0) { return g().map.CellAt(x, y, level)->value; }

 private:
  std::array<creatureTraits, kCreatureCount> creatures_;
  std::array<spellTraits, kSpellTraitCount> spells_;
  std::array<artifactTraits, kArtifactCount> artifacts_;
};

// A lookout's word is 0x40 plus its number, with bit 7 carried over. The one at (0, 9) is third in
// number and had 0x80, so it becomes 0x80 + 0x40 + 2 = 0xC2.
TEST_F(ObjectStart, LookoutsSideBySideShareANumberAndOthersTakeTheNext) {
  place(48, 3, 5);
  place(48, 4, 5);
  place(48, 6, 5);
  place(48, 0, 9, 0x80);  // in the first column: no cell to its left
  place(4, 8, 8, 0xFFFF);
  place(4, 9, 12, 0xFFFF);
  g().InitMapObjects();
  EXPECT_EQ(valueAt(3, 5), 0x40u);
  EXPECT_EQ(valueAt(4, 5), 0x40u) << "the one beside it";
  EXPECT_EQ(valueAt(6, 5), 0x41u) << "two columns on: the next number";
  EXPECT_EQ(valueAt(0, 9), 0xC2u) << "bit 7 kept";
  EXPECT_EQ(valueAt(8, 8), 0u) << "each kind counts for itself";
  EXPECT_EQ(valueAt(9, 12), 1u);
}

TEST_F(ObjectStart, AmountsAScenarioSetsAreKeptAndOthersDrawn) {
  // One range for the whole table makes the drawn count independent of the real creature data.
  for (creatureTraits& each : gCreatureTraits) {
    each.mapCountMin = 30;
    each.mapCountMax = 40;
  }
  place(79, 1, 1, 17, 3);
  place(79, 2, 1, 0, 6);
  place(79, 3, 1, 0, 4);
  // The count sits in the low 12 bits and the disposition above them. A count of 25 is kept, while
  // the next object has 0 there and gets one drawn, with its disposition of 2 left in place.
  place(54, 4, 1, 25 | (0x1F << 12), 10);
  place(54, 5, 1, 0x2u << 12, 10);
  SeedRandom(4);
  g().InitMapObjects();
  EXPECT_EQ(valueAt(1, 1), 17u);
  // Subtype 6 draws from 5 to 10 and subtype 4 from 3 to 6, whereas the 17 given to the first
  // object is not touched.
  EXPECT_GE(valueAt(2, 1), 5u);
  EXPECT_LE(valueAt(2, 1), 10u);
  EXPECT_GE(valueAt(3, 1), 3u);
  EXPECT_LE(valueAt(3, 1), 6u);
  EXPECT_EQ(valueAt(4, 1), 25u | (0x1Fu << 12));
  const uint32_t drawn = valueAt(5, 1);
  EXPECT_GE(drawn & 0xFFF, 30u);
  EXPECT_LE(drawn & 0xFFF, 40u);
  EXPECT_EQ(drawn >> 12, 2u) << "the disposition stays";
}

TEST_F(ObjectStart, ShrinesDrawASpellOfTheirLevelWhenTheScenarioLeftItRandom) {
  for (spellTraits& each : gSpellTraits) each = spellTraits{};
  // Levels go round from 1 to 5, so level 2 belongs to spells 1, 6, 11 and so on. The cleared
  // entries from 70 up have no level or school.
  for (int spell = 0; spell < 70; ++spell) {
    gSpellTraits[spell].level = 1 + spell % 5;
    gSpellTraits[spell].schools = 1;
  }
  place(89, 2, 2, 0xFFFFFFFF);                      // random, all visit bits set
  place(90, 3, 2, (0xFFFFFFFFu & ~(0x3FFu << 13)) | (23u << 13));  // spell 23 given
  g().InitMapObjects();
  const uint32_t random = valueAt(2, 2);
  // The spell takes ten bits from bit 13. All ones there asks for a random one, while the visit
  // bits, 5 to 12, are cleared whether the spell is drawn or given.
  const uint32_t spell = (random >> 13) & 0x3FF;
  ASSERT_LT(spell, 70u);
  EXPECT_EQ(gSpellTraits[spell].level, 2);
  EXPECT_EQ((random >> 5) & 0xFF, 0u) << "nobody has visited";
  EXPECT_EQ(g().spellUsed[spell], 1);
  const uint32_t given = valueAt(3, 2);
  EXPECT_EQ((given >> 13) & 0x3FF, 23u);
  EXPECT_EQ((given >> 5) & 0xFF, 0u);
}

// Objects of kinds 16 and 24 share one array of banks, and the cell keeps the bank's index in
// twelve bits from bit 13. Kind 104 uses the same bits for its own array of skill sets.
TEST_F(ObjectStart, CreatureBanksAndSkillSetsAreNumberedInTheWalksOrder) {
  place(16, 2, 3, 0xFFFFFFFF, 2);
  place(24, 5, 3, 0xFFFFFFFF);
  place(104, 7, 3);
  place(104, 9, 3);
  g().InitMapObjects();
  EXPECT_EQ(g().creatureBanks.size(), 2u);
  EXPECT_EQ((valueAt(2, 3) >> 13) & 0xFFF, 0u);
  EXPECT_EQ((valueAt(5, 3) >> 13) & 0xFFF, 1u);
  for (uint32_t value : {valueAt(2, 3), valueAt(5, 3)}) {
    EXPECT_EQ((value >> 5) & 0xFF, 0u);
    EXPECT_EQ((value >> 25) & 1, 0u);
    EXPECT_EQ(value & 0x1F, 0x1Fu) << "the rest of the word stays";
  }
  ASSERT_EQ(g().skillSets.size(), 2u);
  EXPECT_EQ((valueAt(9, 3) >> 13) & 0xFFF, 1u);
  for (const skillSet& set : g().skillSets) {
    // A set drops duplicates, so a size of 4 proves the skills differ, and its last element is the
    // largest one.
    const std::set<int> skills(std::begin(set.skills), std::end(set.skills));
    EXPECT_EQ(skills.size(), 4u) << "four different skills";
    EXPECT_LT(*skills.rbegin(), 28);
  }
}

TEST_F(ObjectStart, TheTutorialsKind101AlwaysGivesSix) {
  g().tutorial = 1;
  for (int x = 0; x < 16; x += 2) place(101, x, 4, 0xFFFFFFFF);
  SeedRandom(1);
  // Notes the first number this seed gives, then seeds again. If the walk drew even once, the same
  // call at the end would most likely return something else.
  const int before = RandomInRange(0, 1 << 20);
  SeedRandom(1);
  g().InitMapObjects();
  for (int x = 0; x < 16; x += 2) {
    // The amount has five bits from bit 8. The low byte keeps the ones it was placed with.
    EXPECT_EQ((valueAt(x, 4) >> 8) & 0x1F, 6u);
    EXPECT_EQ(valueAt(x, 4) & 0xFF, 0xFFu);
  }
  EXPECT_EQ(RandomInRange(0, 1 << 20), before) << "nothing drawn";
}

TEST_F(ObjectStart, Kind63KeepsItsSpellClearOfTheVisitBits) {
  for (spellTraits& each : gSpellTraits) each = spellTraits{};
  for (int spell = 0; spell < 70; ++spell) {
    // Only spells 60 to 69 are of level 5, so the number alone shows whether the draw kept to that
    // level.
    gSpellTraits[spell].level = spell < 60 ? 3 : 5;
    gSpellTraits[spell].schools = 2;
  }
  for (int seed = 1; seed <= 20; ++seed) {
    // Each round starts from an empty map. The cells are reset along with the objects, because
    // they would still hold references and values from the round before.
    g().map.objects.clear();
    g().map.templates.clear();
    g().map.templateSprites.clear();
    for (mapCell& cell : g().map.cells) cell = mapCell{};
    place(63, 6, 6, 0);
    SeedRandom(seed);
    g().InitMapObjects();
    uint32_t value = valueAt(6, 6);
    const uint32_t spell = (value >> 13) & 0xFF;
    EXPECT_GE(spell, 60u) << "a level-5 spell";
    EXPECT_EQ(value & 1, 1u);
    EXPECT_EQ((value >> 5) & 0xFF, 0u);
    // Every player visits: the spell is still there.
    value |= 0xFFu << 5;
    EXPECT_EQ((value >> 13) & 0xFF, spell);
  }
}

// The low four bits of the value tell the sort of guard, and 6 means creatures. The creature is
// then in bits 4 to 11 and its number in bits 16 to 30. Creature 7 is the only candidate, being
// worth something but not more than the artifact.
TEST_F(ObjectStart, ACreatureGuardLeavesOutCreaturesOfNoValue) {
  gArtifactTraits[40].cost = 100;
  gArtifactTraits[40].classBit = 4;
  for (creatureTraits& each : gCreatureTraits) each.aiValue = 0;
  gCreatureTraits[7].aiValue = 50;
  gCreatureTraits[9].aiValue = 101;  // dearer than the artifact
  int byCreatures = 0;
  std::set<uint32_t> guards;
  for (int seed = 1; seed <= 200; ++seed) {
    for (mapCell& cell : g().map.cells) cell = mapCell{};
    g().map.objects.clear();
    place(5, 8, 8, 0, 40);
    SeedRandom(seed);
    g().InitMapObjects();
    const uint32_t value = valueAt(8, 8);
    guards.insert(value & 0xF);
    if ((value & 0xF) != 6) continue;
    ++byCreatures;
    EXPECT_EQ((value >> 4) & 0xFF, 7u);
    // The count is the artifact's cost divided by the creature's value, rounded to nearest by
    // adding half that value first: 125 / 50 = 2.
    EXPECT_EQ((value >> 16) & 0x7FFF, 2u) << "(100 + 25) / 50";
  }
  // A fifth of 200 seeds is about 40, so 20 leaves room for chance.
  EXPECT_GT(byCreatures, 20) << "a fifth of the draws";
  EXPECT_EQ(guards, (std::set<uint32_t>{0, 2, 3, 4, 6}));

  // With no creature of any value, the artifact lies free instead.
  gCreatureTraits[7].aiValue = 0;
  // Creature 9 is still worth 101, above the artifact's 100, so no candidate is left and dividing
  // by a value of 0 must not come up.
  for (int seed = 1; seed <= 100; ++seed) {
    for (mapCell& cell : g().map.cells) cell = mapCell{};
    g().map.objects.clear();
    place(5, 8, 8, 0, 40);
    SeedRandom(seed);
    g().InitMapObjects();
    EXPECT_NE(valueAt(8, 8) & 0xF, 6u);
  }
  // A message guards it already: nothing is drawn.
  place(5, 2, 2, 0x80000000u | (3u << 19), 40);
  g().InitMapObjects();
  EXPECT_EQ(valueAt(2, 2), 0x80000000u | (3u << 19));
}

TEST_F(ObjectStart, OwnedObjectsTakeTheirOwnersAgainAndGatesAndTeleportsAreListed) {
  // The mine is at index 0, which is the value the object of kind 53 is placed with below.
  mine& abandoned = g().mines.emplace_back();
  abandoned.x = 3;
  abandoned.y = 3;
  abandoned.abandoned = 1;
  abandoned.owner = 2;
  place(53, 3, 3);
  // The owner is the low byte, 5 here, and the walk enters the position in that player's list of
  // shipyards.
  place(87, 6, 6, 0xFF00FF05u);
  place(44, 2, 10, 0, 1);
  place(44, 4, 10, 0, 1);
  place(45, 6, 10, 0, 2);
  place(44, 8, 10, 0, 7);  // a subtype with no list keeps its value
  place(103, 3, 12, 0, 0, 0);
  place(103, 9, 12, 0, 0, 1);
  place(103, 2, 13, 0, 0, 1);
  g().InitMapObjects();
  EXPECT_EQ(abandoned.guard, 70);
  EXPECT_GE(abandoned.guardCount, 100);
  EXPECT_LE(abandoned.guardCount, 200);
  EXPECT_EQ(abandoned.owner, 2);
  EXPECT_EQ(valueAt(6, 6) & 0xFF, 5u);
  EXPECT_EQ(g().players[5].shipyards, std::vector<mapPoint>{mapPoint::Pack(6, 6, 0)});
  EXPECT_EQ(g().oneWayTeleportExits[1], (std::vector<mapPoint>{mapPoint::Pack(2, 10, 0), mapPoint::Pack(4, 10, 0)}));
  // The cell receives its place within the list of its subtype, so the second exit of subtype 1
  // holds 1.
  EXPECT_EQ(valueAt(4, 10), 1u);
  EXPECT_EQ(g().twoWayTeleports[2], std::vector<mapPoint>{mapPoint::Pack(6, 10, 0)});
  EXPECT_EQ(valueAt(8, 10), 0u);
  // The gates, in the walk's order (level 0 first), and their pairs.
  EXPECT_EQ(g().pairedExits,
            (std::vector<mapPoint>{mapPoint::Pack(3, 12, 0), mapPoint::Pack(9, 12, 1), mapPoint::Pack(2, 13, 1)}));
  // The walk only collects the gates. Partners stay at -1 until PairExits runs, which needs the
  // complete list.
  EXPECT_EQ(g().pairedExitPartners, (std::vector<int32_t>{-1, -1, -1}));
  g().PairExits();
  // From (3, 12) on level 0, the gate at (2, 13) is nearer than the one at (9, 12), so entries 0
  // and 2 point at each other and entry 1 stays without a partner.
  EXPECT_EQ(g().pairedExitPartners, (std::vector<int32_t>{2, -1, 0})) << "the nearest on the other level";
}

TEST_F(ObjectStart, GeneratorsOfSeveralKindsAreReportedAndLeftAlone) {
  place(18, 3, 4, 77);
  place(19, 5, 4, 78, 0, 1);
  // Capturing has to begin before the walk, as the reports are written to the error stream while
  // it runs.
  testing::internal::CaptureStderr();
  g().InitMapObjects();
  const std::string report = testing::internal::GetCapturedStderr();
  EXPECT_NE(report.find("CREATURE_GENERATOR_2 found at X:003 - Y: 004 - Z: 000"), std::string::npos) << report;
  EXPECT_NE(report.find("CREATURE_GENERATOR_3 found at X:005 - Y: 004 - Z: 001"), std::string::npos) << report;
  EXPECT_EQ(valueAt(3, 4), 77u);
  EXPECT_EQ(valueAt(5, 4, 1), 78u);
}

TEST_F(ObjectStart, ObelisksAreNumberedUpTo48AndAGatewaysCellsShareOne) {
  // Sixteen to a row, on rows 1, 3, 5 and 7. Number 47 falls on (15, 5) and the first one over the
  // limit on (0, 7).
  for (int i = 0; i < 50; ++i) place(57, i % 16, 1 + i / 16 * 2, 9999);
  place(111, 10, 12, 0, 0, 0, {"WWW", "XXX"});
  place(111, 14, 12, 0, 0, 0, {"WWW", "XXX"});
  g().InitMapObjects();
  EXPECT_EQ(g().obeliskCount, 48);
  EXPECT_EQ(valueAt(15, 5), 47u);
  EXPECT_EQ(valueAt(0, 7), 9999u) << "the 49th keeps its value";
  // Anchored at (10, 12), the three visitable cells lie in the row above, from x = 8 to 10. They
  // share one number, but each is listed separately, which makes six entries for two gateways.
  for (int x = 8; x <= 10; ++x) EXPECT_EQ(valueAt(x, 11), 0u);
  for (int x = 12; x <= 14; ++x) EXPECT_EQ(valueAt(x, 11), 1u);
  EXPECT_EQ(g().kind111Objects.size(), 6u);
}

}  // namespace
