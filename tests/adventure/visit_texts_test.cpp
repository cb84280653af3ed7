// The visit texts' loaders on archives of the test's own: the tables the
// kit writes load, a sign table longer than 25 lines gives its first 25, a
// second load keeps one copy, and a table too short loads nothing.
#include "game/adventure/visit_texts.h"
#include "game/resources/text_resource.h"
#include "game/shell/format.h"
#include "tests/resources/resources_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using resources_testing::ArchiveTest;

std::string linesOf(const char* lead, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += std::string(lead) + " " + std::to_string(i) + "\r\n";
  return text;
}

class VisitTexts : public ArchiveTest {
 protected:
  void TearDown() override {
    gAdventureEventTexts = nullptr;
    for (const char*& text : gArtifactEventTexts) text = nullptr;
    for (const char*& text : gSignTexts) text = nullptr;
    ArchiveTest::TearDown();
  }
};

TEST_F(VisitTexts, TheKitsTablesLoad) {
  openKit();
  ASSERT_TRUE(LoadAdventureEventTexts());
  ASSERT_TRUE(LoadArtifactEventTexts());
  ASSERT_TRUE(LoadSignTexts());
  EXPECT_EQ(gAdventureEventTexts->GetLineCount(), 187);
  for (int entry : {113, 117, 125, 145, 155}) {
    EXPECT_NE(AdventureEventText(entry).find("%s"), std::string::npos) << entry;
  }
  EXPECT_EQ(AdventureEventText(187), "") << "past the table's end";
  EXPECT_EQ(AdventureEventText(-1), "");
  EXPECT_NE(gArtifactEventTexts[126], nullptr);
  EXPECT_NE(gSignTexts[24], nullptr);
}

// The entries the skill, shrine and bonus objects show: each in words,
// none formatted but the training's, which takes the experience it gave.
TEST_F(VisitTexts, TheSkillAndBonusObjectsEntriesSayWhatHappened) {
  openKit();
  ASSERT_TRUE(LoadAdventureEventTexts());
  std::vector<int> entries = {0,   1,   21,  22,  29,  30,  39,  40,  49,  50,  62,  63,  66,  67,  68,  94,  95,
                              100, 101, 115, 127, 128, 129, 130, 131, 132, 133, 134, 136, 137, 138, 139, 140, 141,
                              143, 144, 147, 148, 149, 150, 151, 152, 174};
  for (int range : {55, 71, 105}) {
    for (int entry = range; entry <= (range == 55 ? 60 : range == 71 ? 83 : 111); ++entry) entries.push_back(entry);
  }
  for (int entry : entries) {
    SCOPED_TRACE(entry);
    const std::string text = AdventureEventText(entry);
    EXPECT_GE(text.size(), 8u);
    EXPECT_EQ(text.find('%'), entry == 132 ? text.find("%d") : std::string::npos);
  }
  EXPECT_NE(FormatString(AdventureEventText(132).c_str(), 1234).find("1234"), std::string::npos);
}

// The entries of the lying artifacts, scrolls, teleporters and single-visit
// gifts: each in words, with as many "%s" as its handler formats (the
// artifact's, spell's or skill's name, and the price's resource).
TEST_F(VisitTexts, TheCuriosEntriesTakeTheNamesTheyAreFormattedWith) {
  openKit();
  ASSERT_TRUE(LoadAdventureEventTexts());
  const struct {
    int entry;
    size_t names;
  } cases[] = {{3, 1},   {4, 1},   {5, 1},   {6, 2},   {7, 2},   {8, 1},   {11, 0},  {12, 0},  {13, 0},
               {135, 1}, {158, 0}, {159, 0}, {160, 0}, {161, 0}, {162, 1}, {163, 0}, {164, 0}, {165, 0},
               {166, 0}, {167, 0}, {168, 0}, {169, 0}, {170, 0}, {171, 1}, {172, 1}, {173, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry);
    const std::string text = AdventureEventText(c.entry);
    EXPECT_GE(text.size(), 8u);
    EXPECT_EQ(text.find("Adventure event"), std::string::npos);
    size_t names = 0, percents = 0;
    for (size_t at = text.find('%'); at != std::string::npos; at = text.find('%', at + 1)) {
      ++percents;
      names += text.compare(at, 2, "%s") == 0 ? 1 : 0;
    }
    EXPECT_EQ(names, c.names);
    EXPECT_EQ(percents, c.names);
  }
}

TEST_F(VisitTexts, ASignTableOfThirtyLinesGivesItsFirstTwentyFiveAndASecondLoadKeepsOneCopy) {
  addText("advevent.txt", linesOf("Event", 3));
  addText("artevent.txt", linesOf("Artifact", 127));
  addText("randsign.txt", linesOf("Sign", 30));
  open();
  ASSERT_TRUE(LoadSignTexts());
  EXPECT_STREQ(gSignTexts[0], "Sign 0");
  EXPECT_STREQ(gSignTexts[24], "Sign 24");
  ASSERT_TRUE(LoadAdventureEventTexts());
  TTextResource* first = gAdventureEventTexts;
  const size_t cached = ResourceManager::CacheCount();
  ASSERT_TRUE(LoadAdventureEventTexts());
  ASSERT_TRUE(LoadSignTexts());
  EXPECT_EQ(gAdventureEventTexts, first);
  EXPECT_EQ(ResourceManager::CacheCount(), cached);
  EXPECT_EQ(AdventureEventText(3), "") << "an entry past the file's end reads empty";
}

TEST_F(VisitTexts, ATableTooShortOrMissingLoadsNothing) {
  addText("artevent.txt", linesOf("Artifact", 126));
  addText("randsign.txt", linesOf("Sign", 24));
  open();
  EXPECT_FALSE(LoadArtifactEventTexts());
  EXPECT_EQ(gArtifactEventTexts[0], nullptr);
  EXPECT_FALSE(LoadSignTexts());
  EXPECT_EQ(gSignTexts[0], nullptr);
  EXPECT_FALSE(LoadAdventureEventTexts());
  EXPECT_EQ(gAdventureEventTexts, nullptr);
}

}  // namespace
