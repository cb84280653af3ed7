// What a player sees while a saved game travels: a saved rectangle of the
// screen (CSaveScreen), the progress picture (a looping video with the
// percentage over it, transferProgress) and the lobby's transfer dialog
// that holds it (CGameTransferDlg).
#pragma once

#include "game/resources/bitmap16.h"
#include "game/ui/dialog_box.h"

#include <memory>

// A rectangle of the back buffer kept to be put back.
class CSaveScreen : public Bitmap16Bit {
 public:
  CSaveScreen(int width, int height);
  void Capture(int x, int y);
  // Puts the rectangle back, and on the display with update.
  void Restore(bool update);
  bool IsCaptured() const { return captured_; }

 private:
  bool captured_ = false;
  int x_ = 0;
  int y_ = 0;
};

// The 160 x 160 progress picture: video 49 moved to the share done, with
// "Sending the game" or "Receiving the game" and the percentage over it.
class transferProgress {
 public:
  static constexpr int kSize = 160;
  static constexpr int kVideo = 49;

  transferProgress() = default;
  ~transferProgress();
  transferProgress(const transferProgress&) = delete;
  transferProgress& operator=(const transferProgress&) = delete;

  void Set(int x, int y, bool sending, bool drawText);
  void StartAnimation();
  void StopAnimation();
  void SaveBackground();
  void RestoreBackground();
  // The share done, 0-1 (anything else shows 0%).
  void Update(double fraction);
  // The caption and percentage Update draws for the share.
  std::string Caption(double fraction) const;

 private:
  int x_ = 0;
  int y_ = 0;
  bool running_ = false;
  bool sending_ = false;
  bool drawText_ = true;
  std::unique_ptr<CSaveScreen> background_;
};

// The lobby's transfer window: 160 x 160 in the middle of the screen with
// the progress picture inside.
class CGameTransferDlg : public CTextDialog {
 public:
  CGameTransferDlg(bool sending, const char* shown);
  Measure MeasureText(const char* shown, const char* fontName) override;
  transferProgress& Progress() { return progress_; }

 private:
  transferProgress progress_;
  bool sending_;
};
