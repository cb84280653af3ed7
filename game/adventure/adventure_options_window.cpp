// The adventure options pop-up.
#include "game/adventure/adventure_options_window.h"

#include "game/menus/scenario_info.h"
#include "game/resources/font.h"
#include "game/resources/text_tables.h"
#include "game/shell/display.h"
#include "game/shell/key_symbols.h"
#include "game/shell/seam.h"
#include "game/state/game.h"
#include "game/state/turn_state.h"
#include "game/ui/border.h"
#include "game/ui/button.h"
#include "game/ui/hero_window.h"
#include "game/ui/requester.h"
#include "game/ui/text_widget.h"
#include "game/ui/window_manager.h"

namespace {

constexpr int kOptionButtonWidth = 49, kOptionButtonHeight = 51;

struct OptionButton {
  int itemId;
  int x;
  int y;
  const char* sprite;
};
// Items 1-5 in one column, 58 pixels apart. The table order is the order on the screen, not that
// of the item numbers: dig (4) stands above the scenario information (3).
constexpr OptionButton kOptionButtons[] = {
    {kOptionsViewWorld, 25, 24, "AdvView.def"},  {kOptionsPuzzleMap, 25, 82, "AdvPuz.def"},
    {kOptionsDig, 25, 140, "AdvDig.def"},        {kOptionsScenarioInfo, 25, 198, "AdvInfo.def"},
    {kOptionsReplay, 25, 256, "AdvTurn.def"},
};

// The window's block of the help table: the pairs of items 1-5 come first,
// the OK button's is the seventh.
constexpr int kHelpSection = 5;
constexpr int kHelpFirstPair = 48;
constexpr int kHelpOkPair = 6;

// Pairs count from entry 48 of the block, so the first button's pair 0 is entry 48 and the OK
// button's pair 6 is entry 54. A help table too short for the pair gives null.
const HelpTextPair* helpPair(int pair) {
  const std::vector<HelpTextPair>& block = gHelpText[kHelpSection];
  const size_t index = static_cast<size_t>(kHelpFirstPair + pair);
  return index < block.size() ? &block[index] : nullptr;
}

// Without an entry in the table the widget simply keeps no help text from here.
void giveHelp(widget* w, int pair) {
  if (const HelpTextPair* help = helpPair(pair)) w->SetHelpText(help->name, help->text, false);
}

// Relies on the five option ids being consecutive, 1 to 5; an item added outside that range would
// not close the window.
bool isClosingItem(int itemId) {
  return (itemId >= kOptionsViewWorld && itemId <= kOptionsReplay) || itemId == kOptionsOk;
}

}  // namespace

// The position is half of what the window leaves free: on a screen of 800 x 600 it comes to (255,
// 106), the halves rounded down. AddOwnedWidgets comes last, when every widget has been handed to
// Own.
TAdventureOptionsWindow::TAdventureOptionsWindow()
    : CAdvPopup((gScreenLayer.screenWidth - kOptionsWindowWidth) / 2,
                (gScreenLayer.screenHeight - kOptionsWindowHeight) / 2, kOptionsWindowWidth, kOptionsWindowHeight,
                kWindowFlags) {
  const int localPlayer = gGame ? gGame->GetLocalPlayerIndex() : 0;
  auto* background = Own(new bitmapBorder(0, 0, kOptionsWindowWidth, kOptionsWindowHeight, kOptionsBackground,
                                          "AdvOpts.pcx", kTintedPicture));
  background->SetPlayerColor(localPlayer);

  const bool localTurn = gTurn.IsLocalHumanTurn();
  const bool hasHero = gTurn.currentPlayer && gTurn.currentPlayer->selectedHero >= 0;
  for (const OptionButton& option : kOptionButtons) {
    auto* b = Own(new button(option.x, option.y, kOptionButtonWidth, kOptionButtonHeight, option.itemId,
                             option.sprite, 0, 1, kButtonNoClose, 0, 0));
    giveHelp(b, option.itemId - kOptionsViewWorld);
    // Digging needs both a selected hero and the local human's turn. The replay needs that turn
    // too, and a game that holds events of other players; without a game it stays disabled.
    const bool disabled = (option.itemId == kOptionsDig && (!hasHero || !localTurn)) ||
                          (option.itemId == kOptionsReplay && (!localTurn || !gGame || !gGame->HasOtherPlayersEvents()));
    if (disabled) b->flags |= kWidgetDisabled;
  }
  auto* ok = Own(new button(203, 313, 64, 32, kOptionsOk, "iOk6432.def", 0, 1, kButtonNoClose, kKeyReturn, 0));
  // Escape is a second key for OK, so both keys close the window with kOptionsOk, for which the
  // caller starts nothing.
  ok->AddHotKey(kKeyEscape);
  giveHelp(ok, kHelpOkPair);
  statusBar = Own(new textWidget(6, 360, 275, 20, "", "smalfont.fnt", 1, kOptionsStatusBar, kAlignCentre, 0));
  AddOwnedWidgets();
}

TAdventureOptionsWindow::~TAdventureOptionsWindow() { DeleteOwnedWidgets(); }

widget* TAdventureOptionsWindow::StatusBarWidget() { return statusBar; }

// The base class sees each event first and a non-zero answer from it is final. What remains is a
// click on a closing item, which is turned into the close command here because the buttons are
// made with kButtonNoClose.
int TAdventureOptionsWindow::HandleMessage(uiEvent* event) {
  if (const int answer = CAdvPopup::HandleMessage(event)) return answer;
  if (event->type != kEventCommand || event->subtype != kCommandClicked || !isClosingItem(event->itemId)) {
    return kEventNotTaken;
  }
  int result = event->itemId;
  // In a campaign the scenario information runs from here, and leaving the
  // scenario there leaves this window the same way.
  if (result == kOptionsScenarioInfo && gIsCampaignGame &&
      ShowScenarioInfo() == kScenarioInfoRestart) {
    result = kScenarioInfoRestart;
  }
  // The result goes out twice: in modalResult and as the item of the rewritten event. A campaign
  // restart thus carries 111 in both, not 3.
  if (gWindowManager) gWindowManager->modalResult = result;
  event->subtype = kCommandClose;
  event->itemId = result;
  return kEventAct;
}
