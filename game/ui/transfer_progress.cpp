/*
 * Shows how far a transfer has come, as a video moved to the share done with a caption over it.
 * The dialog's MeasureText places the picture through transferProgress::Set, and the animation,
 * the saved background and Update all work from that position, so Set has to come before them.
 * SaveBackground belongs before the first Update, because RestoreBackground can only put back what
 * the back buffer held when it was captured.
 */
#include "game/ui/transfer_progress.h"

#include "game/resources/font.h"
#include "game/resources/resource_manager.h"
#include "game/resources/text_tables.h"
#include "game/resources/video.h"
#include "game/shell/display.h"
#include "game/shell/format.h"
#include "game/ui/hero_window.h"
#include "game/ui/window_manager.h"

namespace {

constexpr const char* kProgressFont = "medfont.fnt";
constexpr int kTextSending = 99;
constexpr int kTextReceiving = 100;
// The picture's place inside the dialog.
constexpr int kDialogInset = 15;

}  // namespace

CSaveScreen::CSaveScreen(int width, int height) : Bitmap16Bit(width, height) {}

void CSaveScreen::Capture(int x, int y) {
  Bitmap16Bit* back = gWindowManager ? gWindowManager->GetBackBuffer() : nullptr;
  if (!back) return;
  // Set only once there is a back buffer to copy, so that Restore never draws a rectangle that was
  // not filled. The position is kept with the pixels, and a later transferProgress::Set does not
  // move them.
  captured_ = true;
  x_ = x;
  y_ = y;
  CopyFromBitmap(*back, x, y);
}

void CSaveScreen::Restore(bool update) {
  Bitmap16Bit* back = gWindowManager ? gWindowManager->GetBackBuffer() : nullptr;
  if (!captured_ || !back) return;
  DrawToBitmap(0, 0, GetWidth(), GetHeight(), *back, x_, y_, false);
  if (update) gWindowManager->UpdateScreenRect(x_, y_, GetWidth(), GetHeight());
}

transferProgress::~transferProgress() { StopAnimation(); }

void transferProgress::Set(int x, int y, bool sending, bool drawText) {
  x_ = x;
  y_ = y;
  sending_ = sending;
  drawText_ = drawText;
}

void transferProgress::StartAnimation() {
  StartVideo(kVideo, x_, y_, kSize, kSize, true, false);
  running_ = true;
}

// Without the running_ test, destroying an object that was never started would stop a video it
// does not own.
void transferProgress::StopAnimation() {
  if (!running_) return;
  StopVideo();
  running_ = false;
}

void transferProgress::SaveBackground() {
  // The buffer is made once; later calls capture into it again.
  if (!background_) background_ = std::make_unique<CSaveScreen>(kSize, kSize);
  background_->Capture(x_, y_);
}

void transferProgress::RestoreBackground() {
  if (background_) background_->Restore(true);
}

std::string transferProgress::Caption(double fraction) const {
  if (fraction < 0 || fraction > 1) fraction = 0;
  const std::string caption = GeneralTextOrEmpty(sending_ ? kTextSending : kTextReceiving);
  // The percentage stands on its own line, rounded to a whole number: 0.756 gives 76%, and 0.996
  // already gives 100%.
  return caption + FormatString("\n%0.0f%%", fraction * 100);
}

void transferProgress::Update(double fraction) {
  if (fraction < 0 || fraction > 1) fraction = 0;
  if (running_) {
    // The frame has to be shown before the caption is drawn, or it would cover the text. The
    // display is updated last, with both in place.
    SeekVideoPercent(fraction * 100);
    UpdateVideo();
    ShowVideoFrame();
  }
  Bitmap16Bit* back = gWindowManager ? gWindowManager->GetBackBuffer() : nullptr;
  if (drawText_ && back) {
    // Held just for this drawing, so the object keeps no font between updates.
    font* shown = ResourceManager::GetFont(kProgressFont);
    if (shown) {
      shown->DrawText(Caption(fraction).c_str(), *back, x_, y_, kSize, kSize, 1, kAlignCentre | kAlignMiddle);
      ResourceManager::Release(shown);
    }
  }
  if (gWindowManager) gWindowManager->UpdateScreenRect(x_, y_, kSize, kSize);
}

CGameTransferDlg::CGameTransferDlg(bool sending, const char* shown) : CTextDialog(kWindowFlags), sending_(sending) {
  SetText(shown ? shown : "", kProgressFont);
}

// The size is fixed, so the text is not looked at. Measuring also places the progress picture: on
// an 800 x 600 screen the area starts at 320, 220 and the picture at 335, 235.
CTextDialog::Measure CGameTransferDlg::MeasureText(const char*, const char*) {
  Measure area;
  area.width = transferProgress::kSize;
  area.height = transferProgress::kSize;
  area.x = (gScreenLayer.screenWidth - area.width) / 2;
  area.y = (gScreenLayer.screenHeight - area.height) / 2;
  progress_.Set(area.x + kDialogInset, area.y + kDialogInset, sending_, true);
  return area;
}
