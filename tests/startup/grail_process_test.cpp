// The grail found as a new player would find it, with the real program on
// an X server of the test's own: the kit with only its grail map, begun
// through the menus. The first hero steps east onto the obelisk, whose
// message and puzzle map take Return each; "p" opens the puzzle map again;
// the hero steps west onto the grail's cell and the day ends there ("e");
// the next morning "d" digs, and the grail's two messages take Return. The
// games saved before and after hold the grail on the hero.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/heroes/hero_record.h"
#include "tests/startup/played_game.h"

using namespace testing_support;

namespace {

constexpr int kGrail = 2;
// The hero list's first portrait.
constexpr int kFirstPortraitX = 619 + 22, kFirstPortraitY = 214 + 14;


TEST(GrailProcess, AnObeliskShowsThePuzzleAndTheHeroDigsUpTheGrailNextMorning) {
  playedGame game("grail.qzm");
  if (!game.hasXServer()) GTEST_SKIP() << "no X server";
  writePlayerPreferences(game.home(), "Ada", true);
  ASSERT_TRUE(game.start(300));
  auto onTheMap = [&] { return game.onTheMap(); };
  // A strip of the map above and right of where the hero stands and walks,
  // which the puzzle window and a requester over the middle of the screen
  // cover.
  auto strip = [&] { return game.pixels(430, 300, 100, 10); };
  const std::string games = game.savedGames();

  game.toTheGameTypes();
  ASSERT_TRUE(game.beginTheOnlyScenario()) << "the grail's map begins";
  settle(1500);
  game.typeKey(XK_Return);  // the first day's message
  settle(1500);
  ASSERT_TRUE(game.saveGame("before"));
  ASSERT_TRUE(waitFor(onTheMap, 10));

  // Something covers the strip, stays, and takes Return.
  auto answerNext = [&](const std::vector<uint32_t>& map, int seconds) {
    const bool up = waitFor([&] {
      const std::vector<uint32_t> seen = strip();
      if (seen == map) return false;
      settle(700);
      return seen == strip();
    }, seconds);
    // The puzzle map dissolves before it takes keys (it drops those that
    // came earlier): time enough for that.
    settle(2500);
    if (up) game.typeKey(XK_Return);
    settle(1200);
    return up;
  };

  // Two steps east and a third onto the obelisk: its message, then the
  // puzzle map it uncovered a part of.
  game.type({XK_Right, XK_Right}, 900);
  settle(1000);
  const std::vector<uint32_t> beside = strip();
  game.typeKey(XK_Right);
  EXPECT_TRUE(answerNext(beside, 20)) << "the obelisk's message";
  EXPECT_TRUE(answerNext(beside, 20)) << "the puzzle map";
  ASSERT_TRUE(waitFor(onTheMap, 10)) << "back on the map";
  settle(1500);

  // "p" opens the puzzle map again; Return closes it.
  const std::vector<uint32_t> atObelisk = strip();
  game.typeKey(XK_p);
  EXPECT_TRUE(answerNext(atObelisk, 20)) << "the puzzle map from its key";
  const bool asItWas = waitFor([&] { return strip() == atObelisk; }, 10);
  ASSERT_TRUE(asItWas) << "the map as it was";

  // Six steps west: the hero stands on the grail's cell, its day spent
  // walking; the day ends there.
  game.type({XK_Left, XK_Left, XK_Left, XK_Left, XK_Left, XK_Left}, 900);
  settle(1500);
  game.typeKey(XK_e);
  settle(3000);
  ASSERT_TRUE(waitFor(onTheMap, 120)) << "the next morning";
  settle(2000);
  // The day begins with the town's hero selected: the first portrait of
  // the hero list selects the one on the grail.
  game.click(kFirstPortraitX, kFirstPortraitY);
  settle(1500);
  const std::vector<uint32_t> morning = strip();
  game.typeKey(XK_d);
  EXPECT_TRUE(answerNext(morning, 20)) << "the grail is found";
  EXPECT_TRUE(answerNext(morning, 20)) << "what the grail is";
  ASSERT_TRUE(waitFor(onTheMap, 10));
  ASSERT_TRUE(game.saveGame("after"));

  game.close();
  const ProcessResult& result = game.finish();
  EXPECT_FALSE(result.timedOut);
  EXPECT_EQ(result.exitCode, 0) << result.err;

  const std::vector<hero> before = savedHeroes(games + "before.gm1");
  const std::vector<hero> after = savedHeroes(games + "after.gm1");
  ASSERT_EQ(before.size(), size_t{hero::kIds});
  ASSERT_EQ(after.size(), size_t{hero::kIds});
  // The first colour's heroes: the one that walked, dug and found the
  // grail, three cells west of where it began the game.
  int finder = -1;
  for (int id = 0; id < hero::kIds; ++id) {
    if (before[id].owner != 0) continue;
    EXPECT_FALSE(before[id].HasArtifact(kGrail)) << id;
    if (after[id].HasArtifact(kGrail)) finder = id;
  }
  ASSERT_GE(finder, 0) << "the grail is dug up";
  EXPECT_EQ(after[finder].placement.x, before[finder].placement.x - 3) << "on the grail's cell";
  EXPECT_EQ(after[finder].placement.y, before[finder].placement.y);
  EXPECT_EQ(after[finder].movementLeft, 0) << "digging ends the day's walking";
}

}  // namespace
