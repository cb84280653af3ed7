// The quest log window.
#include "game/popups/quest_log_window.h"

#include "game/heroes/artifact_tables.h"
#include "game/resources/font.h"
#include "game/resources/text_tables.h"
#include "game/shell/format.h"
#include "game/shell/key_symbols.h"
#include "game/state/game.h"
#include "game/state/map_records.h"
#include "game/state/quest_texts.h"
#include "game/ui/border.h"
#include "game/ui/button.h"
#include "game/ui/mouse_manager.h"
#include "game/ui/slider.h"
#include "game/ui/text_widget.h"
#include "game/ui/window_manager.h"

#include <string>

namespace {

// Lists one player's accepted and unfinished quests and scrolls through them. ShowQuestLog builds
// the window, Fill collects the quests and resets the slider, and then the modal loop runs; a
// slider move sets firstShown and writes the lines again. The list in shown holds indices into the
// game's quests, not copies, so ShowLine looks up each quest whenever it writes a line.
constexpr int kWindowX = 205, kWindowY = 32, kWindowWidth = 389, kWindowHeight = 535;
constexpr int kLineX = 45, kLineY = 122, kLineWidth = 285, kLineHeight = 20;
// General text: "artifact: quest".
constexpr int kTextQuestLine = 465;

}  // namespace

TQuestLogWindow::TQuestLogWindow() : CAdvPopup(kWindowX, kWindowY, kWindowWidth, kWindowHeight, kWindowSaveUnder) {
  ownedWidgets.reserve(20);
  Own(new bitmapBorder(0, 0, kWindowWidth, kWindowHeight, 0, "QuestLog.pcx", kTintedPicture));
  for (int i = 0; i < kQuestLogLines; ++i) {
    Own(new textWidget(kLineX, kLineY + kLineHeight * i, kLineWidth, kLineHeight, "", "smalfont.fnt", 1,
                       kQuestLogFirstLine + i, kAlignCentre, 0));
  }
  Own(new slider(335, 112, 16, 343, kQuestLogSlider, 10, OnQuestLogSlider, 0, kQuestLogLines, false));
  Own(new button(324, 470, 32, 32, kQuestLogExit, "QLexit.def", 0, 1, kButtonCloses, kKeyReturn, kButtonStyle));
  AddOwnedWidgets();
}

TQuestLogWindow::~TQuestLogWindow() {
  DeleteOwnedWidgets();
}

int TQuestLogWindow::HandleMessage(uiEvent* event) {
  if (const int answer = CAdvPopup::HandleMessage(event)) return answer;
  if (event->type != kEventCommand || event->subtype != kCommandClicked || event->itemId != kQuestLogExit) {
    return kEventNotTaken;
  }
  if (gWindowManager) gWindowManager->modalResult = kQuestLogExit;
  event->subtype = kCommandClose;
  return kEventAct;
}

void TQuestLogWindow::Fill(int playerIndex) {
  shown.clear();
  firstShown = 0;
  if (gGame && playerIndex >= 0 && playerIndex < kPlayerCount) {
    const std::vector<questRecord>& quests = gGame->map.quests;
    for (size_t q = 0; q < quests.size(); ++q) {
      // acceptedBy has one bit for each player: for player 2 a value of 4 shifts down to 1 and
      // passes, while 3 shifts down to 0 and does not.
      if ((quests[q].acceptedBy >> playerIndex) & 1 && !quests[q].isDone) shown.push_back(static_cast<int32_t>(q));
    }
  }
  // With 20 quests this gives 5 positions, 0 to 4, and the last one shows quests 4 to 19 of the
  // list.
  SendCommand(kEventCommand, kCommandSliderReset, kQuestLogSlider, static_cast<int>(shown.size()) - 15);
  ShowLines();
}

void TQuestLogWindow::ShowLine(int line) {
  // The sum can wrap for a negative line, but the next test returns before it is used as an index.
  const size_t i = static_cast<size_t>(line) + static_cast<size_t>(firstShown);
  if (line < 0 || line >= kQuestLogLines || i >= shown.size() || !gGame) return;
  const size_t index = static_cast<size_t>(shown[i]);
  // The index dates from the last Fill, so it is checked against the quest list as it is now.
  if (index >= gGame->map.quests.size()) return;
  const questRecord& quest = gGame->map.quests[index];
  const char* artifact = ArtifactName(quest.artifact);
  const std::string text = FormatString(GeneralTextOrEmpty(kTextQuestLine).c_str(), artifact ? artifact : "",
                                        QuestGiverText(quest.giverText));
  // The cast gives null when the item is missing or is no text widget, and the line is then left
  // alone.
  if (auto* lineWidget = dynamic_cast<textWidget*>(FindWidget(kQuestLogFirstLine + line))) {
    lineWidget->SetText(text.c_str());
  }
}

void TQuestLogWindow::ShowLines() {
  for (int line = 0; line < kQuestLogLines; ++line) ShowLine(line);
}

void OnQuestLogSlider(int position, heroWindow* owner) {
  auto* window = dynamic_cast<TQuestLogWindow*>(owner);
  if (!window) return;
  window->firstShown = position;
  // The texts are set before the redraw, so the window is drawn with the new lines.
  window->ShowLines();
  window->Redraw(true);
}

void ShowQuestLog(int playerIndex) {
  if (gMouseManager) gMouseManager->SetPointer(0, 0);
  TQuestLogWindow window;
  // Fill sends to the slider and text widgets, so it needs the finished window, and it runs before
  // the modal loop so that the lines are there from the start.
  window.Fill(playerIndex);
  window.RunModal(false);
}
