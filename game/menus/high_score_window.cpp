// The name dialog and the high-score list window.
#include "game/menus/high_score_window.h"

#include "game/resources/bitmap16.h"
#include "game/resources/font.h"
#include "game/resources/resource_manager.h"
#include "game/resources/text_tables.h"
#include "game/shell/display.h"
#include "game/shell/idle_pump.h"
#include "game/shell/key_symbols.h"
#include "game/shell/timing.h"
#include "game/state/object_pictures.h"
#include "game/ui/border.h"
#include "game/ui/button.h"
#include "game/ui/dialog_box.h"
#include "game/ui/hero_window.h"
#include "game/ui/icon_widget.h"
#include "game/ui/requester.h"
#include "game/ui/text_widget.h"
#include "game/ui/window_manager.h"

#include <string>

namespace {

// The name dialog.
constexpr int kDialogWidth = 232, kDialogHeight = 212;
// The picture's id is only given at construction; the status id is also what StatusBarWidget looks
// up, so both uses must keep the same number.
constexpr int kDialogPicture = 500, kDialogStatus = 504;
constexpr int kTextAskName = 97;

// The list window.
constexpr int kBackgroundCampaigns = 1, kBackgroundSingle = 2;
// Rows are 50 pixels apart but the icons are 64 high, so neighbouring icons' boxes overlap by 14.
// Row 2's icon starts at 26 + 2 * 50 = 126 and its text box at 53 + 100 = 153.
constexpr int kIconX = 649, kIconTop = 26, kRowStep = 50, kIconSize = 64;
constexpr int kRowTextTop = 53, kHeadingY = 11, kBoxHeight = 26;
constexpr int kNormalColour = 1, kHighlightColour = 8;
constexpr const char* kTableFont = "medfont.fnt";
constexpr int kTextRank = 434, kTextName = 435, kTextScenario = 436, kTextDays = 437, kTextScore = 76;
constexpr int kTextCampaign = 673, kTextResetQuestion = 667;

// A text column's left edge and width in pixels; drawCell centres the text between them.
struct Column {
  int x;
  int width;
};
constexpr Column kRankColumn{88, 58}, kNameColumn{163, 122}, kScenarioColumn{303, 210};
// The campaign list has no days, so its score column takes the room of both single-scenario
// columns: 531 + 122 and 601 + 52 both end at 653.
constexpr Column kCampaignScoreColumn{531, 122}, kDaysColumn{531, 52}, kSingleScoreColumn{601, 52};

// Maps a table to the id of its row 0 icon; the other rows follow by adding the row number. The
// single icons start at 1004 and the campaign icons at 1015, so a table has room for 11 rows
// before the ids collide.
int firstIcon(int table) { return table == kHighScoreSingle ? kHighScoreFirstSingleIcon : kHighScoreFirstCampaignIcon; }

void drawCell(font& shown, Bitmap16Bit& back, const Column& column, int y, const std::string& text, int colour) {
  shown.DrawText(text.c_str(), back, column.x, y, column.width, kBoxHeight, colour, kAlignCentre | kAlignMiddle);
}

}  // namespace

// --- The name dialog ---

CHighScoreEdit::CHighScoreEdit(int x, int y, int width, int height, int itemId, const char* text)
    : textEntryWidget(x, y, width, height, kHighScoreNameLength + 1, text, "smalfont.fnt", kNormalColour, 0, nullptr,
                      0, itemId, 0, 0, 0, 0) {}

// An inactive field passes every key on. Tab is taken here even when the focus cannot move, so it
// never reaches the text entry; all other events go to the base class.
int CHighScoreEdit::HandleKey(uiEvent* event) {
  if (!IsActive()) return kEventNotTaken;
  if (event->type == kEventKeyDown && event->keySymbol() == kKeyTab) {
    const bool backwards = (event->flags & kModifierShift) != 0;
    widget* neighbour = backwards ? next : prev;
    // The focus moves by item id through the owning window, and only to a neighbour that takes the
    // mouse, which passes over plain decoration.
    if (owner && neighbour && neighbour->IsMouseSensitive()) owner->SetFocus(neighbour->itemId);
    return kEventTaken;
  }
  return textEntryWidget::HandleKey(event);
}

CHSInputDlg::CHSInputDlg(const std::string& offered)
    : CHeroWindowEx((gScreenLayer.screenWidth - kDialogWidth) / 2, (gScreenLayer.screenHeight - kDialogHeight) / 2,
                    kDialogWidth, kDialogHeight, kWindowFlags) {
  Own(new bitmapBorder(0, 0, kDialogWidth, kDialogHeight, kDialogPicture, "HighName.pcx", 0));
  // The offered name is cut to the length the list can store before it fills the field.
  field = Own(new CHighScoreEdit(18, 105, 199, 23, kHighScoreNameField, offered.substr(0, kHighScoreNameLength).c_str()));
  Own(new textWidget(13, 13, 205, 100, GeneralTextOrEmpty(kTextAskName).c_str(), "smalfont.fnt", kNormalColour, -1,
                     kAlignCentre, 0));
  // The button does not close the dialog by itself, because HandleMessage must first see whether
  // the field holds a name. Enter is its hot key and so goes through the same test.
  Own(new button(84, 143, 64, 32, kHighScoreNameOk, "mubchck.def", 0, 1, kButtonNoClose, kKeyReturn, 2));
  Own(new textWidget(8, 186, 216, 18, "", "smalfont.fnt", kNormalColour, kDialogStatus, kAlignCentre, 0));
  AddOwnedWidgets();
  // The focus is set by item id, so this follows AddOwnedWidgets. The field is then made active as
  // well, since its HandleKey refuses keys until it is.
  SetFocus(kHighScoreNameField);
  field->SetActive(true);
}

CHSInputDlg::~CHSInputDlg() { DeleteOwnedWidgets(); }

widget* CHSInputDlg::StatusBarWidget() { return FindWidget(kDialogStatus); }

std::string CHSInputDlg::Name() const { return field ? field->GetText() : ""; }

// The default handler goes first and any nonzero answer from it ends the matter; what is left here
// is the click on OK.
int CHSInputDlg::HandleMessage(uiEvent* event) {
  PumpIdle();
  if (const int answer = DefaultHandler(event)) return answer;
  if (!IsCommand(*event, kCommandClicked) || event->itemId != kHighScoreNameOk) return kEventNotTaken;
  // An empty name is no name: the dialog stays.
  if (Name().empty()) return kEventTaken;
  // The event carries the button's own id, 503; it is replaced by the requester's OK answer before
  // the dialog is closed with that item.
  event->itemId = kRequesterAnswerOk;
  return CloseDialogWithItem(this, event);
}

// Runs the dialog and reads the field while the dialog object still exists. Without a window
// manager nothing can be asked, and the offered name comes back uncut.
std::string AskHighScoreName(const std::string& offered) {
  if (!gWindowManager) return offered;
  CHSInputDlg dialog(offered);
  dialog.RunModal(false);
  return dialog.Name();
}

// --- The list window ---

THighScoreWindow::THighScoreWindow() : heroWindow(0, 0, gScreenLayer.screenWidth, gScreenLayer.screenHeight, 0) {
  // Both backgrounds fill the window; DrawTable makes one visible and hides the other.
  Own(new bitmapBorder(0, 0, width, height, kBackgroundCampaigns, "hiscore2.pcx", 0));
  Own(new bitmapBorder(0, 0, width, height, kBackgroundSingle, "hiscore.pcx", 0));
  Own(new button(726, 346, 41, 199, kHighScoreLeave, "HiScExt.def", 0, 1, kButtonCloses, kKeyReturn, 2));
  // Enter is given in the constructor call and Escape is added here. The button is found as the
  // last owned widget, so nothing may be added between the two lines.
  if (auto* leave = dynamic_cast<button*>(ownedWidgets.back())) leave->AddHotKey(kKeyEscape);
  Own(new button(726, 114, 41, 199, kHighScoreReset, "HiScRes.def", 0, 1, kButtonNoClose, 0, 2));
  Own(new button(31, 114, 41, 199, kHighScoreShowCampaigns, "HiScCam.def", 0, 1, kButtonNoClose, 'c', 2));
  Own(new button(31, 346, 41, 199, kHighScoreShowSingle, "HiScSta.def", 0, 1, kButtonNoClose, 's', 2));
  // Each row gets two icons at the same place, one for each table, and ShowTable leaves only one
  // of them visible. They start without a sprite; setRowSprite supplies it below.
  for (int table : {kHighScoreSingle, kHighScoreCampaigns}) {
    for (int row = 0; row < kHighScoreRows; ++row) {
      Own(new iconWidget(kIconX, kIconTop + kRowStep * row, kIconSize, kIconSize, firstIcon(table) + row, nullptr, 0,
                         0, false, 0, kIconStyleSprite));
    }
  }
  AddOwnedWidgets();
  for (int table = 0; table < kHighScoreTables; ++table) {
    for (int row = 0; row < kHighScoreRows; ++row) setRowSprite(table, row);
  }
  // Counting from now gives the first frame its full 200 ms.
  lastStep = static_cast<uint32_t>(GetTickCount());
  // EnterScore notes the table it wrote to, so the window opens on the list with the newest
  // result.
  ShowTable(gHighScoreManager ? gHighScoreManager->shownTable : kHighScoreSingle);
}

THighScoreWindow::~THighScoreWindow() { DeleteOwnedWidgets(); }

// Finds a row's icon by id: row 3 is 1007 in the single table and 1018 in the campaign table. Null
// when no icon widget has that id, which callers must check.
iconWidget* THighScoreWindow::RowIcon(int table, int row) const {
  // The owned widgets, which outlive the window's being open.
  const int id = firstIcon(table) + row;
  for (widget* each : ownedWidgets) {
    if (each && each->itemId == id) return dynamic_cast<iconWidget*>(each);
  }
  return nullptr;
}

// Gives the icon the creature that the row's score earns. It must be called again whenever a score
// changes, since the icon does not follow the table. Without a manager the score counts as 0.
void THighScoreWindow::setRowSprite(int table, int row) {
  iconWidget* icon = RowIcon(table, row);
  if (!icon) return;
  const int score = gHighScoreManager ? gHighScoreManager->tables[table][row].score : 0;
  icon->SetSprite(CreatureMapSpriteName(ScoreTitleIndex(score, table)));
  icon->SetGroup(0);
}

void THighScoreWindow::ShowTable(int table) {
  // Anything but the campaign table counts as the single one, so shownTable stays a valid index
  // into the tables.
  shownTable = static_cast<uint8_t>(table == kHighScoreCampaigns ? kHighScoreCampaigns : kHighScoreSingle);
  for (int each = 0; each < kHighScoreTables; ++each) {
    for (int row = 0; row < kHighScoreRows; ++row) {
      if (iconWidget* icon = RowIcon(each, row)) icon->SetVisible(each == shownTable);
    }
  }
  // The constructor calls this before the window is open; then only the visibility is set and Run
  // does the first drawing.
  if (IsOpen()) {
    DrawTable();
    UpdateScreen();
  }
}

// Restores and saves the tables, then renews the sprites of both, as the hidden table's titles
// change too. Nothing is drawn here: the caller does that.
void THighScoreWindow::ResetBoth() {
  if (!gHighScoreManager) return;
  gHighScoreManager->ResetTables();
  SaveHighScores();
  for (int table = 0; table < kHighScoreTables; ++table) {
    for (int row = 0; row < kHighScoreRows; ++row) setRowSprite(table, row);
  }
}

bool THighScoreWindow::StepIcons() {
  const uint32_t now = static_cast<uint32_t>(GetTickCount());
  // The unsigned difference stays right when the tick count wraps: from 4294967196 to 50 it gives
  // 150, so no step yet. After a long pause the icons still move by one frame only, as lastStep
  // becomes the current time.
  if (now - lastStep < kHighScoreIconStep) return false;
  lastStep = now;
  for (int row = 0; row < kHighScoreRows; ++row) {
    if (iconWidget* icon = RowIcon(shownTable, row)) icon->SetFrame(icon->frame + 1);
  }
  return true;
}

// Works in a fixed order: highlights and visibility first, then Redraw for the widgets, then the
// text on top. A later Redraw alone would lose the text, so every change to the window comes
// through here, followed by UpdateScreen.
void THighScoreWindow::DrawTable() {
  const bool campaigns = shownTable == kHighScoreCampaigns;
  if (widget* shown = FindWidget(campaigns ? kHighScoreShowCampaigns : kHighScoreShowSingle)) {
    shown->flags |= kWidgetHighlighted;
  }
  if (widget* other = FindWidget(campaigns ? kHighScoreShowSingle : kHighScoreShowCampaigns)) {
    other->flags &= ~kWidgetHighlighted;
  }
  if (widget* picture = FindWidget(kBackgroundCampaigns)) picture->SetVisible(campaigns);
  if (widget* picture = FindWidget(kBackgroundSingle)) picture->SetVisible(!campaigns);
  Redraw(false);

  Bitmap16Bit* back = BackBuffer();
  font* shown = ResourceManager::GetFont(kTableFont);
  if (!back || !shown) return;
  drawCell(*shown, *back, kRankColumn, kHeadingY, GeneralTextOrEmpty(kTextRank), kNormalColour);
  drawCell(*shown, *back, kNameColumn, kHeadingY, GeneralTextOrEmpty(kTextName), kNormalColour);
  drawCell(*shown, *back, kScenarioColumn, kHeadingY, GeneralTextOrEmpty(campaigns ? kTextCampaign : kTextScenario),
           kNormalColour);
  if (campaigns) {
    drawCell(*shown, *back, kCampaignScoreColumn, kHeadingY, GeneralTextOrEmpty(kTextScore), kNormalColour);
  } else {
    drawCell(*shown, *back, kDaysColumn, kHeadingY, GeneralTextOrEmpty(kTextDays), kNormalColour);
    drawCell(*shown, *back, kSingleScoreColumn, kHeadingY, GeneralTextOrEmpty(kTextScore), kNormalColour);
  }
  for (int row = 0; row < kHighScoreRows; ++row) {
    const highScoreRow entry = gHighScoreManager ? gHighScoreManager->tables[shownTable][row] : highScoreRow{};
    // The row of the last entered result is shown in the highlight colour; -1 matches no row.
    const int marked = gHighScoreManager ? gHighScoreManager->lastRow[shownTable] : -1;
    const int colour = marked == row ? kHighlightColour : kNormalColour;
    const int y = kRowTextTop + kRowStep * row;
    drawCell(*shown, *back, kRankColumn, y, std::to_string(row + 1), colour);
    drawCell(*shown, *back, kNameColumn, y, entry.playerName, colour);
    drawCell(*shown, *back, kScenarioColumn, y, entry.scenarioName, colour);
    if (campaigns) {
      drawCell(*shown, *back, kCampaignScoreColumn, y, std::to_string(entry.score), colour);
    } else {
      drawCell(*shown, *back, kDaysColumn, y, std::to_string(entry.days), colour);
      drawCell(*shown, *back, kSingleScoreColumn, y, std::to_string(entry.score), colour);
    }
  }
  ResourceManager::Release(shown);
}

// Handles the three buttons that stay in the window. The leave button falls through to the end,
// where the event is reported as not taken and its own closing style applies.
int THighScoreWindow::HandleMessage(uiEvent* event) {
  PumpIdle();
  if (IsCommand(*event, kCommandClicked)) {
    switch (event->itemId) {
      case kHighScoreShowCampaigns: ShowTable(kHighScoreCampaigns); return kEventTaken;
      case kHighScoreShowSingle: ShowTable(kHighScoreSingle); return kEventTaken;
      case kHighScoreReset:
        ShowRequester(GeneralTextOrEmpty(kTextResetQuestion).c_str(), kRequesterOkCancelPair);
        if (gWindowManager && gWindowManager->modalResult == kRequesterAnswerPairOk) ResetBoth();
        // Drawn after either answer, since the requester lay over the list.
        DrawTable();
        UpdateScreen();
        return kEventTaken;
      default: break;
    }
  }
  // The animation has no timer of its own: it advances when a message arrives, and the whole table
  // is redrawn because the text lies over the icons.
  if (StepIcons()) {
    DrawTable();
    UpdateScreen();
  }
  return kEventNotTaken;
}

// Returns -1 without a window manager, otherwise the modal result. The first callback receives the
// events, the second draws the window when it is up.
int THighScoreWindow::Run() {
  if (!gWindowManager) return -1;
  // The text lies over the widgets: the window is drawn whole once it is up.
  gWindowManager->RunModalEx(
      this, [this](uiEvent* event) { return HandleMessage(event); },
      [this](uiEvent*) {
        DrawTable();
        UpdateScreen();
      },
      false);
  return gWindowManager->modalResult;
}

void ShowHighScores() {
  // EnterScore raises this flag; it is lowered before the window runs, so a result entered later
  // can raise it again.
  gHighScoresDue = false;
  THighScoreWindow window;
  window.Run();
}
