// The quest log: the open seer-hut quests of one player, sixteen lines at
// a time with a slider, each naming the artifact asked for and the quest's
// text. View only; it lists what was open when it opened.
#pragma once

#include "game/popups/adv_popup.h"

#include <cstdint>
#include <vector>

// Items of the window.
inline constexpr int kQuestLogFirstLine = 1;  // lines 1-16
inline constexpr int kQuestLogLines = 16;
inline constexpr int kQuestLogSlider = 17;
inline constexpr int kQuestLogExit = 30722;

class TQuestLogWindow : public CAdvPopup {
 public:
  TQuestLogWindow();
  ~TQuestLogWindow() override;

  // The pop-up's handling, then the exit button (or Enter) closes it.
  int HandleMessage(uiEvent* event) override;
  // The quests the player took on and has not done, in the game's order;
  // the slider gets a position for each line beyond the first sixteen.
  void Fill(int playerIndex);
  // The line (0-15) shows the quest firstShown + line; past the list's end
  // it keeps its text.
  void ShowLine(int line);
  void ShowLines();

  std::vector<int32_t> shown;
  int32_t firstShown = 0;
};

// The slider's change function: the first quest shown of its owner, the
// log, follows it.
void OnQuestLogSlider(int position, heroWindow* owner);
// Builds, fills, runs and deletes the log of the player.
void ShowQuestLog(int playerIndex);
