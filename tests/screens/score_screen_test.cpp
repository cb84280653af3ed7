// The score screen of a won game and the morale and luck explanations, on
// the kit's screen with a clock that stands still.
#include "game/heroes/creature_table.h"
#include "game/heroes/hero_record.h"
#include "game/popups/morale_luck_requesters.h"
#include "game/resources/text_tables.h"
#include "game/screens/score_screen.h"
#include "game/shell/key_symbols.h"
#include "game/state/game.h"
#include "game/state/game_end_state.h"
#include "game/ui/hero_window.h"
#include "game/ui/requester.h"
#include "game/ui/text_widget.h"
#include "game/ui/window_manager.h"
#include "tests/support/screen_harness.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

using testing_support::ScreenHarness;

namespace {

// Puts a fresh game behind gGame for each test. The show functions block until their window
// closes, so a test first queues input and checks on the harness, then makes the call. Pending()
// afterwards tells how many queued steps were never used.
class ScoreScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Loading overwrites the global creature table, so the old contents are kept and TearDown puts
    // them back for later tests.
    creatures_ = gCreatureTraits;
    LoadCreatureTraits();
    world_ = std::make_unique<game>();
    gGame = world_.get();
    game& g = *world_;
    g.day = g.week = g.month = 1;
    g.players[0].townCount = 1;
    g.setup.difficulty = 2;
    g.header.name = "Small";
    gGameEnd.allEnemiesDefeated = 0;
    gGameEnd.grailFinder = -1;
  }
  void TearDown() override {
    // The global pointer is cleared before the game it points to is destroyed, so it never
    // dangles.
    gGame = nullptr;
    world_.reset();
    gCreatureTraits = creatures_;
  }

  ScreenHarness screen;
  std::unique_ptr<game> world_;

 private:
  std::array<creatureTraits, kCreatureCount> creatures_;
};

TEST_F(ScoreScreenTest, TheColumnsShowUntilAClick) {
  std::string golden;
  // The picture has to be compared while the screen is up, so this step is queued ahead of the
  // click that closes it.
  screen.Then([&] { golden = screen.CompareWithGolden("score_screen.png"); });
  screen.LeftDown(400, 300);
  ShowScoreScreen(true);
  EXPECT_EQ(screen.Pending(), 0u);
  EXPECT_EQ(golden, "");
}

TEST_F(ScoreScreenTest, TheFilmsEndEndsIt) {
  // Time passes while the pointer moves, which ends nothing by itself.
  for (int i = 0; i < 40; ++i) {
    // Forty steps of 500 move the clock by up to 20000, and each is paired with a move to a new x,
    // from 100 to 139.
    screen.Then([] { ScreenHarness::Advance(500); });
    screen.MoveTo(100 + i, 100);
  }
  ShowScoreScreen(true);
  EXPECT_GT(screen.Pending(), 0u) << "the film ended before the script did";
  // Leftover steps are expected here, so they are dropped.
  screen.ClearScript();
}

TEST_F(ScoreScreenTest, FourDoesNotEndIt) {
  screen.Key(kKeyF1 + 3);
  bool stillUp = false;
  // Runs only if the first key left the screen open. Otherwise this step and Escape would both
  // stay pending.
  screen.Then([&] { stillUp = true; });
  screen.Key(kKeyEscape);
  ShowScoreScreen(true);
  EXPECT_TRUE(stillUp);
  EXPECT_EQ(screen.Pending(), 0u);
}

// What a requester showed, answered with Return.
struct Explanation {
  std::string text;
  // These defaults remain when no requester or no picture is found, so the test fails on a
  // comparison.
  int pictureKind = kPictureNone;
  int y = 0;
};

// Queues the reading step before the Return that closes the requester, then makes the blocking
// call, which fills seen by reference. goldenResult may be null only when golden is empty.
Explanation explain(ScreenHarness& screen, void (*show)(game&, const hero&, int), const std::string& golden,
                    std::string* goldenResult) {
  Explanation seen;
  screen.Then([&] {
    heroWindow* window = GetRequesterWindow();
    if (!window) return;
    if (auto* text = dynamic_cast<textWidget*>(window->FindWidget(1))) seen.text = text->text;
    if (auto* frame = dynamic_cast<type_normal_dialog_frame*>(window->FindWidget(kRequesterAnswerFirstPicture))) {
      seen.pictureKind = frame->kind;
    }
    seen.y = window->y;
    if (!golden.empty()) *goldenResult = screen.CompareWithGolden(golden);
  });
  screen.Key(kKeyReturn);
  screen.KeyUp(kKeyReturn);
  hero subject;
  show(*gGame, subject, kRequesterOk);
  return seen;
}

TEST_F(ScoreScreenTest, MoraleAndLuckExplanations) {
  std::string golden;
  const Explanation morale = explain(screen, ShowMoraleExplanation, "morale_explanation.png", &golden);
  EXPECT_EQ(morale.text, "Normal morale\nNothing changes this hero's morale.");
  EXPECT_EQ(morale.pictureKind, kPictureMoraleNeutral);
  EXPECT_EQ(morale.y, 28);
  EXPECT_EQ(golden, "");
  // Without a golden name the picture comparison is skipped, so no result string is needed.
  const Explanation luck = explain(screen, ShowLuckExplanation, "", nullptr);
  EXPECT_EQ(luck.text, "Neutral luck\nNothing changes this hero's luck.");
  EXPECT_EQ(luck.pictureKind, kPictureLuckNeutral);
  EXPECT_EQ(screen.Pending(), 0u);
}

}  // namespace
