// A won scenario played to the high-score list with the real program on an
// X server of the test's own, on the kit's "Short win" (the only map of
// the installation here): the hero steps into the undefended town, the
// victory text is confirmed, a key ends the score screen, a typed name
// goes into the list, which shows it until Enter brings back the main
// menu. The preferences folder's "hiscore.dat" holds the row, and the main
// menu's High scores shows the same list again.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/menus/high_scores.h"
#include "tests/startup/played_game.h"
#include "tests/support/test_support.h"
#include "zanthe/byte_io.h"

using namespace testing_support;

namespace {

// The hero stands in view column 9, row 8; the town's gate is up and to
// the right of it.
constexpr int kGateX = 10 * 32 + 16, kGateY = 8 + 7 * 32 + 16;
// The OK button of the message that the game starts with.
constexpr int kBonusOkX = 400, kBonusOkY = 383;
// The list's text, left of the animated row icons.
constexpr int kListWidth = 640, kListHeight = 600;

TEST(HighScoreProcess, AWonScenarioEntersTheTypedNameIntoTheListAndItsFile) {
  playedGame game("shortwin.qzm");
  if (!game.hasXServer()) GTEST_SKIP() << "no X server";
  ASSERT_TRUE(game.start(150));

  // The videos end, the main menu opens the game types, those the list of
  // the one scenario, whose begin button starts it.
  for (int i = 0; i < 120 && !game.ended() && !game.onTheMap(); ++i) {
    game.type({XK_n, XK_s, XK_b});
    settle(300);
    game.waitFor([&] { return game.onTheMap(); }, 1, 50);
  }
  ASSERT_TRUE(game.onTheMap()) << "the map of Short win came up";
  settle(1500);
  // The starting bonus's message closes with its OK button; then a click
  // on the gate shows the way there and a second walks it.
  game.click(kBonusOkX, kBonusOkY);
  settle(1000);
  game.click(kGateX, kGateY);
  settle(1000);
  game.click(kGateX, kGateY);
  // The town is taken: the victory text, confirmed with Return. Then the
  // score screen (black below its captions, where the map has its resource
  // bar), which a key ends.
  settle(3500);
  game.type({XK_Return});
  auto scoreScreen = [&] {
    const std::vector<uint32_t> captions = game.pixels(0, 450, 800, 140);
    return game.pixel(5, 595) == 0 &&
           std::any_of(captions.begin(), captions.end(), [](uint32_t p) { return (p & 0xFFFFFF) != 0; });
  };
  EXPECT_TRUE(waitFor(scoreScreen, 20)) << "the score screen came";
  game.type({XK_x});
  settle(2000);
  // The name dialog offers the colour's name: it is cleared and another
  // typed.
  settle(2000);
  game.type({XK_BackSpace, XK_BackSpace, XK_BackSpace, XK_BackSpace, XK_BackSpace, XK_BackSpace, XK_t, XK_e, XK_s, XK_s,
        XK_Return});
  // The list with the new row.
  settle(2500);
  const std::vector<uint32_t> listShown = game.pixels(0, 0, kListWidth, kListHeight);
  game.type({XK_Return});
  settle(2000);
  const std::vector<uint32_t> menu = game.pixels(0, 0, kListWidth, kListHeight);
  EXPECT_NE(menu, listShown) << "Enter left the list for the main menu";

  // The row is in the preferences folder's list.
  const std::vector<uint8_t> file = readBytes(game.home() + "/.zanthe/valdremoor/hiscore.dat");
  ASSERT_EQ(file.size(), kHighScoreFileSize);
  bool found = false;
  for (int row = 0; row < kHighScoreRows && !found; ++row) {
    ByteReader reader(std::span<const uint8_t>(file).subspan(kHighScoreFileSize / 2 + kHighScoreRowSize * row,
                                                             kHighScoreRowSize));
    highScoreRow entry;
    ASSERT_TRUE(entry.read(reader));
    found = entry.playerName == "tess" && entry.scenarioName == "Short win" && entry.days == 1;
  }
  EXPECT_TRUE(found) << "tess's row in the single-scenario list";

  // The main menu's High scores shows the same list, the row highlighted.
  game.type({XK_h});
  EXPECT_TRUE(waitFor([&] { return game.pixels(0, 0, kListWidth, kListHeight) == listShown; }, 10))
      << "the menu's list is the one shown after the game";
  game.type({XK_Escape});
  settle(1500);
  // Escape and OK in the main menu end the program.
  for (int i = 0; i < 20 && !game.ended(); ++i) {
    game.type({XK_Escape});
    settle(500);
    game.type({XK_Return});
    settle(500);
  }
  const ProcessResult& result = game.finish();
  EXPECT_FALSE(result.timedOut);
  EXPECT_EQ(result.exitCode, 0) << result.err;
}

}  // namespace
