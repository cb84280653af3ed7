// The score box (its cells for positive, negative and hidden scores, the
// pressed box), the hint picture, and the timer of actual play.
#include "cards/game/card_game.h"
#include "cards/game/game_timer.h"
#include "cards/game/klondike.h"
#include "cards/game/offscreen_views.h"
#include "cards/game/player_fields.h"
#include "cards/game/score_display.h"
#include "cards/game/table_buffers.h"
#include "cards/game/table_geometry.h"
#include "cards/game/table_state.h"
#include "tests/cards/game_test_support.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using Cells = std::array<int16_t, 4>;
constexpr int16_t N = kNoDigit;
constexpr int16_t M = kMinusDigit;

TEST(ScoreCells, BlanksLeadingZerosAndPlacesTheMinus) {
  struct Case {
    int16_t score;
    Cells cells;
  };
  const Case cases[] = {
      {7, {N, N, N, 7}},     {40, {N, N, 4, 0}},    {0, {N, N, N, 0}},     {52, {N, N, 5, 2}},
      {105, {N, 1, 0, 5}},   {-5, {N, N, M, 5}},    {-40, {N, M, 4, 0}},   {-123, {M, 1, 2, 3}},
      {1234, {N, 2, 3, 4}},  {-32768, {M, 7, 6, 8}},
  };
  for (const Case& c : cases) EXPECT_EQ(ScoreCells(c.score), c.cells) << c.score;
}

class ScoreDisplay : public game_test::GameTable {
 protected:
  static uint32_t at(int x, int y) { return cards_test::pixelAt(gTableBuffers.images.offscreen1->image.pixmap, x, y); }
  // Pixels of the table buffer in r that differ from colour.
  static int otherThan(const GRVRect& r, uint32_t colour) {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y) {
      for (int x = r.left; x < r.right; ++x) n += (at(x, y) & 0xFFFFFF) != colour;
    }
    return n;
  }
  static GRVRect cell(const CGame& game, int i) {
    // The cell within the box's white (which starts one pixel into cell 1).
    const int left = game.scoreLeft + (i - 1) * kDigitCellStep;
    return GRVRect{static_cast<int16_t>(game.scoreTop + 1), static_cast<int16_t>(left + 1),
                   static_cast<int16_t>(game.scoreTop + 36), static_cast<int16_t>(left + kDigitCellWidth)};
  }
  void TearDown() override {
    PlayerFields().showScore = 0;
    PlayerFields().showQuickHelp = 0;
    gTableState.scoreRect = GRVRect{};
    game_test::GameTable::TearDown();
  }
};

TEST_F(ScoreDisplay, TheBoxShowsTheScoreOnlyWhenAskedFor) {
  CGame& game = emptyKlondike();
  game_test::lay(game, CKlondike::kFirstFoundation,
                 {game_test::card("AS"), game_test::card("2S"), game_test::card("3S"), game_test::card("4S"),
                  game_test::card("5S"), game_test::card("6S"), game_test::card("7S")});
  gTableBuffers.request.drawView = gTableBuffers.images.offscreen1;
  game.Draw();
  const uint64_t plain = tableChecksum();
  PlayerFields().showScore = 0;
  game.DrawScore();
  EXPECT_EQ(tableChecksum(), plain);

  PlayerFields().showScore = 1;
  game.DrawScore();
  EXPECT_EQ(gTableBuffers.request.scoreToDraw, 7);
  EXPECT_EQ(gTableState.scoreRect, ScoreBoxAt(8, 8));
  EXPECT_NE(tableChecksum(), plain);
  // Blank, blank, 7: the first two cells stay white, the third has ink.
  EXPECT_EQ(otherThan(cell(game, 1), 0xFFFFFF), 0);
  EXPECT_EQ(otherThan(cell(game, 2), 0xFFFFFF), 0);
  EXPECT_GT(otherThan(cell(game, 3), 0xFFFFFF), 20);

  // A cheated game shows the score frozen at the first counted cheat.
  game.cheated = 1;
  PlayerFields().currentScore = 40;
  game.DrawScore();
  EXPECT_EQ(gTableBuffers.request.scoreToDraw, 40);
  EXPECT_EQ(otherThan(cell(game, 1), 0xFFFFFF), 0);
  EXPECT_GT(otherThan(cell(game, 2), 0xFFFFFF), 20);

  // Pressed: dark grey inside, the digits one pixel further right and down.
  game.HiliteScore();
  const GRVRect inside = Grown(gTableState.scoreRect, -4);
  EXPECT_NE(at(inside.left + 1, inside.top + 1) & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_EQ(otherThan(cell(game, 1), 0xFFFFFF), cell(game, 1).Width() * cell(game, 1).Height());
  game.DrawScore();
  EXPECT_EQ(otherThan(cell(game, 1), 0xFFFFFF), 0);

  // Hidden again: the table under the box comes back with the next full drawing.
  PlayerFields().showScore = 0;
  game.cheated = 0;
  game.Draw();
  EXPECT_EQ(tableChecksum(), plain);
}

TEST_F(ScoreDisplay, TheHintPicture) {
  CGame& game = emptyKlondike();
  gTableBuffers.request.drawView = gTableBuffers.images.offscreen1;
  game.Draw();
  GRVRect place;
  game.GetHintRect(&place);
  EXPECT_EQ(place, (GRVRect{0, static_cast<int16_t>(gTableState.windowWidth - 150), gTableState.windowHeight,
                            static_cast<int16_t>(gTableState.windowWidth - 20)}));
  const uint64_t plain = tableChecksum();
  for (uint8_t quickHelp : {0, 1}) {
    PlayerFields().showQuickHelp = quickHelp;
    gTableBuffers.request.drawView = gTableBuffers.images.offscreen1;
    game.DrawSpecialHintPICT(0);
    EXPECT_EQ(gQuickHelpRect, place);
    const uint64_t drawn = tableChecksum();
    EXPECT_NE(drawn, plain) << int{quickHelp};
    // Highlighted: another picture outside quick help, painted over inside it.
    gTableBuffers.request.drawView = gTableBuffers.images.offscreen1;
    game.DrawSpecialHintPICT(1);
    EXPECT_NE(tableChecksum(), drawn) << int{quickHelp};
    gTableBuffers.request.drawView = gTableBuffers.images.offscreen1;
    game.Draw();
  }
}

int32_t gSeconds = 1000;
int32_t seconds() { return gSeconds; }

class PlayTimer : public game_test::GameTable {
 protected:
  void SetUp() override {
    game_test::GameTable::SetUp();
    SetTimerClock(seconds);
    gSeconds = 1000;
    gTimer = CTimer{};
  }
  void TearDown() override {
    SetTimerClock(nullptr);
    gTimer = CTimer{};
    game_test::GameTable::TearDown();
  }
};

TEST_F(PlayTimer, IdleTimeBeyondFiveSecondsIsNotCounted) {
  CGame& game = emptyKlondike();
  gTimer.ITimer();
  EXPECT_TRUE(gTimer.IsItOn());
  gTimer.Stop();  // e.g. the window lost the focus
  EXPECT_FALSE(gTimer.IsItOn());
  PlayerFields().elapsedTime = 0;

  // A click starts the stretch; then 12 idle seconds, checked every second.
  gTimer.Reset();
  EXPECT_EQ(game.startTime, 1000);
  for (int i = 0; i < 12; ++i) {
    ++gSeconds;
    gTimer.Check();
  }
  EXPECT_FALSE(gTimer.IsItOn());
  EXPECT_GE(PlayerFields().elapsedTime, 5);
  EXPECT_LE(PlayerFields().elapsedTime, 6);

  // The clock restarts at the next click.
  const int32_t counted = PlayerFields().elapsedTime;
  gTimer.Reset();
  EXPECT_TRUE(gTimer.IsItOn());
  EXPECT_EQ(game.startTime, gSeconds);
  gSeconds += 3;
  gTimer.Reset();  // still on: the stretch goes on
  EXPECT_EQ(game.startTime, gSeconds - 3);
  gSeconds += 2;
  gTimer.Stop();
  EXPECT_EQ(PlayerFields().elapsedTime, counted + 5);
}

TEST_F(PlayTimer, AWonGameOrABackwardClockAddsNothing) {
  CGame& game = emptyKlondike();
  PlayerFields().elapsedTime = 0;
  gTimer.Reset();
  gSeconds += 30;
  gTableState.gameWon = 1;
  gTimer.Stop();
  EXPECT_EQ(PlayerFields().elapsedTime, 0);
  EXPECT_TRUE(gTimer.IsItOn());
  gTableState.gameWon = 0;

  game.startTime = gSeconds + 10;
  gTimer.Stop();
  EXPECT_EQ(PlayerFields().elapsedTime, 0);
  EXPECT_FALSE(gTimer.IsItOn());

  // No game: nothing happens.
  delete gGame;
  gGame = nullptr;
  gTimer.Reset();
  gSeconds += 30;
  gTimer.Check();
  gTimer.Stop();
  EXPECT_TRUE(gTimer.IsItOn());
  EXPECT_EQ(PlayerFields().elapsedTime, 0);
}

}  // namespace
