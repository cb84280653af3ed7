// The kingdom overview window: its fixed panels, the modes and their
// headings, the slider and keys over the rows, the strip, the status line
// and the run from opening to closing. The rows' contents are built by
// BuildOverviewRows.
#include "game/screens/kingdom_overview_window.h"

#include "game/heroes/creature_table.h"
#include "game/resources/screen_texts.h"
#include "game/resources/text_tables.h"
#include "game/screens/kingdom_overview.h"
#include "game/shell/display.h"
#include "game/shell/format.h"
#include "game/shell/key_symbols.h"
#include "game/shell/utilities.h"
#include "game/state/game.h"
#include "game/state/player.h"
#include "game/ui/border.h"
#include "game/ui/button.h"
#include "game/ui/icon_widget.h"
#include "game/ui/mouse_manager.h"
#include "game/ui/requester.h"
#include "game/ui/resource_display.h"
#include "game/ui/slider.h"
#include "game/ui/text_widget.h"
#include "game/ui/widget.h"
#include "game/ui/window_manager.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Builds and runs a full-screen modal window over the shared gOverview record. ShowKingdomOverview
// gathers that record, stores the new window in gWindow, fills the counts and the strip, and lets
// SetOverviewMode make the headings and rows before the modal loop starts. HandleMessage then
// turns tabs, scroll buttons and keys into changes of gOverview followed by a rebuild or redraw,
// and pointer moves into status texts. The free functions reach the window through gWindow, so it
// is set before they are used and cleared only after the rows and headings are gone.
constexpr int kHeaderFirst = 110;
// Lower end of the id range redrawn on a mode change. It has to stay at or below kHeaderFirst, or
// new headings would be left out of that redraw.
constexpr int kRowItemsFirst = 100;
constexpr int kGoldHelpText = 256;
constexpr int kStripSpecialText = 0;
constexpr int kStripShipyardText = 3;
constexpr int kGarrisonObject = 33;
constexpr int kRandomMineName = 7;

// The open overview; its state is its own.
TOverviewWindow* gWindow = nullptr;

const char* orEmpty(const char* text) { return text ? text : ""; }

// The status text of a strip frame.
std::string stripText(int frame) {
  // Frames below kStripSpecialMine stand for creatures, two table entries to a frame: frame 5
  // reads entry 10. The count check keeps a frame past the table's end from reading beyond it and
  // gives an empty text.
  if (frame >= 0 && frame < kStripSpecialMine) {
    const int creature = 2 * frame;
    return creature < kCreatureCount ? orEmpty(gCreatureTraits[creature].pluralName) : "";
  }
  switch (frame) {
    case kStripSpecialMine: return orEmpty(gSpecialBuildingText.names[0][kStripSpecialText]);
    case kStripGarrison:
    case kStripGuardedGarrison: return orEmpty(gObjectNames[kGarrisonObject]);
    case kStripRandomMine: return orEmpty(gMineNames[kRandomMineName]);
    case kStripShipyard: return orEmpty(gSpecialBuildingText.names[0][kStripShipyardText]);
    default: return "";
  }
}

// The help of a resource bar item, as the bar gives it on every screen.
const HelpTextPair* resourceHelp(int itemId) { return ResourceBarHelp(itemId); }

// The headings are not among the window's owned widgets, so neither DeleteOwnedWidgets nor
// ClearRows frees them. Each is taken out of the window before it is deleted, so that the window
// keeps no pointer to a dead widget.
void removeHeaders(TOverviewWindow& window) {
  for (widget* header : window.headers) {
    window.RemoveWidget(header);
    delete header;
  }
  window.headers.clear();
}

// A click on a hero row's view or backpack buttons; town rows have none.
void rowButton(game& world, int itemId) {
  if (gOverview.mode != kOverviewHeroes || itemId < 200 || itemId >= 1000) return;
  // Every row has a block of 200 ids starting at 200, and k is the place inside the block. Item
  // 529 gives 329 / 200 = row 1 and 329 % 200 = 129, which selects view 1 of the second row.
  const int row = (itemId - 200) / 200, k = (itemId - 200) % 200;
  switch (k) {
    case 128: SetOverviewHeroView(world, row, 0); break;
    case 129: SetOverviewHeroView(world, row, 1); break;
    case 138: SetOverviewHeroView(world, row, 2); break;
    case 194: RotateOverviewBackpackBack(world, row); break;
    case 195: RotateOverviewBackpackForward(world, row); break;
    default: break;
  }
}

}  // namespace

TOverviewWindow* OverviewWindow() { return gWindow; }
slider* OverviewSlider() { return gWindow ? gWindow->rowSlider : nullptr; }
TResourceDisplay* OverviewResourceBar() { return gWindow ? gWindow->resourceBar : nullptr; }

TOverviewWindow::TOverviewWindow(game* shown)
    : CAdvPopup(0, 0, gScreenLayer.screenWidth, gScreenLayer.screenHeight, 0), world(shown) {
  ownedWidgets.reserve(100);
  // Ids 0 and 197 of these two pictures are looked up again by ShowKingdomOverview, which gives
  // them the player's colour. Changing either id here means changing it there too.
  Own(new bitmapBorder(0, 0, gScreenLayer.screenWidth, gScreenLayer.screenHeight, 0, "OvCast.pcx", kTintedPicture));
  Own(new bitmapBorder(22, 4, 702, 20, 197, "OvTitle.pcx", kTintedPicture));
  // The slot picture takes id 1 of its row's block, so row 2 gets 601. That puts it inside the
  // 200-999 range by which presses and status texts recognise a row.
  for (int r = 0; r < kOverviewRows; ++r) {
    Own(new iconWidget(23, 25 + 116 * r, 701, 113, 201 + 200 * r, "OVSlot.def", r, 0, false, 0, kIconStyleSprite));
  }
  Own(new bitmapBorder(731, 45, 66, 398, kOverviewStripBack, "FlagBack.pcx", kTintedPicture));
  // Strip ids run on from kOverviewStripFirst, and the status help subtracts that base again to
  // find the entry under the pointer.
  for (int j = 0; j < kOverviewStripShown; ++j) {
    Own(new iconWidget(739, 47 + 57 * j, 50, 50, kOverviewStripFirst + j, "FlagPort.def", 0, 0, false, 0,
                       kIconStyleSprite));
  }
  for (int k = 0; k < 7; ++k) {
    Own(new iconWidget(20 + 80 * k, 494, 68, 54, kOverviewMineFirst + k, "OvMines.def", k, 0, false, 0,
                       kIconStyleSprite));
  }
  // The count texts lie over the lower part of the mine pictures and have their own id range,
  // filled in once by ShowKingdomOverview.
  for (int k = 0; k < 7; ++k) {
    Own(new textWidget(20 + 80 * k, 539, 68, 20, "", "smalfont.fnt", 1, kOverviewMineCountFirst + k, 1, 0));
  }
  Own(new textWidget(590, 539, 126, 20, "", "smalfont.fnt", 1, kOverviewIncome, 1, 0));
  Own(new border(590, 505, 126, 57, kOverviewGoldPanel, 1));
  Own(new bitmapBorder(9, 555, 730, 19, kOverviewStatusBar, "TStatBar.pcx", kTintedPicture));
  Own(new textWidget(9, 556, 730, 18, "", "smalfont.fnt", 1, kOverviewStatus, 1, 0));
  // The strip buttons do not close the window; their clicks come back to HandleMessage, which
  // scrolls. Each uses its own pair of frames from the one picture file.
  Own(new button(733, 4, 61, 18, kOverviewStripFirstButton, "OvButn4.def", 0, 1, kButtonNoClose, 0, kButtonStyle));
  Own(new button(733, 466, 61, 18, kOverviewStripLastButton, "OvButn4.def", 2, 3, kButtonNoClose, 0, kButtonStyle));
  Own(new button(733, 24, 61, 18, kOverviewStripUpButton, "OvButn4.def", 4, 5, kButtonNoClose, 0, kButtonStyle));
  Own(new button(733, 446, 61, 18, kOverviewStripDownButton, "OvButn4.def", 6, 7, kButtonNoClose, 0, kButtonStyle));
  // Kept in a member as well, because mode changes and keys must move the slider. The position
  // count given here is provisional: SetOverviewMode resets it from the number of heroes or towns.
  rowSlider = Own(new slider(4, 4, 16, 482, kOverviewSlider, 2, OnOverviewSlider, 0, 4, false));
  Own(new button(748, 493, 48, 32, kOverviewHeroesTab, "OvButn1.def", 0, 1, kButtonNoClose, 'h', kButtonStyle));
  Own(new button(748, 528, 48, 32, kOverviewTownsTab, "OvButn6.def", 0, 1, kButtonNoClose, 't', kButtonStyle));
  Own(new button(748, 563, 48, 32, kOverviewExit, "OvButn1.def", 3, 4, kButtonCloses, kKeyReturn, kButtonStyle));
  AddOwnedWidgets();
}

// Frees the rows and the fixed widgets only. The headings and the resource bar are left to
// ShowKingdomOverview, so whoever deletes the window has to deal with those two as well.
TOverviewWindow::~TOverviewWindow() {
  ClearRows();
  DeleteOwnedWidgets();
}

void TOverviewWindow::ClearRows() {
  for (auto& widgets : rowWidgets) {
    for (widget* w : widgets) {
      RemoveWidget(w);
      delete w;
    }
    widgets.clear();
  }
}

void SetOverviewStatusText(heroWindow* window, const char* text) {
  if (!window) return;
  // The text travels as an integer inside the command, so the pointer must be valid during the
  // call.
  window->SendCommand(kEventCommand, kCommandSetText, kOverviewStatus, reinterpret_cast<intptr_t>(text));
  // The range starts with the bar's picture, which covers the previous text before the new one is
  // drawn.
  window->Redraw(true, kOverviewStatusBar, kOverviewStatus);
}

void ShowOverviewStrip() {
  if (!gWindow) return;
  for (int j = 0; j < kOverviewStripShown; ++j) {
    // Slots are filled from stripFirst on, and a slot past the end of the strip is hidden. With 9
    // entries and stripFirst 4, slots 0 to 4 show entries 4 to 8 and slots 5 and 6 disappear.
    const int entry = gOverview.stripFirst + j;
    if (entry < static_cast<int>(gOverview.strip.size())) {
      gWindow->SendCommand(kEventCommand, kCommandSetFlags, kOverviewStripFirst + j, kWidgetVisible);
      gWindow->SendCommand(kEventCommand, kCommandSetFrame, kOverviewStripFirst + j, gOverview.strip[entry]);
    } else {
      gWindow->SendCommand(kEventCommand, kCommandClearFlags, kOverviewStripFirst + j, kWidgetVisible);
    }
  }
  gWindow->Redraw(false, kOverviewStripBack, kOverviewStripFirst + kOverviewStripShown - 1);
}

void ScrollOverviewStrip(int command) {
  ScrollOverviewStripBy(command);
  ShowOverviewStrip();
  // ShowOverviewStrip redraws with false, so the changed area is copied to the display here. The
  // rectangle is that of the strip's background picture in the constructor.
  if (gWindowManager) gWindowManager->UpdateScreenRect(731, 45, 66, 398);
}

void SetOverviewMode(game& world, int mode, bool redraw) {
  // Any value other than kOverviewTowns counts as heroes, which keeps the mode usable as an index
  // into count and first.
  gOverview.mode = mode == kOverviewTowns ? kOverviewTowns : kOverviewHeroes;
  const int count = gOverview.count[gOverview.mode];
  // A reference, so the clamped value is written back. Each mode has its own first row, and
  // switching tabs returns to where that list was left.
  int& first = gOverview.first[gOverview.mode];
  first = ClampOverviewFirst(first, count);
  if (!gWindow) return;
  if (slider* rows = gWindow->rowSlider) {
    // The slider gets its number of positions before its position, since the old number belongs to
    // the other mode's list.
    rows->Reset(OverviewSliderPositions(count));
    rows->SetPosition(first);
  }
  const bool towns = gOverview.mode == kOverviewTowns;
  // The tab of the mode shown is shaded and the other one is released, so exactly one of the two
  // is shaded afterwards.
  gWindow->ClearWidgetFlags(towns ? kOverviewHeroesTab : kOverviewTownsTab, kWidgetShaded);
  gWindow->SetWidgetFlags(towns ? kOverviewTownsTab : kOverviewHeroesTab, kWidgetShaded);
  removeHeaders(*gWindow);
  struct header {
    int x, width, text;
  };
  // Each entry holds the left edge, the width and the index into gOverviewText. Heroes have two
  // headings and towns three, so ids 110 to 112 are used at most.
  static constexpr header kHeroHeaders[] = {{28, 250, 0}, {435, 287, 1}};
  static constexpr header kTownHeaders[] = {{28, 230, 3}, {266, 213, 4}, {499, 213, 5}};
  int id = kHeaderFirst;
  auto add = [&](const header& h) {
    auto* text = new textWidget(h.x, 3, h.width, 20, orEmpty(gOverviewText[h.text]), "medfont.fnt", 1, id++, 1, 0);
    gWindow->headers.push_back(text);
    gWindow->AddWidget(text);
  };
  if (towns) {
    for (const header& h : kTownHeaders) add(h);
  } else {
    for (const header& h : kHeroHeaders) add(h);
  }
  // Built without drawing, so that headings, tabs and rows appear together in the single redraw
  // below.
  BuildOverviewRows(world, false);
  if (redraw) gWindow->Redraw(true, kRowItemsFirst, 999);
}

void OnOverviewSlider(int position, heroWindow*) {
  // Stores the position first, because BuildOverviewRows works from gOverview and is not given it.
  gOverview.first[gOverview.mode] = position;
  if (gWindow && gWindow->world) BuildOverviewRows(*gWindow->world, true);
}

// The id ranges are tried in turn, and an id that matches none leaves the text empty, which wipes
// the line. Only the row branch can return early, and then the previous text stays.
void ShowOverviewStatusHelp(heroWindow* window, int itemId) {
  std::string text;
  if (itemId == kOverviewGoldPanel) {
    text = orEmpty(GetGeneralText(kGoldHelpText));
  } else if (itemId >= kOverviewMineFirst && itemId < kOverviewMineFirst + 7) {
    text = orEmpty(gMineNames[itemId - kOverviewMineFirst]);
  } else if (itemId >= kOverviewStripFirst && itemId < kOverviewStripFirst + kOverviewStripShown) {
    // The slot is turned into an entry by adding the scroll offset: slot 2 with stripFirst 3 is
    // entry 5. A slot without an entry gives an empty text.
    const int entry = gOverview.stripFirst + itemId - kOverviewStripFirst;
    if (entry < static_cast<int>(gOverview.strip.size())) text = stripText(gOverview.strip[entry]);
  } else if (itemId == kOverviewHeroesTab || itemId == kOverviewTownsTab) {
    text = orEmpty(gOverviewText[itemId == kOverviewHeroesTab ? 11 : 12]);
  } else if (const HelpTextPair* help = resourceHelp(itemId)) {
    text = orEmpty(help->name);
  } else if (itemId >= 200 && itemId < 1000) {
    game* world = gWindow ? gWindow->world : nullptr;
    if (!world || !OverviewRowStatusText(*world, itemId, text)) return;
  }
  // The local string dies when this function returns, whereas gTextBuffer outlives it. A text
  // longer than the buffer is cut off.
  std::snprintf(gTextBuffer, sizeof gTextBuffer, "%s", text.c_str());
  SetOverviewStatusText(window, gTextBuffer);
}

// Only a row press can ask for the overview to close. A left press on a tab does nothing here,
// since the mode changes on the later click command; a right press explains the tab.
bool HandleOverviewClick(game& world, int itemId, bool right) {
  if (itemId >= 200 && itemId < 1000) return HandleOverviewRowPress(world, itemId, right);
  if ((itemId == kOverviewHeroesTab || itemId == kOverviewTownsTab) && right) {
    ShowRequester(orEmpty(gOverviewText[itemId == kOverviewHeroesTab ? 6 : 7]), kRequesterPopup);
    return false;
  }
  if (const HelpTextPair* help = resourceHelp(itemId)) {
    ShowRequester(orEmpty(help->text), right ? kRequesterPopup : kRequesterOk);
    return false;
  }
  return false;
}

int TOverviewWindow::HandleMessage(uiEvent* event) {
  // The base class sees the event first, and any answer other than zero ends the handling here.
  if (const int answer = CAdvPopup::HandleMessage(event)) return answer;
  bool close = false;
  if (event->type == kEventCommand && world) {
    if (event->subtype == kCommandPressed) {
      // A press passes bit 512 of the flags on as the right button, while a help command always
      // counts as a right press.
      close = HandleOverviewClick(*world, event->itemId, (event->flags & 512) != 0);
    } else if (event->subtype == kCommandHelp) {
      close = HandleOverviewClick(*world, event->itemId, true);
    } else if (event->subtype == kCommandClicked) {
      switch (event->itemId) {
        case kOverviewStripFirstButton: ScrollOverviewStrip(0); break;
        case kOverviewStripLastButton: ScrollOverviewStrip(3); break;
        case kOverviewStripUpButton: ScrollOverviewStrip(1); break;
        case kOverviewStripDownButton: ScrollOverviewStrip(2); break;
        case kOverviewHeroesTab:
        case kOverviewTownsTab: {
          const int mode = event->itemId == kOverviewHeroesTab ? kOverviewHeroes : kOverviewTowns;
          // Clicking the tab of the current mode skips the rebuild but still copies the screen.
          if (mode != gOverview.mode) SetOverviewMode(*world, mode, true);
          if (gWindowManager) gWindowManager->UpdateScreenRect(0, 0, 800, 600);
          break;
        }
        default: rowButton(*world, event->itemId); break;
      }
    }
  } else if (event->type == kEventMouseMove) {
    // The rows' widgets and the resource bar's lie above the window's own.
    // (The widgets' own tracking has put an item id where the pointer's y
    // came in: the place is read from the event's pointer fields.)
    const int x = event->x, y = event->y;
    widget* row = OverviewRowWidgetAt(x, y);
    int item = row ? row->itemId : (resourceBar ? resourceBar->WidgetIdAt(x, y) : -1);
    // No widget at all becomes item 0, the background. As statusItem starts at -1, the first
    // pointer move always sets the status line.
    if (item < 0) item = std::max(0, WidgetIdAt(x, y));
    if (item != statusItem) {
      statusItem = item;
      ShowOverviewStatusHelp(this, item);
    }
    return kEventTaken;
  } else if (event->type == kEventKeyDown && world) {
    int& first = gOverview.first[gOverview.mode];
    const int after = OverviewFirstAfterKey(event->keySymbol(), first, gOverview.count[gOverview.mode]);
    if (after != first) {
      // Writes through the reference into gOverview before the rows are rebuilt from it; the
      // slider is moved separately to match.
      first = after;
      if (rowSlider) rowSlider->SetPosition(first);
    }
    BuildOverviewRows(*world, true);
  }
  if (!close) return kEventTaken;
  // The event is rewritten in place as a close command and returned as kEventAct, which ends the
  // modal run.
  event->type = kEventCommand;
  event->subtype = kCommandClose;
  event->itemId = kCommandClose;
  return kEventAct;
}

void ShowKingdomOverview(game& world) {
  // Reset before anything else, so that a town chosen in an earlier run is not taken for the
  // answer of this one.
  gOverviewSelection = overviewSelection{};
  if (gWindowManager) gWindowManager->SetFade(kFadeToBlack, kFadeSteps, true);
  const int local = world.GetLocalPlayerIndex();
  // Comes before the window is filled, as the strip, the mine counts and the row counts below are
  // all read from gOverview.
  GatherKingdom(world, local);
  if (gMouseManager) gMouseManager->SetPointer(0, 0);
  gWindow = new TOverviewWindow(&world);
  if (auto* background = dynamic_cast<bitmapBorder*>(gWindow->FindWidget(0))) background->SetPlayerColor(local);
  if (auto* title = dynamic_cast<bitmapBorder*>(gWindow->FindWidget(197))) title->SetPlayerColor(local);
  gWindow->HandleHotKey(kScreenTextsKingdomOverview);
  gWindow->resourceBar = new TResourceDisplay(gWindow, true);
  gWindow->resourceBar->Update(true, false);
  for (int k = 0; k < 7; ++k) {
    gWindow->SetItemText(kOverviewMineCountFirst + k, FormatString("%d", gOverview.mineCounts[k]));
  }
  ShowOverviewStrip();
  gWindow->SetItemText(kOverviewIncome, FormatString("%d", world.GetGoldIncome(local, true)));
  SetOverviewMode(world, gOverview.mode, false);
  gWindow->RunModal(true);
  if (gWindowManager) gWindowManager->SetFade(kFadeToBlack, kFadeSteps, true);
  // Rows and headings are removed while gWindow still points to the window they sit in.
  ClearOverviewRows();
  removeHeaders(*gWindow);
  // The pointer is read out first because the window that holds it is deleted before the bar.
  TResourceDisplay* bar = gWindow->resourceBar;
  delete gWindow;
  gWindow = nullptr;
  delete bar;
}
