// A lost game ends on the defeat screen: the kit's defeat film plays over
// the screen until a key stops it, before the menu comes back.
#include "game/resources/video.h"
#include "game/shell/key_symbols.h"
#include "game/startup/startup.h"
#include "tests/support/screen_harness.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

using testing_support::ScreenHarness;

TEST(DefeatScreen, ALostGameShowsTheDefeatFilmUntilAKey) {
  ScreenHarness screen;
  screen.FillBack(0);
  const uint64_t black = screen.ScreenChecksum(0, 0, 640, 480);
  // The film's frames come by the clock: each reading moves it on.
  ScreenHarness::SetTickStep(20);
  bool playing = false;
  uint64_t shown = black;
  for (int i = 0; i < 10; ++i) screen.MoveTo(700, 500);
  screen.Then([&] {
    playing = IsVideoPlaying();
    shown = screen.ScreenChecksum(0, 0, 640, 480);
  });
  screen.Key(kKeyReturn);
  PlayLoseGameVideo();
  ScreenHarness::SetTickStep(0);
  EXPECT_EQ(screen.Pending(), 0u) << "the key stopped the film";
  EXPECT_TRUE(playing) << "the defeat film was playing";
  EXPECT_NE(shown, black) << "and showing";
  EXPECT_FALSE(IsVideoPlaying());
}

}  // namespace
