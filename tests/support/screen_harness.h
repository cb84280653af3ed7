// The screen-test harness: valdremoor's window system on SDL's dummy video
// driver with the generated data kit, a fake clock and scripted input.
//
//   ScreenHarness screen;                 // display, archives, managers
//   screen.Click(410, 300);               // queued for the next loop
//   gWindowManager->RunModal(&dialog, handler);
//   EXPECT_EQ(gWindowManager->modalResult, 7);
//   EXPECT_EQ(screen.CompareWithGolden("dialog.png"), "");
//
// Scripted events reach the input ring one at a time, whenever an event loop
// takes an event and the ring is empty, so they survive the flush at the
// start of a modal loop. The mouse manager's position follows the last
// scripted pointer event. Time stands still except where the program waits
// (DelayMilliseconds), or when a test advances it.
#pragma once

#include "game/shell/ui_event.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

class Bitmap16Bit;

namespace testing_support {

class ScreenHarness {
 public:
  // Opens the display on the dummy driver, the kit's archives and fonts,
  // the text tables, and opens the input, mouse and window managers.
  ScreenHarness();
  ~ScreenHarness();
  ScreenHarness(const ScreenHarness&) = delete;
  ScreenHarness& operator=(const ScreenHarness&) = delete;

  // The fake clock.
  static uint32_t Now();
  static void Advance(uint32_t ms);
  // Every reading of the clock moves it on by ms (0 by default), so that
  // work between two readings seems to take time (a slow fade step).
  static void SetTickStep(uint32_t ms);

  // Scripted input, queued in order.
  void Queue(const uiEvent& event);
  void Key(int keySymbol, int character = 0);  // key down
  void KeyUp(int keySymbol, int character = 0);
  void MoveTo(int x, int y);
  void LeftDown(int x, int y);
  void LeftUp(int x, int y);
  void RightDown(int x, int y);
  void RightUp(int x, int y);
  void Click(int x, int y);  // left down, left up
  // Runs fn from inside the loop once every event queued before it was taken.
  void Then(std::function<void()> fn);
  size_t Pending() const { return script_.size(); }
  // Drops what is still queued.
  void ClearScript();
  // The pointer's place read from SDL's own pointer state (a test that
  // moves it there) instead of the last scripted move; false puts the
  // scripted place back.
  static void FollowSystemPointer(bool on);

  // The back buffer and the screen surface.
  Bitmap16Bit& Back();
  uint16_t BackPixel(int x, int y);
  uint16_t ScreenPixel(int x, int y);
  void FillBack(uint16_t colour);
  // Checksum (FNV-1a) of a back-buffer rectangle; the whole screen by default.
  uint64_t Checksum(int x = 0, int y = 0, int width = -1, int height = -1);
  uint64_t ScreenChecksum(int x = 0, int y = 0, int width = -1, int height = -1);
  // Compares a back-buffer rectangle with the PNG tests/<folder>/fixtures/
  // name (writes it with VM_UPDATE_GOLDENS=1). A pixel differs when a
  // channel differs by more than 8 of 255; "" when at most the tolerated
  // fraction of pixels differ, else what went wrong.
  std::string CompareWithGolden(const std::string& name, int x = 0, int y = 0, int width = -1, int height = -1,
                                double tolerance = 0.001);

  // Used by the input source.
  bool NextScripted(uiEvent& event);

 private:
  struct Step {
    uiEvent event;
    std::function<void()> action;
  };
  std::deque<Step> script_;
};

// The same comparison for colours read elsewhere (a real program's window):
// width x height colours 0xRRGGBB, row by row.
std::string CompareColoursWithGolden(const std::vector<uint32_t>& colours, int width, int height,
                                     const std::string& name, double tolerance = 0.001);

}  // namespace testing_support
