// The scenario selection window's frame: its controls, the two panels, the
// commands and the event handling.
#include "game/menus/selection_window.h"

#include "game/menus/lobby_chat.h"
#include "game/menus/save_mode.h"

#include "game/net/chat_log.h"
#include "game/net/net_globals.h"
#include "game/net/net_messenger.h"
#include "game/net/net_session.h"
#include "game/resources/bitmap16.h"
#include "game/resources/font.h"
#include "game/resources/general_text_ids.h"
#include "game/resources/text_tables.h"
#include "game/shell/idle_pump.h"
#include "game/shell/key_symbols.h"
#include "game/shell/random.h"
#include "game/shell/timing.h"
#include "game/state/game.h"
#include "game/ui/border.h"
#include "game/ui/button.h"
#include "game/ui/icon_widget.h"
#include "game/ui/requester.h"
#include "game/ui/slider.h"
#include "game/ui/text_widget.h"
#include "game/ui/wait_pointer.h"
#include "game/ui/window_manager.h"

#include <cstdio>
#include <string>

// Builds the window's controls, switches between the scenario list and the set-up panel, and turns
// events into commands. The constructor settles the mode, makes the widgets and starts the list;
// after that the panels are opened and closed by changing widget flags. DoModal hands the events
// to HandleMessage, which serves the network, the keys and the pointer in turn, passes clicks to
// OnCommand and leaves through CloseForNetwork. gSelectionState outlives the window and carries
// the last choices to the next one. In save mode the running game's set-up is parked in
// gScratchGame from the constructor to the destructor.
SelectionWindowState gSelectionState;

namespace {

// The name field's strip starts at y = 520. Sixteen rows of 25 pixels from y = 122 end at 522,
// while the usual 18 would run to 572, across the field.
constexpr int kSaveRowCount = 16;
constexpr int kStyleTinted = 2048;
// A modal result left by the window before this one. kListPanel has the same value but is a widget
// id, so the two must not be mixed.
constexpr int kCampaignButtonResult = 101;
constexpr int kRandomBonus = 3;
constexpr int kListPanel = 101;
constexpr int kListTitle = 299;
constexpr int kDescriptionCaption = 104;

// General texts.
constexpr int kTextShowList = 501, kTextShowListLoad = 656, kTextShowSetup = 502;
constexpr int kTextNoSavedGames = 686;
// "Arraytxt.txt": the list panel's titles by mode.
constexpr int kArraySelectionTitles = 201;

const char* const kSmallFont = "smalfont.fnt";

std::string withColon(int text) { return GeneralTextOrEmpty(text) + ":"; }

// In the order of the item ids from kSelectionSizeFirst and of kFilterSizes: button i shows sprite
// i and filters by size i.
const char* const kSizeButtons[] = {"scsmbut.def", "scmdbut.def", "sclgbut.def", "scxlbut.def", "scalbut.def"};
// The place and size of one sort button. The y is not kept, as all of them sit at 92.
struct SortButton {
  int x;
  int width;
  int height;
  const char* sprite;
};
// The buttons stand side by side with one pixel between them: the first covers x 59 to 89 and the
// second starts at 91. Their order is that of kSortKeys, so a button moved here needs its key
// moved too.
const SortButton kSortButtons[] = {{59, 31, 28, "scbutt1.def"},
                                   {91, 32, 28, "scbutt2.def"},
                                   {124, 184, 33, "scbutt3.def"},
                                   {309, 32, 28, "scbutt4.def"},
                                   {342, 32, 28, "scbutt5.def"}};
// Buttons 187-191 sort by these keys.
constexpr int kSortKeys[] = {3, 2, 1, 4, 5};
// Buttons 134-138 filter these sizes.
constexpr int kFilterSizes[] = {36, 72, 108, 144, 0};

// Decides whether the Back button is made. Outside a campaign, without a game or with an index out
// of range the answer is false, so the button stays.
bool currentCampaignScenarioWon() {
  if (!gIsCampaignGame || !gGame) return false;
  const campaignState& campaign = gGame->campaign;
  // Both numbers index scenarioWon, so both are checked against its dimensions first.
  if (campaign.campaignId < 0 || campaign.campaignId >= campaignState::kCampaigns) return false;
  if (campaign.scenarioIndex < 0 || campaign.scenarioIndex >= campaignState::kScenarios) return false;
  return campaign.scenarioWon[campaign.campaignId][campaign.scenarioIndex] != 0;
}

}  // namespace

// The order of the steps counts: the mode flags and the row count must be set before
// BuildControls, which lays the widgets out by them, and the widgets must exist before the show,
// hide and disable calls, which find them by id.
TSingleSelectionWindow::TSingleSelectionWindow(int mode) : CAdvPopup(0, 0, 800, 600, 0) {
  slots.Init();
  // Without a messenger this machine's own id stands in, which makes IsHost true here.
  lobbyHostId = gNetMessenger ? static_cast<int32_t>(gNetMessenger->HostId()) : gOwnNetId.load();
  // Other machines' chat and slot changes are taken while a window runs
  // over the lobby.
  if (gNetGameActive && gNetMessenger && mode == kSelectNewGame) gNetMessenger->SetHandler(&netHandler);
  SetWaitPointer();
  // Read now, while the manager still holds the previous window's result; this window's own close
  // overwrites it.
  isCampaign =
      (gWindowManager && gWindowManager->modalResult == kCampaignButtonResult) || gIsCampaignGame;
  gSelectionState.window = this;
  listRowCount = 18;
  loadMode = mode == kSelectLoadGame;
  saveMode = mode == kSelectSaveGame;
  if (saveMode) {
    gSaveGameName.clear();
    // Browsing in save mode can change the running game's set-up, so a copy is kept here for the
    // destructor to put back.
    gScratchGame = std::make_unique<game>();
    if (gGame) CopyGameSetup(*gScratchGame, *gGame);
    listRowCount = kSaveRowCount;
    // The field and the list look for the name without its extension.
    gSelectionState.lastSavedGameName =
        gSelectionState.lastSavedGameName.substr(0, gSelectionState.lastSavedGameName.find('.'));
  }
  noSavedGamesNotice = 0;
  listReady = false;
  selectionChanged = true;
  if (gGame) turnDuration = gGame->setup.turnDurationIndex;
  lastClickTime = static_cast<uint32_t>(GetTickCount());
  entryCount = 0;
  filteredRows = 0;
  // Save mode leaves the players alone: they belong to the running game that is about to be saved.
  if (!saveMode && gGame) {
    for (player& each : gGame->players) each.Reset();
  }
  BuildControls(mode);
  if (saveMode) {
    // The name field keeps the strip under it, taken before anything has
    // drawn a name there: every redraw of the field starts from the strip.
    if (auto* field = dynamic_cast<CSaveGameEdit*>(FindWidget(kSaveNameField))) {
      Redraw(false, kSaveStrip, kSaveStrip);
      field->SetSaveBackground(true);
      field->SaveBackground();
    }
  }
  // Save mode has no start of its own; its files are scanned when ShowScenarioList first opens the
  // list below.
  if (loadMode) {
    InitLoadMode();
  } else if (!saveMode) {
    InitNewMode();
  }
  ClearWaitPointer();
  // In save mode the difficulty is the running game's, so it is shown even before a file has been
  // listed.
  if (entryCount > 0 || saveMode) ShowDifficulty();
  ResetSlotColours();
  if ((loadMode && !gNetGameActive) || saveMode) {
    ShowScenarioList();
  } else {
    HideScenarioList();
    HideSetupPanel();
  }
  // Has to come before the disabling below: on the host and in save mode ShowControl enables what
  // it shows and would undo it.
  ShowMainButtons();
  if (gNetGameActive && !saveMode) ShowChatPanel(false);
  if (gNetGameActive && !saveMode && !IsHost()) SetWidgetFlags(kSelectionStart, kWidgetDisabled);
  // A new window starts from random bonuses and random heroes, whatever was picked in an earlier
  // one.
  for (int colour = 0; colour < kPlayerCount; ++colour) {
    gStartingBonusChoice[colour] = kRandomBonus;
    gSelectionState.startHeroChoices[colour] = -1;
  }
  if (saveMode) {
    SetFocus(kSaveNameField);
    // The row of the last name, else the running game (row -1).
    SelectEntry(selectedRow, false);
  }
  // The difficulty belongs to the saved game.
  if (saveMode || loadMode) {
    for (int id = kSelectionDifficultyFirst; id < kSelectionDifficultyFirst + 5; ++id) SetWidgetFlags(id, kWidgetDisabled);
  }
}

// Makes the widgets the mode needs, once. Those of a closed panel start without kWidgetVisible,
// and the show and hide methods switch that flag later.
void TSingleSelectionWindow::BuildControls(int mode) {
  // True for a new game and for a load in a network or hot seat game. In the other modes the
  // panel's ids do not exist, so code that runs in all modes has to look a widget up before using
  // it.
  const bool setupPanelExists = !saveMode && (!loadMode || IsMultiplayerSetup());
  char background[16];
  // A draw of 50 or less gives "gamselb1.pcx", a higher one "gamselb0.pcx". The name takes 13
  // bytes with its terminator and fits the buffer.
  std::snprintf(background, sizeof background, "gamselb%d.pcx", RandomInRange(1, 100) <= 50 ? 1 : 0);
  // The background and the right-hand panel go into the back buffer at
  // once: what is kept of the screen before the window's first drawing
  // (under the team flags) is of this window, not of the menu before it.
  Own(new bitmapBorder16(0, 0, 800, 600, 100, background, kStyleTinted))->Draw();
  if (setupPanelExists) {
    Own(new bitmapBorder(3, 6, 557, 585, kSetupPanelBack, "AdvOptBk.pcx", 0))->flags &= ~kWidgetVisible;
  }
  Own(new bitmapBorder(396, 6, 370, 585, 100, "GSelPop1.pcx", kStyleTinted))->Draw();
  Own(new bitmapBorder(39, 6, 445, 585, kListPanel, "SCSelBck.pcx", 0))->flags &= ~kWidgetVisible;
  // The titles lie in mode order: mode 0 reads text 201, mode 1 text 202 and mode 2 text 203.
  const std::string title = ArrayTextOrEmpty(kArraySelectionTitles + mode);
  Own(new textWidget(58, 24, 334, 23, title.c_str(), "medfont.fnt", 8, kListTitle, kAlignCentre | kAlignMiddle, 0))
      ->flags &= ~kWidgetVisible;
  Own(new textWidget(414, 435, 334, 19, withColon(kTextMapDifficulty).c_str(), kSmallFont, 2, 129,
                     kAlignCentre | kAlignMiddle, 0));
  Own(new textWidget(665, 435, 84, 19, withColon(kTextDifficulty).c_str(), kSmallFont, 2, 130,
                     kAlignCentre | kAlignMiddle, 0));
  Own(new textWidget(414, 435, 90, 19, GeneralTextOrEmpty(kTextPlayerDifficulty).c_str(), kSmallFont, 2, 131,
                     kAlignCentre | kAlignMiddle, 0));
  Own(new textWidget(422, 28, 278, 18, GeneralTextOrEmpty(kTextScenarioName).c_str(), kSmallFont, 2, 100,
                     kAlignMiddle, 0));
  auto* description = Own(new textWidget(422, 114, 278, 18, GeneralTextOrEmpty(kTextDescription).c_str(), kSmallFont,
                                         2, kDescriptionCaption, kAlignMiddle, 0));
  if (gNetGameActive) description->flags &= ~kWidgetVisible;
  Own(new textWidget(422, 288, 278, 18, GeneralTextOrEmpty(kTextVictory).c_str(), kSmallFont, 2, 100, kAlignMiddle, 0));
  Own(new textWidget(422, 344, 278, 18, GeneralTextOrEmpty(kTextLoss).c_str(), kSmallFont, 2, 100, kAlignMiddle, 0));
  Own(new iconWidget(714, 28, 29, 23, kSelectionMapSizeIcon, "scnrmpsz.def", 0, 0, false, 0, kIconStyleSprite));
  const bool teamCaptions = !saveMode && (!loadMode || IsMultiplayerSetup());
  auto* allies = Own(new textWidget(414, 403, 44, 23, withColon(kTextAllies).c_str(), kSmallFont, 4, 100,
                                    kAlignRight | kAlignMiddle, 0));
  auto* enemies = Own(new textWidget(579, 403, 58, 23, withColon(kTextEnemies).c_str(), kSmallFont, 4, 324,
                                     kAlignRight | kAlignMiddle, 0));
  // The caption is made in all modes and merely hidden where there are no teams, so this pointer
  // is set whatever the mode.
  alliesCaption = allies;
  if (!teamCaptions) {
    allies->flags &= ~kWidgetVisible;
    enemies->flags &= ~kWidgetVisible;
  }
  // The flags stand 15 pixels apart, and the id gives the colour: colour 3 has its allies flag at
  // x = 505 with id 113 and its enemies flag at x = 685 with id 121.
  for (int k = 0; k < kPlayerCount; ++k) {
    Own(new iconWidget(460 + 15 * k, 405, 15, 20, kTeamFlagsAllies + k, "itgflags.def", 0, 0, false, 0,
                       kIconStyleSprite))
        ->flags &= ~kWidgetVisible;
    Own(new iconWidget(640 + 15 * k, 405, 15, 20, kTeamFlagsEnemies + k, "itgflags.def", 0, 0, false, 0,
                       kIconStyleSprite))
        ->flags &= ~kWidgetVisible;
  }
  // Row r has id 139 + r and y 122 + 25 x r, so row 17 is item 156 at y = 547. OnCommand and
  // ShowHelp recognise a row by the same range of listRowCount ids.
  for (int r = 0; r < listRowCount; ++r) {
    Own(new textWidget(58, 122 + 25 * r, 314, 25, "", kSmallFont, 4, kSelectionRowFirst + r, kAlignCentre, 0))->flags &=
        ~kWidgetVisible;
  }
  if (saveMode) {
    Own(new bitmapBorder(39, 520, 363, 65, kSaveStrip, "gsstrip.pcx", 0));
    Own(new CSaveGameEdit(72, 542, 306, 21, gSelectionState.lastSavedGameName.c_str()));
  }
  for (int i = 0; i < 5; ++i) {
    Own(new button(161 + 47 * i, 52, 44, 33, kSelectionSizeFirst + i, kSizeButtons[i], 0, 1, kButtonNoClose, 0, 2));
  }
  for (int i = 0; i < 5; ++i) {
    const SortButton& sort = kSortButtons[i];
    Own(new button(sort.x, 92, sort.width, sort.height, kSelectionSortFirst + i, sort.sprite, 0, 1, kButtonNoClose, 0,
                   2));
  }
  // The slider ends level with what is beside it: 92 + 480 = 572 is the bottom of 18 rows, and 92
  // + 428 = 520 is the top of the save strip.
  listSlider = Own(new slider(376, 92, 16, saveMode ? 428 : 480, kSelectionListSlider, 10, OnListSliderMoved, 1,
                              listRowCount, false));
  listSlider->flags &= ~kWidgetVisible;
  // The key 's' is also the save button's below. They cannot clash, as save mode has no set-up
  // panel.
  if (setupPanelExists) {
    const int listCaption = loadMode ? kTextShowListLoad : kTextShowList;
    Own(new textButton(414, 81, 200, 20, kSelectionShowList, "gspbutt.def", GeneralTextOrEmpty(listCaption).c_str(),
                       kSmallFont, 0, 1, kButtonNoClose, 's', 2, 1));
    Own(new textButton(414, 509, 200, 20, kSelectionShowSetup, "gspbutt.def",
                       GeneralTextOrEmpty(kTextShowSetup).c_str(), kSmallFont, 0, 1, kButtonNoClose, 'a', 2, 1));
  }
  // Difficulty k has id 105 + k and sprite 3 + k, so the last of the five is item 109 with
  // "gspbut7.def".
  for (int k = 0; k < 5; ++k) {
    char sprite[16];
    std::snprintf(sprite, sizeof sprite, "gspbut%d.def", 3 + k);
    Own(new button(506 + 32 * k, 456, 30, 46, kSelectionDifficultyFirst + k, sprite, 0, 1, kButtonNoClose, 0, 2));
  }
  // The three modes share one item id, so OnCommand tells them apart by the mode flags. Only the
  // load button takes Return as a hot key; in save mode HandleMessage handles Return itself,
  // because the name must be confirmed first.
  if (saveMode) {
    Own(new button(414, 535, 166, 40, kSelectionStart, "scnrsav.def", 0, 1, kButtonNoClose, 's', 2));
  } else if (loadMode) {
    auto* start = Own(new button(414, 535, 166, 40, kSelectionStart, "scnrlod.def", 0, 1, kButtonNoClose, 'l', 2));
    start->AddHotKey(kKeyReturn);
  } else {
    Own(new button(414, 535, 166, 40, kSelectionStart, "scnrbeg.def", 0, 1, kButtonNoClose, 'b', 2));
  }
  // Once the campaign's current scenario is won there is no way back from here: without the button
  // its Escape key is gone too.
  if (!currentCampaignScenarioWon()) {
    Own(new button(584, 535, 166, 40, kSelectionBack, "scnrback.def", 0, 1, kButtonNoClose, kKeyEscape, 2));
  }
  if (setupPanelExists) BuildSetupPanel();
  if (gNetGameActive && !saveMode) {
    Own(new textButton(622, 81, 128, 20, kLobbyChatToggle, "gspbut2.def", "", kSmallFont, 0, 1, kButtonNoClose,
                       kKeyTab, 2, 1));
    BuildChatPanel();
  }
  AddOwnedWidgets();
  std::vector<WidgetHelpText> help;
  for (const HelpTextPair& pair : gHelpText[kSelectionHelpSection]) help.push_back({pair.name, pair.text});
  // The call below covers items 100 to 282, so the table must hold exactly 183 entries. A shorter
  // section is filled up with empty help and a longer one is cut.
  help.resize(kSelectionHelpLastItem - kSelectionHelpFirstItem + 1, WidgetHelpText{nullptr, nullptr});
  SetWidgetHelpRange(help.data(), kSelectionHelpFirstItem, kSelectionHelpLastItem + 1, false);
}

TSingleSelectionWindow::~TSingleSelectionWindow() {
  // Cleared only when it still points here, so that a window which has taken the place since keeps
  // it. The handler below follows the same rule.
  if (gSelectionState.window == this) gSelectionState.window = nullptr;
  if (gNetMessenger && gNetMessenger->GetHandler() == &netHandler) gNetMessenger->SetHandler(nullptr);
  DeleteOwnedWidgets();
  // Whatever was browsed, the running game is as it was.
  if (saveMode && gScratchGame) {
    if (gGame) CopyGameSetup(*gGame, *gScratchGame);
    gScratchGame.reset();
  }
}

// The answer is the one CloseForNetwork leaves in the window manager. Without a manager nothing
// can run, and the caller gets the cancel answer.
int TSingleSelectionWindow::DoModal(bool) {
  if (!gWindowManager) return kRequesterAnswerCancel;
  gWindowManager->RunModalEx(
      this, [this](uiEvent* event) { return HandleMessage(event); }, [this](uiEvent*) { DrawTexts(); }, false);
  return gWindowManager->modalResult;
}

// Outside a network game the player counts as the host and so has the host's controls.
bool TSingleSelectionWindow::IsHost() const {
  if (!gNetGameActive) return true;
  return lobbyHostId == gOwnNetId;
}

bool TSingleSelectionWindow::IsMultiplayerSetup() const {
  return gNetGameActive || gMultiplayerMode == kMultiplayerHotSeat;
}

// Shows a control to everybody but lets only the host, or the player in save mode, use it; a
// client sees it disabled. It also enables a control that was disabled for another reason, so such
// a case must be disabled again afterwards.
void TSingleSelectionWindow::ShowControl(int itemId) {
  SetWidgetFlags(itemId, kWidgetVisible | kWidgetMouseSensitive);
  if (IsHost() || saveMode) {
    ClearWidgetFlags(itemId, kWidgetDisabled);
  } else {
    SetWidgetFlags(itemId, kWidgetDisabled);
  }
}

// Works as a switch: called with the list open, it closes it. The first opening also fills the
// list, and later ones show what is there.
void TSingleSelectionWindow::ShowScenarioList() {
  if (listShown) {
    HideScenarioList();
    return;
  }
  // The two panels lie over the same part of the window, so one has to go before the other
  // appears.
  HideSetupPanel();
  SetWidgetFlags(kListPanel, kWidgetVisible);
  SetWidgetFlags(kListTitle, kWidgetVisible);
  for (int r = 0; r < listRowCount; ++r) SetWidgetFlags(kSelectionRowFirst + r, kWidgetVisible);
  if (listSlider) {
    ShowControl(kSelectionListSlider);
    listSlider->SetEnabled(IsHost() || saveMode);
    // The count is the number of possible top rows: 30 filtered rows with 18 shown give 13, for
    // top rows 0 to 12.
    listSlider->SetCount(filteredRows - listRowCount + 1);
    listSlider->SetPosition(topRow);
  }
  for (int i = 0; i < 5; ++i) {
    ShowControl(kSelectionSizeFirst + i);
    ShowControl(kSelectionSortFirst + i);
  }
  listShown = true;
  if (listScanned) return;
  // A window that has not scanned yet (a client's, until the host's list
  // arrives) says so while it works.
  SetWaitPointer();
  Redraw(true);
  // A client does not read its own folder, because its rows must be the host's; it just resets the
  // game state and waits for the entries.
  if (IsHost() || saveMode) {
    ScanFiles();
  } else if (gGame) {
    gGame->ResetState();
  }
  listScanned = true;
  ClearWaitPointer();
}

// Harmless when the list is already closed, as the constructor relies on. Entries, top row and
// selection stay for the next opening.
void TSingleSelectionWindow::HideScenarioList() {
  ClearWidgetFlags(kListPanel, kWidgetVisible);
  ClearWidgetFlags(kListTitle, kWidgetVisible);
  for (int r = 0; r < listRowCount; ++r) ClearWidgetFlags(kSelectionRowFirst + r, kWidgetVisible);
  ClearWidgetFlags(kSelectionListSlider, kWidgetVisible);
  for (int i = 0; i < 5; ++i) {
    ClearWidgetFlags(kSelectionSizeFirst + i, kWidgetVisible);
    ClearWidgetFlags(kSelectionSortFirst + i, kWidgetVisible);
  }
  listShown = false;
}

// The list and set-up buttons are missing where no set-up panel was built, hence the lookup. The
// start button is checked after the loop, which has just enabled it.
void TSingleSelectionWindow::ShowMainButtons() {
  const int items[] = {kSelectionShowList, kSelectionShowSetup, 105, 106, 107, 108, 109, kSelectionStart};
  for (int id : items) {
    if (FindWidget(id)) ShowControl(id);
  }
  if (IsHost() && !CanStart()) SetWidgetFlags(kSelectionStart, kWidgetDisabled);
}

// Clears all five highlights before setting one, so two are never lit. Without a game, or with a
// value outside 0 to 4, none is.
void TSingleSelectionWindow::ShowDifficulty() {
  for (int k = 0; k < 5; ++k) ClearWidgetFlags(kSelectionDifficultyFirst + k, kWidgetHighlighted);
  const int difficulty = gGame ? gGame->setup.difficulty : -1;
  if (difficulty >= 0 && difficulty <= 4) SetWidgetFlags(kSelectionDifficultyFirst + difficulty, kWidgetHighlighted);
}

// Stores the choice twice: in the game being set up, and in gSelectionState, where it outlasts
// this window. The host then sends the set-up to all machines.
void TSingleSelectionWindow::OnDifficultyClicked(int difficulty) {
  if (gGame) gGame->setup.difficulty = static_cast<uint8_t>(difficulty);
  gSelectionState.selectedDifficulty = difficulty;
  ShowDifficulty();
  if (gNetGameActive && IsHost()) SendSetupInfo(-1);
  RedrawAll();
}

// DrawTexts draws over the redrawn controls, so it has to come second.
void TSingleSelectionWindow::RedrawAll() {
  Redraw(false);
  DrawTexts();
}

// Carries out a click, whether made here or sent by the host. Setting close ends the window, with
// the event's item id as its result.
void TSingleSelectionWindow::OnCommand(uiEvent* event, bool* close, bool remote) {
  const int id = event->itemId;
  // The commands a client repeats by itself when told the id: difficulty, the two panel buttons
  // and the handicap buttons of the eight colours.
  const bool replayed = (id >= 105 && id <= 109) || id == kSelectionShowList || id == kSelectionShowSetup ||
                        (id >= 203 && id <= 210);
  // Sent before the command is carried out, because OnSlotCommand may end the method early. A
  // command that came from the network is not sent on.
  if (gNetGameActive && IsHost() && !saveMode && replayed && !remote) SendLobbyWord(kLobbyHostCommand, id);
  // Takes the ids of the slot rows, 203 to 290, so the branches below need not deal with them.
  if (OnSlotCommand(event, remote)) return;
  if (id >= kSelectionDifficultyFirst && id < kSelectionDifficultyFirst + 5) {
    OnDifficultyClicked(id - kSelectionDifficultyFirst);
  } else if (id == kSelectionShowList) {
    ShowScenarioList();
    RedrawAll();
  } else if (id == kSelectionShowSetup) {
    ShowSetupPanel();
    RedrawAll();
  } else if (id == 128) {
    ToggleChatPanel();
  } else if (id >= kSelectionSizeFirst && id < kSelectionSizeFirst + 5) {
    // Item 136, for example, is index 2 and filters by size 108.
    SetSizeFilter(kFilterSizes[id - kSelectionSizeFirst]);
  } else if (id >= kSelectionRowFirst && id < kSelectionRowFirst + listRowCount) {
    OnRowClicked(id, close);
  } else if (id == kSelectionStart) {
    // A refused name leaves the window open so that the player can change it.
    if (saveMode) {
      *close = ConfirmSaveName(SaveNameText());
      if (*close) SetWaitPointer();
    } else {
      *close = StartGame();
    }
  } else if (id == kSelectionBack) {
    // CloseForNetwork returns the event's item id as the window's result, so the button's own id
    // is replaced by the cancel answer. Start keeps its id, which tells the caller that the player
    // went ahead.
    event->itemId = kRequesterAnswerCancel;
    *close = true;
    if (saveMode) gSaveGameName.clear();
  } else if (id >= kSelectionSortFirst && id < kSelectionSortFirst + 5) {
    // The key is not the button's position: item 187 sorts by key 3 and item 189 by key 1.
    SortBy(kSortKeys[id - kSelectionSortFirst]);
  }
}

// Handles one event: the base class first, then the network, the keys, the pointer and clicks. An
// event the base class answers goes no further, and once something closes the window the remaining
// steps are skipped.
int TSingleSelectionWindow::HandleMessage(uiEvent* event) {
  PumpIdle();
  // The scan may run before the window does, so the notice waits for the first event. It is
  // cleared before the requester opens, so the player is told once.
  if (loadMode && noSavedGamesNotice) {
    noSavedGamesNotice = 0;
    ShowRequester(GeneralTextOrEmpty(kTextNoSavedGames).c_str(), kRequesterOk);
    SetWidgetFlags(kSelectionStart, kWidgetDisabled);
    RedrawAll();
  }
  const int answer = saveMode ? CAdvPopup::HandleMessage(event) : DefaultHandler(event);
  if (answer) return answer;
  bool close = false;
  if (!saveMode && gNetGameActive) {
    if (IsHost()) ServiceHeaderExchange();
    bool cancel = false;
    // At most one message is taken per event. When it ends the window, cancel decides between the
    // results of the Back and the Start button.
    if (OnNetMessage(GetNextNetMessage(true), &cancel)) {
      event->itemId = cancel ? static_cast<int>(kRequesterAnswerCancel) : static_cast<int>(kSelectionStart);
      close = true;
    }
  }
  if (!close && event->type == kEventKeyDown) {
    const int key = event->keySymbol();
    if (listShown && (key == kKeyUp || key == kKeyDown || key == kKeyPageUp || key == kKeyPageDown)) {
      HandleListKey(key);
    }
    // Only when no widget has the focus: in a text field the key belongs to the text.
    if (key == kKeyDelete && focusItemId == -1) DeleteSelectedSavedGame();
    // Return does what the save button does and ends with the same result. A refused name keeps
    // the window open.
    if (saveMode && (key == kKeyReturn || key == kKeyKeypadEnter) && ConfirmSaveName(SaveNameText())) {
      event->itemId = kSelectionStart;
      close = true;
    }
  }
  if (!close && event->type == kEventMouseMove && setupShown) {
    const int under = WidgetIdAt(event->x, event->y);
    // Anything that is not a flag is passed as -1, so a highlight goes out when the pointer leaves
    // its flag.
    OnFlagHover(under >= kSlotFlagFirst && under < kSlotFlagFirst + kPlayerCount ? under : -1);
  }
  if (!close && event->type == kEventCommand && event->subtype == kCommandClicked) OnCommand(event, &close, false);
  if (close) return CloseForNetwork(event);
  // What is left of the event is used up here, so nothing handles it a second time.
  event->type = kEventNone;
  return kEventTaken;
}

// Turns the event into the close command for the modal loop and leaves the chosen item id as the
// modal result.
int TSingleSelectionWindow::CloseForNetwork(uiEvent* event) {
  // Detached as soon as the window closes, since the object can outlive its loop. The destructor
  // repeats the check for a window that was never run.
  if (gNetMessenger && gNetMessenger->GetHandler() == &netHandler) gNetMessenger->SetHandler(nullptr);
  if (gNetGameActive && !saveMode) gChatLog.Clear();
  // Has to be read before the item id is overwritten below.
  const int result = event->itemId;
  event->type = kEventCommand;
  event->subtype = kCommandClose;
  event->itemId = kDialogClosedByCommand;
  if (gWindowManager) gWindowManager->modalResult = result;
  return kEventAct;
}

// The field exists in save mode only. Elsewhere the lookup gives null, the cast keeps it null and
// the text is empty.
std::string TSingleSelectionWindow::SaveNameText() const {
  const auto* field = dynamic_cast<const textWidget*>(FindWidget(kSaveNameField));
  return field ? field->GetText() : "";
}

// The rows' ids lie inside the help range of 100 to 282, so they are turned away first. The set-up
// panel's pop-ups come next, and the plain help text is used when neither applies.
bool TSingleSelectionWindow::ShowHelp(int itemId) {
  // The rows have no help of their own.
  if (itemId >= kSelectionRowFirst && itemId < kSelectionRowFirst + listRowCount) return false;
  if (ShowSetupPopup(itemId)) return true;
  const bool shown = CHeroWindowEx::ShowHelp(itemId);
  // The help window has covered the texts, so they are drawn again.
  if (shown) DrawTexts();
  return shown;
}
