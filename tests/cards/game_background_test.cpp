// The table background as games come and go on the program's table: a
// random background is drawn anew for each new deal, kept while a game is
// replayed, and a game start that finds no background at all says so.
#include "cards/app/background_manager.h"
#include "cards/app/kvl_menu.h"
#include "cards/app/players.h"
#include "cards/game/offscreen_views.h"
#include "cards/game/table_buffers.h"
#include "cards/game/table_state.h"
#include "cards/game/utilities.h"
#include "tests/cards/cards_test_support.h"
#include "tests/cards/kvl_test_support.h"
#include "tests/cards/program_table.h"

#include <gtest/gtest.h>

#include <set>

using kvl_test::DialogAnswerer;

namespace {

class GameBackground : public kvl_test::ProgramTable {};

TEST_F(GameBackground, EachNewDealDrawsANewRandomBackground) {
  gPlayer->backgroundKind = kRandomBackground;
  gPlayer->backgroundName = StringOrEmpty(9781);
  std::set<int> drawn;
  for (int deal = 0; deal < 12; ++deal) {
    DoNewGameStuff(kKlondike, 0, false, false);
    EXPECT_EQ(gTableState.randomBGIsValid, 1);
    EXPECT_EQ(gTableState.bgError, 0);
    EXPECT_EQ(gBGManager.currentKind, kPatternBackground);
    drawn.insert(gBGManager.currentIndex);
    // A replay keeps it.
    const uint16_t index = gBGManager.currentIndex;
    gKVLMenu.DoCmd(kCmdReplayDeal);
    EXPECT_EQ(gBGManager.currentIndex, index);
  }
  EXPECT_GT(drawn.size(), 1u);
  EXPECT_EQ(kvl_test::tableDifferences("random_background"), 0);
  EXPECT_EQ(kvl_test::windowDifferences(), 0);
}

TEST_F(GameBackground, AGameStartWithoutAnyBackgroundSaysSo) {
  gBGManager.FREE();
  gPlayer->backgroundKind = kRandomBackground;
  DialogAnswerer answerer;
  DoNewGameStuff(kKlondike, 0, false, false);
  ASSERT_EQ(answerer.shown.size(), 1u);
  EXPECT_EQ(answerer.shown[0].name, "ErrorDialog");
  EXPECT_EQ(answerer.shown[0].message, StringOrEmpty(1015));
  // The table is plain.
  EXPECT_EQ(
      cards_test::pixelAt(gTableBuffers.images.backgroundOffView->Image()->pixmap, 3, gTableState.windowHeight - 3),
      (uint32_t{kPlainTableColor.red} >> 8) << 16 | (uint32_t{kPlainTableColor.green} >> 8) << 8 |
          uint32_t{kPlainTableColor.blue} >> 8);
}

}  // namespace
