// The credits: the credits text rising over the menu background, one step
// with each new frame of the menu video.
#include "game/menus/menu_drivers.h"

#include "game/resources/bitmap16.h"
#include "game/resources/font.h"
#include "game/resources/resource_manager.h"
#include "game/resources/text_tables.h"
#include "game/resources/video.h"
#include "game/shell/idle_pump.h"
#include "game/shell/input_manager.h"
#include "game/shell/key_symbols.h"
#include "game/shell/timing.h"
#include "game/ui/window_manager.h"

#include <memory>

namespace {

constexpr int kWindowX = 460, kWindowY = 10, kWindowWidth = 328, kWindowHeight = 580;
constexpr int kStep = 2;
constexpr int kClosingLineAfter = 145;
// F4 does not stop the credits.
constexpr int kKeptKey = kKeyF1 + 3;
// Without the menu video the text moves on at the video's pace.
constexpr uint32_t kStepWithoutVideoMs = 66;

bool endsCredits(const uiEvent& event) {
  return (event.type == kEventKeyDown && event.keySymbol() != kKeptKey) || event.type == kEventLeftDown ||
         event.type == kEventRightDown;
}

}  // namespace

void ShowCredits() {
  RedrawVideoFrame();
  DrawMenuBackground();
  // The whole screen: the credits draw only their own window, and nothing
  // of the menu may stay around it.
  if (gWindowManager) gWindowManager->UpdateScreenRect(0, 0, 800, 600);
  RunCredits();
  DrawMenuBackground();
  RedrawVideoFrame();
  if (gWindowManager) gWindowManager->UpdateScreenRect(0, 0, 800, 600);
}

void RunCredits() {
  Bitmap16Bit* back = BackBuffer();
  font* face = ResourceManager::GetFont("Credits.fnt");
  if (!back || !face || !gInputManager) {
    if (face) ResourceManager::Release(face);
    return;
  }
  const char* text = gCreditsText[0] ? gCreditsText[0] : "";
  const int height = std::max(1, face->LineCount(text, kWindowWidth) * face->GetLineHeight());
  auto credits = std::make_unique<Bitmap16Bit>(kWindowWidth, height);
  credits->FillRect(0, 0, kWindowWidth, height, Bitmap16Bit::kTransparentPixel);
  face->DrawText(text, *credits, 0, 0, kWindowWidth, height, 1, kAlignCentre);
  ResourceManager::Release(face);
  // Behind the window: what the menu shows there.
  Bitmap16Bit behind(kWindowWidth, kWindowHeight);
  back->DrawToBitmap(kWindowX, kWindowY, kWindowWidth, kWindowHeight, behind, 0, 0, false);

  int top = kWindowHeight;  // the text's top inside the window
  uint32_t lastStep = static_cast<uint32_t>(GetTickCount());
  for (;;) {
    YieldToSystem();
    PumpIdle();
    const uiEvent event = gInputManager->GetEvent();
    if (endsCredits(event)) break;
    bool step = UpdateVideo();
    if (step) ShowVideoFrame();
    const uint32_t now = static_cast<uint32_t>(GetTickCount());
    if (!IsVideoPlaying() && now - lastStep >= kStepWithoutVideoMs) step = true;
    if (!step) continue;
    lastStep = now;
    top -= kStep;
    if (top + height <= 0) break;
    behind.DrawToBitmap(0, 0, kWindowWidth, kWindowHeight, *back, kWindowX, kWindowY, false);
    const int from = std::max(0, -top);
    const int shown = std::min(height - from, kWindowHeight - std::max(0, top));
    if (shown > 0) credits->DrawToBitmap(0, from, kWindowWidth, shown, *back, kWindowX, kWindowY + std::max(0, top), true);
    // Once the text's end has risen well into the window, the closing line.
    const int scrolledOut = kWindowHeight - (top + height);
    if (scrolledOut > kClosingLineAfter && gCreditsText[1]) {
      if (font* small = ResourceManager::GetFont("smalfont.fnt")) {
        small->DrawText(gCreditsText[1], *back, kWindowX, kWindowY + kWindowHeight - kClosingLineAfter, kWindowWidth,
                        kClosingLineAfter, 1, kAlignCentre | kAlignMiddle);
        ResourceManager::Release(small);
      }
    }
    if (gWindowManager) gWindowManager->UpdateScreenRect(kWindowX, kWindowY, kWindowWidth, kWindowHeight);
  }
}
