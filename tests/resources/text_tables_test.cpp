// The global text tables: the kit's tables all load, short tables are
// refused with the table named, and the per-table rules hold.
#include "game/resources/text_tables.h"

#include "game/resources/text_resource.h"
#include "game/shell/format.h"
#include "tests/resources/resources_fixture.h"

#include <gtest/gtest.h>

using namespace resources_testing;

namespace {


std::string lines(int count, const std::string& stem = "line") {
  std::string text;
  for (int i = 0; i < count; ++i) text += stem + " " + std::to_string(i) + "\r\n";
  return text;
}

class TextTablesTest : public ArchiveTest {};

TEST_F(TextTablesTest, EveryKitTableLoads) {
  ASSERT_NO_FATAL_FAILURE(openKit());
  ASSERT_EQ(kTextTableFiles.size(), 30u);
  // The lambda below captures nothing, so its counter has to outlive the stack frame. A static
  // starts at 0 only once, so it is set back by hand in case the test runs again in the same
  // process.
  static int resets = 0;
  resets = 0;
  gResetHighScoreTables = [] { ++resets; };
  for (const TextTableInfo& table : kTextTableFiles) EXPECT_TRUE(table.load()) << table.file;
  // The hook is taken away again so that tables loaded by later tests do not call into this one.
  gResetHighScoreTables = nullptr;
  EXPECT_EQ(resets, 1) << "the high-score tables are filled once CampHigh.txt is in";

  EXPECT_STREQ(gPlayerColorNames[0], "Red");
  EXPECT_STREQ(gPlayerColorNames[7], "Pink");
  EXPECT_STREQ(gTerrainNames[8], "Water");
  EXPECT_STREQ(gVictoryTexts[11], "Bring an artifact home");
  EXPECT_STREQ(gLossTexts[3], "Time runs out");
  EXPECT_STREQ(gTurnDurationNames[0], "1 Minute");
  EXPECT_STREQ(gTurnDurationNames[10], "Unlimited");
  EXPECT_STREQ(GetGeneralText(70), "Are you sure you want to quit?");
  // A number past the last general text gives null, not an empty string, so callers must check it.
  EXPECT_EQ(GetGeneralText(100000), nullptr);
  EXPECT_STREQ(gHelpText[2].front().name, "Scenario selection");
  EXPECT_EQ(gHelpText[5].size(), 55u);
  // Rows 306 and 307 are headings: the system options' block (rows
  // 258-305) is followed by the adventure options' block from row 308.
  EXPECT_STREQ(gHelpText[5][0].name, "Main menu");
  // Rows 258 to 305 are 48 rows, so entry 47 is row 305 and entry 48 is row 308. If the two
  // headings were taken in as entries, everything from 48 on would shift by two.
  EXPECT_STREQ(gHelpText[5][47].name, "Animated spell book");
  EXPECT_STREQ(gHelpText[5][48].name, "View the world");
  EXPECT_EQ(gHelpText[11].size(), 51u);
  EXPECT_STREQ(gHelpText[17].back().text, "");  // row 565 is not a control's
  EXPECT_STRNE(gCampaignHighScoreText[1][0][0], "");
  // A search backwards from position 0 can match only at the start, so a result of 0 means that
  // the text begins with these words.
  EXPECT_EQ(std::string(gRegionText[0]).rfind("First of ", 0), 0u) << gRegionText[0];
  EXPECT_EQ(std::string(gCreditsText[0]).rfind("Valdremoor\n", 0), 0u) << gCreditsText[0];
  EXPECT_EQ(std::string(gCampaignButtonText[0]).rfind("Your hero starts with the ", 0), 0u) << gCampaignButtonText[0];
}

TEST_F(TextTablesTest, RowRulesOfTheBuildingAndTownTables) {
  // Row 0 has a name but no TAB and so no second cell. The neutral building table then leaves both
  // the name and the description empty.
  std::string neutral = "Only a name\r\n";
  for (int i = 1; i < 28; ++i) neutral += "Name " + std::to_string(i) + "\tWhat " + std::to_string(i) + "\r\n";
  addText("bldgneut.txt", neutral);
  addText("townname.txt", "\r\n" + lines(127, "Town"));
  // The first row again lacks its second cell, but this table keeps the name "Hut" and leaves only
  // the description empty, unlike the neutral buildings.
  std::string dwellings = "Hut\r\n";
  for (int i = 1; i < 126; ++i) dwellings += "D\tDesc\r\n";
  addText("dwelling.txt", dwellings);
  // These eight lines cover the capital put on the first letter: "red" becomes "Red", an empty
  // line stays empty, and "1st" is unchanged because a digit has no capital.
  addText("plcolors.txt", "red\r\n\r\n1st\r\nblue\r\nx\r\ny\r\nz\r\nw\r\n");
  open();
  ASSERT_TRUE(LoadNeutralBuildingText());
  EXPECT_STREQ(gNeutralBuildingText.names[0], "");
  EXPECT_STREQ(gNeutralBuildingText.descriptions[0], "");
  EXPECT_STREQ(gNeutralBuildingText.names[18], "Name 18");
  EXPECT_STREQ(gNeutralBuildingText.descriptions[27], "What 27");
  ASSERT_TRUE(LoadTownNames());
  EXPECT_STREQ(gTownNames[0][0], "");
  EXPECT_STREQ(gTownNames[7][15], "Town 126");
  ASSERT_TRUE(LoadDwellingText());
  EXPECT_STREQ(gDwellingText.names[0][0], "Hut");
  EXPECT_STREQ(gDwellingText.descriptions[0][0], "");
  ASSERT_TRUE(LoadPlayerColorNames());
  EXPECT_STREQ(gPlayerColorNames[0], "Red");
  EXPECT_STREQ(gPlayerColorNames[1], "");
  EXPECT_STREQ(gPlayerColorNames[2], "1st");
}

TEST_F(TextTablesTest, ShortOrMissingTablesAreRefusedByName) {
  // One line fewer than the ten that this table needs; the message must give both numbers.
  addText("terrname.txt", lines(9));
  // The credits accept three lines: their loader sets no higher minimum that would refuse them.
  addText("Credits.txt", lines(3));
  // This entry is stored as data instead of text, so it is refused for its type, while the array
  // text is refused because it was not added at all.
  ASSERT_TRUE(bitmaps.Add("minename.txt", LodEntry::kTypeData, bytesOf(lines(8)), false));
  open();
  testing::internal::CaptureStderr();
  EXPECT_FALSE(LoadTerrainNames());
  EXPECT_FALSE(LoadMineNames());
  EXPECT_FALSE(LoadArrayText());
  EXPECT_TRUE(LoadCreditsText());
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("Text table 'terrname.txt' has 9 lines; it needs 10."), std::string::npos) << err;
  EXPECT_NE(err.find("'minename.txt'"), std::string::npos) << err;
  EXPECT_NE(err.find("'Arraytxt.txt'"), std::string::npos) << err;
  // Entry 1 of the credits is the third line of the file, not the second.
  EXPECT_STREQ(gCreditsText[1], "line 2");
}

}  // namespace

namespace {

// General texts used as printf patterns go through the bounded, argument-
// checked formatter: the kit's patterns take their callers' arguments, and a
// pattern that asks for other arguments prints its conversions plainly.
TEST_F(TextTablesTest, GeneralTextPatternsTakeTheirArgumentsOrPrintPlainly) {
  ASSERT_NO_FATAL_FAILURE(openKit());
  ASSERT_TRUE(LoadGeneralText());
  EXPECT_EQ(FormatString(GetGeneralText(206), "Ayla", 3, 10), "Ayla has 3 of 10 spell points.");
  EXPECT_EQ(FormatString(GetGeneralText(11), "save.gm1"), "The file save.gm1 could not be read or written.");
  EXPECT_EQ(FormatString(GetGeneralText(630), 1.5), "1.5 minutes are left in the turn.");
  // The number of arguments is right but the first two are swapped. Handing 3 to a %s would make
  // printf read it as an address, so the whole pattern comes back unfilled instead.
  EXPECT_EQ(FormatString(GetGeneralText(206), 3, "Ayla"), "%s has %d of %d spell points.");
  EXPECT_EQ(FormatString(GetGeneralText(10)), "Unable to open %s.");
}

}  // namespace

namespace {

// The morale and luck lines are named lists and fields over the array
// text's lines; the kit's carry the conversions the game passes them.
TEST_F(TextTablesTest, TheMoraleAndLuckLinesComeFromTheirArrayLines) {
  // Every line of the table holds its own number, so each text below names the line it was taken
  // from.
  addText("Arraytxt.txt", lines(kArrayTextLines));
  open();
  ASSERT_TRUE(LoadArrayText());
  EXPECT_STREQ(gHeroLuckTexts[0], "line 63");
  EXPECT_STREQ(gHeroLuckTexts[17], "line 80");
  EXPECT_STREQ(gHeroMoraleTexts[0], "line 88");
  EXPECT_STREQ(gHeroMoraleTexts[22], "line 110");
  EXPECT_STREQ(gMoraleLuckTexts.noLuckText, "line 81");
  EXPECT_STREQ(gMoraleLuckTexts.luckArtifactText, "line 82");
  EXPECT_STREQ(gMoraleLuckTexts.noMoraleText, "line 111");
  EXPECT_STREQ(gMoraleLuckTexts.factionsText, "line 113");
  EXPECT_STREQ(gMoraleLuckTexts.otherModifiersText, "line 120");
}

TEST_F(TextTablesTest, TheKitsMoraleAndLuckLinesTakeTheirArguments) {
  ASSERT_NO_FATAL_FAILURE(openKit());
  ASSERT_TRUE(LoadArrayText());
  const MoraleLuckTexts& t = gMoraleLuckTexts;
  // The sign belongs to the text in some lines and to the argument in others. Here the caller
  // passes the amount 2 and the text supplies the minus. The factions and other-modifiers lines
  // take a signed number, and luck text 6 takes the string "+3". Passing a signed number to the
  // first sort would print two signs.
  EXPECT_EQ(FormatString(gHeroMoraleTexts[20], 2), "\nOther morale -2");
  EXPECT_EQ(FormatString(gHeroMoraleTexts[21], 2), "\nOther morale +2");
  EXPECT_EQ(FormatString(gHeroLuckTexts[6], "+3"), "\nA shrine of chance +3");
  EXPECT_EQ(FormatString(gHeroLuckTexts[15], 1), "\nOther luck -1");
  EXPECT_EQ(FormatString(gHeroLuckTexts[16], 1), "\nOther luck +1");
  EXPECT_EQ(FormatString(t.factionsText, 4, -2), "\n4 factions in the army -2");
  EXPECT_EQ(FormatString(t.moraleCreatureText, "Angels"), "\nAngels in the army +1");
  EXPECT_EQ(FormatString(t.enemyCreatureText, "Devils"), "\nEnemy Devils -1");
  EXPECT_EQ(FormatString(t.moraleArtifactText, "Ring"), "\nThe Ring stops all good morale.");
  EXPECT_EQ(FormatString(t.minimumMoraleText, "Bulls"), "\nBulls never lose heart: morale at least +1");
  EXPECT_EQ(FormatString(t.otherModifiersText, -1), "\nOther modifiers -1");
  EXPECT_EQ(FormatString(t.luckArtifactText, "Ring"), "\nThe Ring takes all luck away.");
  // These two lines take no argument, so they are compared directly.
  EXPECT_STREQ(gHeroLuckTexts[14], "\nNothing changes this hero's luck.");
  EXPECT_STREQ(gHeroMoraleTexts[19], "\nNothing changes this hero's morale.");
}

// The kit's texts of a hero's experience and new level take their callers'
// arguments: the campaign's cap and the level-up's heading a hero's name,
// the two offers a level and a skill name each; the forced morale's line
// is plain.
TEST_F(TextTablesTest, TheLevelUpTextsTakeTheirArguments) {
  ASSERT_NO_FATAL_FAILURE(openKit());
  ASSERT_TRUE(LoadGeneralText());
  for (int line : {2, 445}) {
    const std::string text = FormatString(GetGeneralText(line), "Orla");
    EXPECT_NE(text.find("Orla"), std::string::npos) << line;
    // A percent sign left over would mean that a conversion was not filled.
    EXPECT_EQ(text.find('%'), std::string::npos) << line;
  }
  const std::string offers = FormatString(GetGeneralText(205), "Basic", "Archery", "Advanced", "Logistics");
  for (const char* word : {"Basic", "Archery", "Advanced", "Logistics"}) {
    EXPECT_NE(offers.find(word), std::string::npos) << offers;
  }
  EXPECT_EQ(offers.find('%'), std::string::npos) << offers;
  // This text must not contain a percent sign, because it is shown without arguments.
  EXPECT_EQ(std::string(GetGeneralText(438)).find('%'), std::string::npos);
  // Rules out a line that merely repeats its own number in place of a real text.
  EXPECT_STRNE(GetGeneralText(438), "General text 438.");
}

}  // namespace
