// A lost game ends on the defeat screen: the kit's defeat film plays over
// the screen until a key stops it, before the menu comes back.
#include "game/resources/sound_manager.h"
#include "game/resources/video.h"
#include "game/shell/display.h"
#include "game/shell/key_symbols.h"
#include "game/startup/startup.h"
#include "tests/support/screen_harness.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>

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

// With a sound manager, as the program has, the music is served for a
// second and a half before the film is looked at, while the film's clock
// runs: the film still plays after that, frame after frame, and covers the
// whole screen.
TEST(DefeatScreen, TheDefeatFilmOutlastsTheMusicsStartAndFillsTheScreen) {
  ScreenHarness screen;
  soundManager sound;
  gSoundManager = &sound;
  screen.FillBack(0);
  const uint64_t blackCorner =
      screen.ScreenChecksum(gScreenLayer.screenWidth - 100, gScreenLayer.screenHeight - 100, 100, 100);
  ScreenHarness::SetTickStep(20);
  int looks = 0, playingLooks = 0;
  std::set<uint64_t> frames;
  uint64_t corner = blackCorner;
  for (int i = 0; i < 6; ++i) {
    for (int step = 0; step < 5; ++step) screen.MoveTo(700, 500);
    screen.Then([&] {
      ++looks;
      if (!IsVideoPlaying()) return;
      ++playingLooks;
      frames.insert(screen.ScreenChecksum());
      corner = screen.ScreenChecksum(gScreenLayer.screenWidth - 100, gScreenLayer.screenHeight - 100, 100, 100);
    });
  }
  screen.Key(kKeyReturn);
  PlayLoseGameVideo();
  ScreenHarness::SetTickStep(0);
  gSoundManager = nullptr;
  EXPECT_EQ(screen.Pending(), 0u) << "the film played until the key";
  EXPECT_EQ(looks, 6);
  EXPECT_EQ(playingLooks, 6) << "the film was still playing after the music's start";
  EXPECT_GE(frames.size(), 3u) << "its frames reached the screen one after another";
  EXPECT_NE(corner, blackCorner) << "the film reaches the screen's far corner";
  EXPECT_FALSE(IsVideoPlaying());
}

}  // namespace
