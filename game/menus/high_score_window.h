// The high-score screens: the name dialog that a new result opens, and the
// list window that shows either table, switches between them, resets both
// and animates each row's title creature.
#pragma once

#include "game/menus/high_scores.h"
#include "game/ui/hero_window.h"
#include "game/ui/text_entry_widget.h"

#include <cstdint>
#include <string>

class iconWidget;

// Item ids of the list window.
enum : int {
  kHighScoreShowCampaigns = 1001,
  kHighScoreShowSingle = 1002,
  kHighScoreReset = 1003,
  kHighScoreFirstSingleIcon = 1004,
  kHighScoreFirstCampaignIcon = 1015,
  kHighScoreLeave = 30722,
};
// Item ids of the name dialog.
enum : int { kHighScoreNameField = 501, kHighScoreNameOk = 503 };
// The icons step at most this often.
inline constexpr uint32_t kHighScoreIconStep = 200;

// The name field: it takes keys only while active; Tab and Shift-Tab move
// the focus to the widget after or before it, when that one takes the mouse.
class CHighScoreEdit : public textEntryWidget {
 public:
  CHighScoreEdit(int x, int y, int width, int height, int itemId, const char* text);
  int HandleKey(uiEvent* event) override;
};

// The name dialog: 232 x 212, centred; OK (or Enter) closes it only while
// the field holds a name.
class CHSInputDlg : public CHeroWindowEx {
 public:
  explicit CHSInputDlg(const std::string& offered);
  ~CHSInputDlg() override;
  int HandleMessage(uiEvent* event) override;
  widget* StatusBarWidget() override;
  std::string Name() const;

  CHighScoreEdit* field = nullptr;
};

class THighScoreWindow : public heroWindow {
 public:
  THighScoreWindow();
  ~THighScoreWindow() override;

  int HandleMessage(uiEvent* event) override;
  // Runs the window modally until it is left; the window manager's result.
  int Run();
  // Shows the table (kHighScoreCampaigns or kHighScoreSingle) and its icons.
  void ShowTable(int table);
  // Both tables back to their defaults, saved, every icon on its new
  // title's first frame; after the player confirmed.
  void ResetBoth();
  // Moves the shown icons on by a frame when 200 ms have passed since the
  // last step; true when they moved.
  bool StepIcons();
  // The buttons' highlight, the background, the widgets, the headings and
  // the rows, into the back buffer.
  void DrawTable();
  iconWidget* RowIcon(int table, int row) const;

  uint8_t shownTable = kHighScoreSingle;
  uint32_t lastStep = 0;

 private:
  void setRowSprite(int table, int row);
};

// The list window, run modally; the list is no longer due.
void ShowHighScores();
