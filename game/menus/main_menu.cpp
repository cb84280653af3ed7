// The main menu and the game-type menu with their event handlers.
#include "game/menus/main_menu.h"

#include "game/resources/general_text_ids.h"
#include "game/resources/sound_manager.h"
#include "game/resources/text_tables.h"
#include "game/resources/video.h"
#include "game/shell/idle_pump.h"
#include "game/shell/key_symbols.h"
#include "game/shell/utilities.h"
#include "game/state/game.h"
#include "game/ui/border.h"
#include "game/ui/button.h"
#include "game/ui/requester.h"
#include "game/ui/widget.h"
#include "game/ui/window_manager.h"

// Builds two full-screen windows from button tables and runs each one modally with its own event
// handler. DoModal starts the music, hands the window to the window manager and returns the
// manager's modalResult. A handler stores the chosen item id there first, then turns the event
// into a close command through endMenu. The same handlers keep the film going: after a new frame
// or a moved highlight they redraw the widgets and show the frame. The constructors publish the
// window in a global that the handlers check before they draw, and the destructors clear it.
TMainMenu* gMainMenu = nullptr;
TGameTypeWindow* gGameTypeWindow = nullptr;
// -1 matches no button id, so the first move onto a button counts as a change and lights it.
int gMainMenuHoverId = -1;
int gGameTypeHoverId = -1;
// The first main-menu event clears this, so later events skip the disk-space test while it stays
// 0.
uint8_t gCheckDiskSpaceOnce = 1;
const char* const gGameTypePictures[2] = {"newgame.pcx", "loadgame.pcx"};

namespace {

uint64_t (*gFreeDiskSpaceSource)() = nullptr;

constexpr int kButtonWidth = 250, kButtonHeight = 140;
// One past kGameTypeBack (104), so the id range 100 to 105 redraws the game-type buttons and the
// caption together.
constexpr int kCaptionId = 105;
constexpr int kTextNoDiskSpace = 708;
constexpr int kHelpMainMenu = 0;
constexpr int kHelpGameType = 1;
constexpr const char* kMenuMusic = "MainMenu";

struct MenuButton {
  int itemId;
  int x;
  int y;
  const char* sprite;
  int hotKey;
};
const MenuButton kMainButtons[] = {
    {kMainNewGame, 520, 4, "mmenung.def", 'n'},     {kMainLoadGame, 520, 114, "mmenulg.def", 'l'},
    {kMainHighScores, 520, 224, "mmenuhs.def", 'h'}, {kMainCredits, 520, 334, "mmenucr.def", 'c'},
    {kMainQuit, 520, 431, "mmenuqt.def", kKeyEscape},
};
// In creation order.
const MenuButton kGameTypeButtons[] = {
    {kGameTypeSingle, 526, 7, "gtsingl.def", 's'},      {kGameTypeCampaign, 526, 227, "gtcampn.def", 'c'},
    {kGameTypeTutorial, 526, 337, "gttutor.def", 't'},  {kGameTypeMultiplayer, 526, 117, "gtmulti.def", 'm'},
    {kGameTypeBack, 526, 427, "gtback.def", kKeyEscape},
};

void addButtons(heroWindow& window, const MenuButton* buttons, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    const MenuButton& b = buttons[i];
    window.Own(new button(b.x, b.y, kButtonWidth, kButtonHeight, b.itemId, b.sprite, 0, 1, kButtonNoClose, b.hotKey, 2));
  }
}

void playMenuMusic() {
  if (gSoundManager) gSoundManager->PlayMusic(kMenuMusic, 0, true);
}

// The right button's press and its help command both count, so either one brings up the help text.
bool isRightButtonHelp(const uiEvent& event) {
  return event.type == kEventCommand && (event.flags & kEventFromRightButton) &&
         (event.subtype == kCommandPressed || event.subtype == kCommandHelp);
}

// The pair is the button's distance from the menu's first id: credits (104) less new game (101)
// gives pair 3. A pair beyond the block shows nothing; the section itself is not checked.
void showHelpPair(int section, size_t pair) {
  const std::vector<HelpTextPair>& block = gHelpText[section];
  if (pair < block.size()) ShowRequester(block[pair].text, kRequesterPopup);
}

// Moves the highlight to the button under the pointer; answers whether it
// changed.
bool followPointer(heroWindow& window, const uiEvent& event, int& hoverId, const int* ids, size_t count) {
  const int under = window.WidgetIdAt(event.x, event.y);
  // Moves inside the same widget stop here, which spares a full redraw for every mouse step.
  if (under == hoverId) return false;
  hoverId = under;
  for (size_t i = 0; i < count; ++i) window.ClearWidgetFlags(ids[i], kWidgetHighlighted);
  // The widget under the pointer may be no button, such as the caption. The old highlight is then
  // cleared and no new one set, but the change still counts.
  bool onButton = false;
  for (size_t i = 0; i < count; ++i) onButton = onButton || ids[i] == under;
  if (onButton) window.SetWidgetFlags(under, kWidgetHighlighted);
  return true;
}

// Draws the menu's widgets again, from first to last, and puts them on the
// screen: all of them when the highlight moved, else (a new frame of the
// menu's film, drawn under them) only those over the frame; the buttons
// beside the film are left as they are. The widgets over the film do not
// overlap one another, so each is drawn on its own.
void redrawOverFilm(heroWindow& window, int firstId, int lastId, bool all) {
  // Neighbouring button boxes overlap: new game covers y 4 to 143 and load game starts at 114. The
  // whole range is therefore drawn in one pass before any of it goes to the screen.
  if (all) window.Redraw(false, firstId, lastId);
  for (int id = firstId; id <= lastId; ++id) {
    const widget* w = window.FindWidget(id);
    if (!w) continue;
    // Widget positions are relative to the window, while the film and the screen update take
    // screen positions.
    const int x = window.x + w->x, y = window.y + w->y;
    if (!all) {
      if (!VideoFrameMeets(x, y, w->width, w->height)) continue;
      window.Redraw(false, id, id);
    }
    if (gWindowManager) gWindowManager->UpdateScreenRect(x, y, w->width, w->height);
  }
}

// Rewrites the caller's event in place into the close command. The modal result must be set
// before, since this does not touch it.
int endMenu(uiEvent* event) {
  event->type = kEventCommand;
  event->subtype = kCommandClose;
  event->itemId = kDialogClosedByCommand;
  return kEventAct;
}

const int kMainIds[] = {kMainNewGame, kMainLoadGame, kMainHighScores, kMainCredits, kMainQuit};
const int kGameTypeIds[] = {kGameTypeSingle, kGameTypeCampaign, kGameTypeTutorial, kGameTypeMultiplayer,
                            kGameTypeBack};

}  // namespace

void SetFreeDiskSpaceSource(uint64_t (*source)()) { gFreeDiskSpaceSource = source; }

uint64_t MenuFreeDiskSpace() { return gFreeDiskSpaceSource ? gFreeDiskSpaceSource() : GetFreeDiskSpace(); }

TMainMenu::TMainMenu() : heroWindow(0, 0, 800, 600, 0) {
  ownedWidgets.reserve(10);
  addButtons(*this, kMainButtons, std::size(kMainButtons));
  AddOwnedWidgets();
  gMainMenu = this;
}

TMainMenu::~TMainMenu() {
  gMainMenu = nullptr;
  DeleteOwnedWidgets();
}

int TMainMenu::DoModal() {
  playMenuMusic();
  // Without a window manager nothing can be shown, so the answer is the one that leaves the menu.
  if (!gWindowManager) return kMainQuit;
  gWindowManager->RunModal(this, HandleMainMenuEvent, false);
  return gWindowManager->modalResult;
}

TGameTypeWindow::TGameTypeWindow(int index) : heroWindow(0, 0, 800, 600, 0) {
  ownedWidgets.reserve(9);
  // Any index but 1 falls back to the new-game caption, which keeps the table access in range.
  const int picture = index == 1 ? 1 : 0;
  Own(new bitmapBorder16(114, 312, 300, 48, kCaptionId, gGameTypePictures[picture], 2048));
  addButtons(*this, kGameTypeButtons, std::size(kGameTypeButtons));
  AddOwnedWidgets();
  gGameTypeWindow = this;
  // Building the window clears the tutorial flag, so a tutorial choice has to set it after the
  // window has closed, as RunLoadGameMenu does.
  if (gGame) gGame->tutorial = 0;
}

TGameTypeWindow::~TGameTypeWindow() {
  DeleteOwnedWidgets();
  gGameTypeWindow = nullptr;
}

int TGameTypeWindow::DoModal() {
  playMenuMusic();
  if (!gWindowManager) return kGameTypeBack;
  gWindowManager->RunModal(this, HandleGameTypeEvent, false);
  return gWindowManager->modalResult;
}

int HandleMainMenuEvent(uiEvent* event) {
  bool end = false;
  if (gCheckDiskSpaceOnce) {
    gCheckDiskSpaceOnce = 0;
    const uint64_t free = MenuFreeDiskSpace();
    // Exactly 5,242,880 free bytes still pass; one byte less ends the menu.
    if (free < kLeastFreeDiskSpace) {
      ShowRequester(GeneralTextOrEmpty(kTextNoDiskSpace).c_str(), kRequesterOk);
      // Set after the requester, because a requester leaves its own answer in the same
      // modalResult.
      if (gWindowManager) gWindowManager->modalResult = kMainQuit;
      end = true;
    }
  }
  PumpIdle();
  if (gWindowManager && gWindowManager->IsFadeHeld()) gWindowManager->SetFade(kFadeFromBlack, 4, false);
  bool highlightChanged = false;
  if (!end && isRightButtonHelp(*event) && event->itemId >= kMainNewGame && event->itemId <= kMainQuit) {
    showHelpPair(kHelpMainMenu, static_cast<size_t>(event->itemId - kMainNewGame));
  } else if (!end && event->type == kEventCommand) {
    // Commands of other items are left untaken, and this return also skips the film update below.
    if (event->itemId < kMainNewGame || event->itemId > kMainQuit) return kEventNotTaken;
    if (event->subtype == kCommandClicked) {
      if (event->itemId == kMainQuit) {
        PauseVideo();
        ShowRequester(GeneralTextOrEmpty(kTextQuitQuestion).c_str(), kRequesterOkCancelPair);
        ResumeVideo();
        const bool quit = gWindowManager && gWindowManager->modalResult == kRequesterAnswerPairOk;
        // The requester's answer must not stay behind as the menu's result: a confirmed quit
        // becomes kMainQuit, a refused one -1, and the menu goes on.
        if (gWindowManager) gWindowManager->modalResult = quit ? kMainQuit : -1;
        end = quit;
      } else {
        if (gWindowManager) gWindowManager->modalResult = event->itemId;
        end = true;
      }
    }
  } else if (!end && event->type == kEventMouseMove && gMainMenu) {
    highlightChanged = followPointer(*gMainMenu, *event, gMainMenuHoverId, kMainIds, std::size(kMainIds));
  }
  // UpdateVideo stands first so that it runs on each event that gets here; behind the highlight
  // test it would be skipped whenever the highlight moved.
  if ((UpdateVideo() || highlightChanged) && gMainMenu) {
    redrawOverFilm(*gMainMenu, kMainNewGame, kMainQuit, highlightChanged);
    ShowVideoFrame();
  }
  return end ? endMenu(event) : kEventTaken;
}

// Works like the main menu's handler, but commands it has no use for are reported as taken and
// still reach the film update.
int HandleGameTypeEvent(uiEvent* event) {
  PumpIdle();
  bool end = false;
  bool highlightChanged = false;
  if (isRightButtonHelp(*event) && event->itemId >= kGameTypeSingle && event->itemId <= kGameTypeBack) {
    showHelpPair(kHelpGameType, static_cast<size_t>(event->itemId - kGameTypeSingle));
  } else if (event->type == kEventCommand && event->subtype == kCommandClicked && event->itemId >= kGameTypeSingle &&
             event->itemId <= kGameTypeBack) {
    if (gWindowManager) gWindowManager->modalResult = event->itemId;
    end = true;
  } else if (event->type == kEventMouseMove && gGameTypeWindow) {
    highlightChanged =
        followPointer(*gGameTypeWindow, *event, gGameTypeHoverId, kGameTypeIds, std::size(kGameTypeIds));
  }
  if ((UpdateVideo() || highlightChanged) && gGameTypeWindow) {
    redrawOverFilm(*gGameTypeWindow, kGameTypeSingle, kCaptionId, highlightChanged);
    ShowVideoFrame();
  }
  return end ? endMenu(event) : kEventTaken;
}
