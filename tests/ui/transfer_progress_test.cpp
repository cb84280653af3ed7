// A saved game's transfer as the player sees it, on the kit's screen: the
// progress picture in the map's corner at (622, 403) and the screen put
// back after it, the lobby's transfer dialog, and the captions with their
// percentage (a share outside 0-1 shows 0%).
#include "game/ui/transfer_progress.h"

#include "game/resources/video.h"
#include "game/ui/window_manager.h"
#include "tests/support/screen_harness.h"

#include <gtest/gtest.h>

using testing_support::ScreenHarness;

namespace {

TEST(TransferProgress, TheCaptionsShowTheShareAndNothingOutsideIt) {
  ScreenHarness screen;
  transferProgress progress;
  progress.Set(0, 0, false, true);
  EXPECT_EQ(progress.Caption(1.5), "Receiving the game\n0%");
  EXPECT_EQ(progress.Caption(-0.1), "Receiving the game\n0%");
  EXPECT_EQ(progress.Caption(1.0), "Receiving the game\n100%");
  progress.Set(0, 0, true, true);
  EXPECT_EQ(progress.Caption(0.5), "Sending the game\n50%");
}

TEST(TransferProgress, TheCornerPictureAndTheMapPutBackAfterIt) {
  ScreenHarness screen;
  screen.FillBack(0x2945);
  const uint64_t before = screen.Checksum(0, 0, 800, 600);
  {
    transferProgress progress;
    progress.Set(622, 403, true, true);
    progress.SaveBackground();
    progress.StartAnimation();
    progress.Update(0.5);
    EXPECT_EQ(screen.CompareWithGolden("transfer_progress.png", 600, 380, 200, 220), "");
    progress.StopAnimation();
    progress.RestoreBackground();
  }
  EXPECT_EQ(screen.Checksum(0, 0, 800, 600), before) << "the map as it was";
}

TEST(TransferProgress, TheLobbysTransferDialog) {
  ScreenHarness screen;
  screen.FillBack(0);
  CGameTransferDlg dialog(false, "");
  gWindowManager->AddWindow(&dialog, -1, true);
  dialog.Progress().Update(0.25);
  EXPECT_EQ(screen.CompareWithGolden("transfer_dialog.png"), "");
  gWindowManager->RemoveWindow(&dialog);
}

}  // namespace
