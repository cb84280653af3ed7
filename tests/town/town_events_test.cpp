// Town events and the texts around buildings: what an event builds and
// where its creatures go, the two messages, and building names and
// descriptions.
#include "game/resources/text_resource.h"
#include "game/resources/text_tables.h"
#include "game/state/game.h"
#include "game/town/building_texts.h"
#include "tests/town/town_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>

using namespace town_testing;

namespace {

// Special building texts "s<row>.<entry>", dwellings "d<row>.<slot>".
std::string gSpecialNames[9][11];
// These arrays own the characters that the building text tables point at, so they must not change
// while a test uses the tables.
std::string gSpecialTexts[9][11];
std::string gDwellingNames[9][14];

// Replaces the global text tables with short made-up texts whose wording shows where they came
// from, so an expectation proves which table, row and entry was read. The originals are kept by
// value and put back in TearDown, as later tests share the same globals.
class TownEvents : public TownTest {
 protected:
  void SetUp() override {
    TownTest::SetUp();
    savedNeutral_ = gNeutralBuildingText;
    savedSpecial_ = gSpecialBuildingText;
    savedDwellings_ = gDwellingText;
    savedResources_ = gResourceNames[4];
    const std::map<int, std::string> lines = {
        {142, " and "}, {587, "%s has built %s."}, {588, "%d %s wait in %s."},
        {678, "Nothing this week."}, {679, "%d %s a day."},
    };
    std::string text;
    // Texts are found by line number, so every line up to the highest one used, 679, has to exist.
    // The unused ones hold a question mark, which would show up in a comparison.
    for (int line = 0; line < 700; ++line) {
      auto given = lines.find(line);
      text += (given != lines.end() ? given->second : "?") + "\r\n";
    }
    texts_ = std::make_unique<TTextResource>("genrltxt.txt", text.size(), reinterpret_cast<const uint8_t*>(text.data()));
    // The global merely borrows the resource; the fixture's texts_ owns it for the length of the
    // test.
    gGeneralText = texts_.get();
    for (int b = 0; b < 19; ++b) gNeutralBuildingText.names[b] = kNeutral[b];
    for (int d = 0; d < 28; ++d) gNeutralBuildingText.descriptions[d] = kNeutralText[d];
    for (int row = 0; row < 9; ++row) {
      for (int e = 0; e < 11; ++e) {
        // Row 3, entry 10 becomes s3.10, and its description about s3.10.
        gSpecialNames[row][e] = "s" + std::to_string(row) + "." + std::to_string(e);
        gSpecialTexts[row][e] = "about " + gSpecialNames[row][e];
        gSpecialBuildingText.names[row][e] = gSpecialNames[row][e].c_str();
        gSpecialBuildingText.descriptions[row][e] = gSpecialTexts[row][e].c_str();
      }
      for (int d = 0; d < 14; ++d) {
        gDwellingNames[row][d] = "d" + std::to_string(row) + "." + std::to_string(d);
        gDwellingText.names[row][d] = gDwellingNames[row][d].c_str();
        gDwellingText.descriptions[row][d] = "A dwelling.";
      }
    }
    gResourceNames[4] = "Crystal";
    // Singular and plural differ, so that the messages show which of the two was chosen.
    gCreatureTraits[0].singularName = "Pikeman";
    gCreatureTraits[0].pluralName = "Pikemen";
    gCreatureTraits[5].singularName = "Griffin";
    gCreatureTraits[5].pluralName = "Griffins";
    gCreatureTraits[6].singularName = "Swordsman";
    gCreatureTraits[6].pluralName = "Swordsmen";
  }
  void TearDown() override {
    gNeutralBuildingText = savedNeutral_;
    gSpecialBuildingText = savedSpecial_;
    gDwellingText = savedDwellings_;
    gResourceNames[4] = savedResources_;
    TownTest::TearDown();
    texts_.reset();
  }

  // Makes an event from its own building bits, which are numbered differently from the town's
  // buildings: bit 1 is the city hall, which is building 12. The counts go to the tiers in order,
  // starting at 0.
  static townEvent eventOf(uint64_t scenarioBits, std::initializer_list<int> creatures = {}) {
    townEvent event;
    event.buildings = scenarioBits;
    int tier = 0;
    for (int count : creatures) event.creatures[tier++] = static_cast<uint16_t>(count);
    return event;
  }

  // Indexed by building number. The dashes at 15, 17 and 18 mark buildings whose names come from
  // the type's own table.
  static inline const char* kNeutral[19] = {"Guild",  "Guild 2", "Guild 3", "Guild 4", "Guild 5", "Tavern", "Shipyard",
                                            "Fort",   "Citadel", "Castle",  "Hall",    "Town hall", "City hall",
                                            "Capitol", "Market", "-",       "Smithy",  "-",       "-"};
  // Entries 0 to 18 go by building number, while 19 to 26 hold the smithy's text for types 0 to 7,
  // so type 2 reads entry 21.
  static inline const char* kNeutralText[28] = {
      "n0", "n1", "n2", "n3", "n4", "n5", "n6", "n7", "n8", "n9", "n10", "n11", "n12", "n13",
      "n14", "n15", "n16", "n17", "n18", "smith 0", "smith 1", "smith 2", "smith 3", "smith 4", "smith 5",
      "smith 6", "smith 7", "n27"};

 private:
  std::unique_ptr<TTextResource> texts_;
  NeutralBuildingText savedNeutral_;
  SpecialBuildingText savedSpecial_;
  DwellingText savedDwellings_;
  const char* savedResources_ = nullptr;
};


TEST_F(TownEvents, AGrantedCityHallIsBuiltAlone) {
  town& t = addTown(0, 0);
  t.ApplyEventBuildings(eventOf(uint64_t{1} << 1));
  EXPECT_EQ(t.standingBuildings, BuildingBit(kBuildingCityHall));
  EXPECT_EQ(t.builtBuildings, maskOf({10, 11, 12}));
  EXPECT_EQ(t.builtToday, 0) << "an event takes no day";
}

TEST_F(TownEvents, AnEventBuildsOnlyWhatTheTownCanHave) {
  town& t = addTown(1, 0);
  build(t, {7});
  // The fort (had), a citadel, a shipyard (no water), type 1's nothing at
  // bit 10, the first dwelling, and bits above 40.
  t.ApplyEventBuildings(eventOf(uint64_t{1} << 3 | uint64_t{1} << 4 | uint64_t{1} << 16 | uint64_t{1} << 10 |
                                uint64_t{1} << 22 | uint64_t{1} << 41 | uint64_t{1} << 47));
  // The citadel stands in the fort's place, 10 is the hall the town began with, and 30 came from
  // bit 22. The other bits leave no trace.
  EXPECT_EQ(t.standingBuildings, maskOf({8, 10, 30}));
}

TEST_F(TownEvents, CreaturesJoinTheUpgradedPoolWhenItStands) {
  town& t = addTown(0, 0);
  build(t, {7, 30, 37, 31});
  // Raising the dwelling filled this pool, so it is cleared to leave just the event's creatures.
  t.available[1] = 0;
  // Starts at 1 to show that the event adds to the pool: 1 + 5 = 6.
  t.available[7] = 1;
  t.ApplyEventBuildings(eventOf(0, {5, 3, 9}));
  EXPECT_EQ(t.available[7], 6) << "the upgraded dwelling stands";
  EXPECT_EQ(t.available[0], 0);
  EXPECT_EQ(t.available[1], 3) << "only the basic one";
  EXPECT_EQ(t.available[2], 0) << "no dwelling, no creatures";
  EXPECT_EQ(t.available[9], 0);
}

TEST_F(TownEvents, TheMessagesListWhatCame) {
  town& t = addTown(0, 0);
  std::strcpy(t.name, "Brightwater");
  EXPECT_EQ(t.NewBuildingsText({12}), "Brightwater has built City hall.");
  EXPECT_EQ(t.NewBuildingsText({7, 14, 30}), "Brightwater has built Fort, Market and d0.0.");
  // Each entry packs the count into the upper 16 bits and the creature into the lower 16, so this
  // is 4 of creature 0. A count of 1 takes the singular name.
  EXPECT_EQ(t.NewCreaturesText({4u << 16 | 0}), "4 Pikemen wait in Brightwater.");
  EXPECT_EQ(t.NewCreaturesText({1u << 16 | 5, 2u << 16 | 6, 1u << 16 | 0}),
            "1 Griffin, 2 Swordsmen and 1 Pikeman wait in Brightwater.");
  EXPECT_EQ(t.NewCreaturesText({3u << 16 | 123}), "3  wait in Brightwater.") << "no name beyond the table";
  // Nobody watches a computer's town: the lists are emptied unshown.
  std::vector<int> buildings = {7};
  t.ShowNewBuildingsMessage(buildings);
  EXPECT_TRUE(buildings.empty());
}

// Numbers 17 to 26 read entries 0 to 9 of the type's own table, 15 and 27 to 29 share its entry
// 10, and 30 to 43 read dwelling slots 0 to 13. The blacksmith's name is common to all types,
// though its description is not.
TEST_F(TownEvents, BuildingNames) {
  struct Case {
    int type;
    int building;
    const char* name;
  } cases[] = {
      {3, 0, "Guild"},   {3, 16, "Smithy"}, {3, 15, "s3.10"}, {3, 17, "s3.0"},  {3, 26, "s3.9"},
      {3, 27, "s3.10"},  {3, 28, "s3.10"},  {7, 29, "s7.10"},  {5, 30, "d5.0"},  {5, 43, "d5.13"},
  };
  for (const Case& c : cases) {
    EXPECT_STREQ(GetBuildingName(c.type, c.building), c.name) << c.type << " " << c.building;
  }
  // The type names follow the random town's among the array texts.
  const char* saved = gArrayText[216];
  gArrayText[216] = "Tower";
  EXPECT_STREQ(addTown(2, -1).GetTypeName(), "Tower");
  // Put back by hand, since the fixture does not save this table.
  gArrayText[216] = saved;
  // A type or building number out of range gives null here, whereas the description of building 44
  // below is an empty string.
  EXPECT_EQ(GetBuildingName(8, 0), nullptr);
  EXPECT_EQ(GetBuildingName(0, 44), nullptr);
  EXPECT_EQ(GetBuildingName(0, -1), nullptr);
}

// The first flag puts the name in braces above the text, which dwellings ignore. The second adds
// what the silo yields.
TEST_F(TownEvents, BuildingDescriptions) {
  town& t = addTown(2, 0);
  EXPECT_EQ(GetBuildingDescription(t, 5, false, false), "n5");
  EXPECT_EQ(GetBuildingDescription(t, 16, false, false), "smith 2") << "each type's own smithy";
  EXPECT_EQ(GetBuildingDescription(t, 15, false, false), "about s2.10");
  EXPECT_EQ(GetBuildingDescription(t, 22, true, false), "{s2.5}\n\nabout s2.5");
  EXPECT_EQ(GetBuildingDescription(t, 33, true, true), "A dwelling.") << "never a title";
  EXPECT_EQ(GetBuildingDescription(t, 44, true, true), "");
  town& silo = addTown(1, 0, 20, 20);
  // With no bonus amount set, the silo's text ends with the line for an empty week.
  EXPECT_EQ(GetBuildingDescription(silo, 17, false, true), "about s1.0\n\nNothing this week.");
  silo.bonusResourceAmount = 2;
  silo.bonusResourceKind = 4;
  // Building 21 reads its own entry, 21 - 17 = 4, and then appends the silo's text and yield, as
  // the silo was never raised separately here.
  EXPECT_EQ(GetBuildingDescription(silo, 21, false, true), "about s1.4\n\nabout s1.0\n\n2 Crystal a day.");
  EXPECT_EQ(GetBuildingDescription(silo, 21, false, false), "about s1.4");
  silo.bonusResourceKind = -1;
  EXPECT_EQ(GetBuildingDescription(silo, 17, false, true), "about s1.0\n\n2  a day.") << "no resource, no name";
}

}  // namespace
