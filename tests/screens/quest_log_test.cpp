// The quest log on the kit's screen: which quests it lists, the slider's
// positions over them, the lines each position shows, and its picture.
#include "game/heroes/artifact_tables.h"
#include "game/popups/quest_log_window.h"
#include "game/resources/text_tables.h"
#include "game/shell/format.h"
#include "game/shell/key_symbols.h"
#include "game/state/map_records.h"
#include "game/state/quest_texts.h"
#include "game/ui/slider.h"
#include "game/ui/text_widget.h"
#include "game/ui/window_manager.h"
#include "tests/state/turn_fixture.h"

#include <gtest/gtest.h>

#include <string>

using namespace state_testing;

namespace {

// Fills the quest log from a cleared quest list and checks which quests it lists, how far its
// slider goes and how it looks when opened. A test stores numbered quests with addQuest, fills a
// window for one player and compares its rows with lineFor, which builds the expected text from
// the same number. The last test runs the real modal window, so its input is queued before the
// call that opens it.
class QuestLog : public ScreenTurnWorld {
 protected:
  void SetUp() override {
    ScreenTurnWorld::SetUp();
    ASSERT_TRUE(LoadSeerHutTable());
    g().map.quests.clear();
  }
  // A quest for artifact 10 + n with giver text n, taken by the players.
  void addQuest(int n, uint8_t takenBy, bool done = false) {
    questRecord quest;
    quest.artifact = 10 + n;
    quest.giverText = static_cast<int8_t>(n);
    quest.acceptedBy = takenBy;
    quest.isDone = done ? 1 : 0;
    g().map.quests.push_back(quest);
  }
  static std::string lineFor(int n) {
    return FormatString(GeneralTextOrEmpty(465).c_str(), ArtifactName(10 + n), QuestGiverText(n));
  }
  static std::string line(TQuestLogWindow& window, int i) {
    return static_cast<textWidget*>(window.FindWidget(kQuestLogFirstLine + i))->GetText();
  }
  static int positions(TQuestLogWindow& window) {
    // The last position counts from 0, so a log that fits without scrolling reports 0 and gives 1
    // here.
    return static_cast<slider*>(window.FindWidget(kQuestLogSlider))->GetLastPosition() + 1;
  }
};

// With sixteen rows, 20 quests need 20 - 16 + 1 = 5 positions; position 4 shows quests 4 to 19.
TEST_F(QuestLog, TwentyOpenQuestsGiveFivePositionsAndTheLastShowsTheLastSixteen) {
  for (int n = 0; n < 20; ++n) addQuest(n, 1);
  TQuestLogWindow window;
  window.Fill(0);
  EXPECT_EQ(positions(window), 5);
  EXPECT_EQ(line(window, 0), lineFor(0));
  OnQuestLogSlider(4, &window);
  for (int i = 0; i < kQuestLogLines; ++i) EXPECT_EQ(line(window, i), lineFor(4 + i)) << i;
}

TEST_F(QuestLog, OnlyTheOpenQuestsOfThePlayerAreListed) {
  for (int n = 0; n < 16; ++n) addQuest(n, 1);
  // takenBy holds one bit per player: 1 is player 0, 2 is player 1.
  addQuest(16, 2);
  addQuest(17, 1, true);
  TQuestLogWindow window;
  window.Fill(0);
  EXPECT_EQ(window.shown.size(), 16u);
  EXPECT_EQ(positions(window), 1);
  EXPECT_EQ(line(window, 15), lineFor(15));

  TQuestLogWindow other;
  other.Fill(1);
  ASSERT_EQ(other.shown.size(), 1u);
  EXPECT_EQ(line(other, 0), lineFor(16));
  EXPECT_EQ(line(other, 1), "");
}

TEST_F(QuestLog, TheWindowAsItOpens) {
  for (int n = 0; n < 3; ++n) addQuest(n, 1);
  std::string golden;
  screen.MoveTo(2, 2);
  // Queued ahead of Return, so the picture is compared while the log is still open.
  screen.Then([&] { golden = screen.CompareWithGolden("quest_log.png"); });
  screen.Key(kKeyReturn);
  screen.KeyUp(kKeyReturn);
  ShowQuestLog(0);
  EXPECT_EQ(screen.Pending(), 0u);
  EXPECT_EQ(golden, "");
  EXPECT_EQ(dynamic_cast<TQuestLogWindow*>(gWindowManager->GetTopWindow()), nullptr);
}

}  // namespace
