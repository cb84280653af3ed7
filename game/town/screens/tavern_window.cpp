// The tavern window: its widgets and film, choosing an offer, its status
// line, the thieves guild opened from it, and the town manager's tavern,
// which places the hired hero in the town's gate.
#include "game/town/screens/tavern_window.h"

#include "game/heroes/hero_record.h"
#include "game/heroes/hero_tables.h"
#include "game/resources/font.h"
#include "game/resources/sound_manager.h"
#include "game/resources/text_tables.h"
#include "game/resources/video.h"
#include "game/shell/format.h"
#include "game/shell/termination.h"
#include "game/state/game.h"
#include "game/state/resource_kinds.h"
#include "game/state/turn_state.h"
#include "game/town/screens/army_strip.h"
#include "game/town/screens/hero_screen_window.h"
#include "game/town/screens/thieves_guild_window.h"
#include "game/town/screens/town_manager.h"
#include "game/town/screens/town_screen_window.h"
#include "game/town/town_record.h"
#include "game/ui/border.h"
#include "game/ui/button.h"
#include "game/ui/text_widget.h"
#include "game/ui/window_manager.h"

#include <algorithm>
#include <new>

// Runs the tavern as a modal window and hands the hired hero back to the caller. RunTavernWindow
// builds a TTavernWindow, fills in its texts and portraits by commands, selects the first offer
// and runs it, then reads from the window manager's modalResult which button ended it. The window
// copies the two offered hero ids when it is built, and selecting, hiring and the status line
// resolve them through Offer. townManager::OpenTavern does the hiring itself, rebuilds the gate's
// army strip and grants the visitor bonuses. The film starts in Open, pauses under the hero screen
// and the guild, and stops in Close.
int gTownDialogOpen = 0;

namespace {

constexpr int kTextDescription = 216;
constexpr int kTextRumour = 217;
// The status lines of "TvrnInfo.txt".
constexpr int kInfoNoGold = 0, kInfoTooManyHeroes = 1, kInfoVisitor = 2, kInfoHire = 3, kInfoOffer = 4,
              kInfoThievesGuild = 5, kInfoPrice = 6, kInfoLeave = 7;
// A frame is 62 by 68 at y 297 and a portrait 58 by 64 at y 299, so the two x tables must stay 2
// apart: frame 70 to 132 around portrait 72 to 130 leaves a rim of 2 pixels on each side.
constexpr int kFrameX[2] = {70, 160};
constexpr int kPortraitX[2] = {72, 162};

// An entry outside the table or without text gives an empty string, so callers can format or show
// the result unchecked.
std::string tavernInfo(int entry) {
  const char* text = entry >= 0 && entry < 8 ? gTavernInfoText[entry] : nullptr;
  return text ? text : "";
}


// The player this machine shows, who need not be the one whose turn it is. ShowItemHelp reads
// gTurn.currentPlayer instead, after checking that the turn is the local human's.
player* viewingPlayer() { return gGame ? &gGame->GetLocalPlayer() : nullptr; }

// The town whose tavern runs; null for the map's.
town* tavernTown(bool fromMap) { return !fromMap && gTownManager ? gTownManager->currentTown : nullptr; }

// The class is clamped before it indexes the traits table, so a value out of range names the
// nearest valid class.
const char* className(const hero& h) {
  const int heroClass = std::clamp<int>(h.heroClass, 0, kHeroClassCount - 1);
  const char* name = gHeroClassTraits[static_cast<size_t>(heroClass)].name;
  return name ? name : "";
}

void startFilm() { StartVideo(kTavernVideo, kTavernVideoX, kTavernVideoY, 0, 0, true, true); }

}  // namespace

// Backpack and worn artifacts are added into one count. The arguments after the format follow the
// order of its placeholders: name, level, class, count. With a count of 1, an ending such as
// "artifacts." becomes "artifact.".
std::string TavernHeroDescription(const hero& offered) {
  const int artifacts = offered.CountBackpackArtifacts(false) + offered.CountWornArtifacts(false);
  std::string text =
      FormatString(GeneralTextOrEmpty(kTextDescription).c_str(), offered.name, int{offered.level}, className(offered),
                   artifacts);
  // One artifact: the plural letter before the closing full stop goes.
  if (artifacts == 1 && text.size() >= 2) text.replace(text.size() - 2, 2, ".");
  return text;
}

TTavernWindow::TTavernWindow(bool map, int x, int y)
    : CAdvPopup(x, y, 395, 504, kWindowSaveUnder | kWindowShadow), fromMap(map) {
  if (gGame) {
    // Both sources are pairs of hero ids, so one reference serves the map's offers and the
    // player's. The ids are copied, and one that names no hero is stored as -1, which Offer turns
    // into null.
    const int32_t(&pair)[2] = fromMap ? gGame->mapTavernHeroes : gGame->GetLocalPlayer().tavernHeroes;
    for (int i = 0; i < 2; ++i) offers[i] = IsValidHeroId(pair[i]) ? pair[i] : -1;
  }
  // Three backgrounds, two frames, six texts, two portraits, the price area and three buttons make
  // 17.
  ownedWidgets.reserve(17);
  Own(new bitmapBorder(0, 0, 395, 504, kTavernBackground, "TPTavern.pcx", 0));
  Own(new bitmapBorder(29, 372, 234, 36, kTavernDescriptionPanel, "TPTavDes.pcx", 0));
  Own(new bitmapBorder(7, 478, 381, 19, kTavernStatusBar, "TPTavRol.pcx", 0));
  // The frames are added before the portraits. The hover search in HandleMessage runs from the
  // last widget to the first, so it finds a portrait before the frame around it.
  for (int i = 0; i < 2; ++i) {
    Own(new bitmapBorder(kFrameX[i], 297, 62, 68, kTavernFirstFrame + i, "TPTavSel.pcx", 0));
  }
  Own(new textWidget(0, 20, 395, 30, "", "bigfont.fnt", 7, kTavernTitle, kAlignCentre, 0));
  Own(new textWidget(35, 188, 326, 80, "", "smalfont.fnt", 1, kTavernRumour, kAlignCentre, 0));
  Own(new textWidget(29, 271, 233, 30, "", "bigfont.fnt", 7, kTavernHeading, kAlignCentre, 0));
  Own(new textWidget(273, 320, 94, 20, "", "smalfont.fnt", 1, kTavernPrice, kAlignCentre, 0));
  Own(new textWidget(29, 372, 234, 40, "", "smalfont.fnt", 1, kTavernDescription, kAlignCentre, 0));
  Own(new textWidget(7, 478, 381, 20, "", "smalfont.fnt", 1, kTavernStatusText, kAlignCentre, 0));
  // The portraits start without a picture. RunTavernWindow sets one for a valid offer, and an
  // empty offer stays bare.
  for (int i = 0; i < 2; ++i) {
    Own(new bitmapBorder(kPortraitX[i], 299, 58, 64, kTavernFirstPortrait + i, nullptr, 0));
  }
  // This area encloses the price text and is added after it, so hovering over the price finds the
  // area, which has a status line, and not the text.
  Own(new border(272, 285, 96, 54, kTavernPriceArea, 0));
  // These buttons do not close the window themselves, since HandleMessage has to record which one
  // was pressed and the guild button must leave the tavern open.
  Own(new button(272, 355, 96, 54, kTavernHire, "TPTav01.def", 0, 1, kButtonNoClose, 13, 0));
  Own(new button(22, 428, 64, 30, kTavernThievesGuild, "TPTav02.def", 0, 1, kButtonNoClose, 't', 0));
  Own(new button(310, 428, 64, 30, kTavernLeave, "iCancel.def", 0, 1, kButtonNoClose, 27, 0));
  AddOwnedWidgets();
}

TTavernWindow::~TTavernWindow() { DeleteOwnedWidgets(); }

// The base class opens the window without updating the screen. The film's frame is then redrawn
// over the fresh window, and the update comes last so both appear together. A nonzero answer from
// the base stops the film again and is passed on.
int TTavernWindow::Open(int priority, bool updateScreen) {
  startFilm();
  const int answer = heroWindow::Open(priority, false);
  if (answer != 0) {
    StopVideo();
    return answer;
  }
  RedrawVideoFrame();
  if (updateScreen) UpdateScreen();
  return answer;
}

// The film stops first, so it is no longer playing when the base class takes the window away.
void TTavernWindow::Close(bool updateScreen) {
  StopVideo();
  heroWindow::Close(updateScreen);
}

// The index is checked before it reaches the offers. The result points at the game's own hero
// record, not a copy, so it outlives the window.
hero* TTavernWindow::Offer(int index) const {
  if (index < 0 || index > 1 || !gGame || !IsValidHeroId(offers[index])) return nullptr;
  return &gGame->heroes[static_cast<size_t>(offers[index])];
}

// Gold equal to the price is enough. The gate is tested only when a town is found, so the map's
// tavern passes that test with a null town.
bool TTavernWindow::HireAllowed() const {
  const player* buyer = viewingPlayer();
  if (!buyer || !Offer(selected)) return false;
  if (buyer->resources[kResourceGold] < gHeroHirePrice || buyer->heroCount >= kMaxPlayerHeroes) return false;
  const town* place = tavernTown(fromMap);
  return !place || place->visitingHero < 0;
}

// Changes the widgets without redrawing, which is left to the caller. An index outside 0 to 1 is
// clamped.
void TTavernWindow::Select(int index) {
  selected = std::clamp(index, 0, 1);
  // One frame shows at a time: selecting 0 shows item 8 and hides item 9, selecting 1 the reverse.
  SetWidgetFlags(kTavernFirstFrame + selected, kWidgetVisible);
  ClearWidgetFlags(kTavernFirstFrame + 1 - selected, kWidgetVisible);
  // Kept as a member because RunTavernWindow reads it after the modal loop has ended.
  chosen = Offer(selected);
  const std::string description = chosen ? TavernHeroDescription(*chosen) : std::string();
  SendCommand(kEventCommand, kCommandSetText, kTavernDescription, reinterpret_cast<intptr_t>(description.c_str()));
  // The button is shaded for whatever reason HireAllowed refuses, such as missing gold or an
  // occupied gate, not just for an empty offer.
  if (HireAllowed()) {
    ClearWidgetFlags(kTavernHire, kShadeValue);
  } else {
    SetWidgetFlags(kTavernHire, kShadeValue);
  }
}

// An item without a case, including -1 for nothing under the mouse, leaves the text empty and so
// clears the line.
void TTavernWindow::ShowItemHelp(int itemId) {
  std::string text;
  switch (itemId) {
    case kTavernFirstPortrait:
    case kTavernFirstPortrait + 1:
      if (const hero* offered = Offer(itemId - kTavernFirstPortrait)) {
        text = FormatString(tavernInfo(kInfoOffer).c_str(), offered->name);
      }
      break;
    case kTavernHire: {
      // Off this machine's turn the line stays empty.
      if (!gTurn.IsLocalHumanTurn()) break;
      const town* place = tavernTown(fromMap);
      // The first obstacle found is the one told: a player short of gold who also has a visitor in
      // the gate reads about the gold.
      if (gTurn.currentPlayer->resources[kResourceGold] < gHeroHirePrice) {
        text = tavernInfo(kInfoNoGold);
      } else if (gTurn.currentPlayer->heroCount >= kMaxPlayerHeroes) {
        text = FormatString(tavernInfo(kInfoTooManyHeroes).c_str(), kMaxPlayerHeroes);
      } else if (place && place->visitingHero >= 0) {
        text = tavernInfo(kInfoVisitor);
      } else if (const hero* offered = Offer(selected)) {
        text = FormatString(tavernInfo(kInfoHire).c_str(), offered->name, className(*offered));
      }
      break;
    }
    case kTavernThievesGuild: text = tavernInfo(kInfoThievesGuild); break;
    case kTavernPriceArea: text = tavernInfo(kInfoPrice); break;
    case kTavernLeave: text = tavernInfo(kInfoLeave); break;
    default: break;
  }
  SendCommand(kEventCommand, kCommandSetText, kTavernStatusText, reinterpret_cast<intptr_t>(text.c_str()));
  // The bar is redrawn together with the text, because its picture has to cover the previous line.
  Redraw(false, kTavernStatusBar, kTavernStatusText);
  // The widget's position is relative to the window, so the window's own x and y are added for the
  // screen rectangle.
  if (gWindowManager) gWindowManager->UpdateScreenRect(x + 7, y + 478, 381, 20);
}

// The base class sees the event first, and a nonzero answer from it is final.
int TTavernWindow::HandleMessage(uiEvent* event) {
  if (const int answer = CAdvPopup::HandleMessage(event)) return answer;
  if (event->type == kEventMouseMove) {
    // A shaded hire button still tells why it cannot be pressed.
    int hovered = -1;
    if (const widget* hire = FindWidget(kTavernHire); hire && hire->ContainsPoint(event->x, event->y)) {
      hovered = kTavernHire;
    }
    // The list is walked backwards so that a widget added later wins over one it overlaps. The
    // walk ends at the first hit and is skipped when the hire button was already found.
    for (auto it = ownedWidgets.rbegin(); it != ownedWidgets.rend() && hovered < 0; ++it) {
      const widget* under = *it;
      const bool shown = (under->flags & kWidgetVisible) && (under->flags & kWidgetMouseSensitive);
      if (shown && under->itemId >= 0 && under->ContainsPoint(event->x, event->y)) hovered = under->itemId;
    }
    // The line is rewritten when the item or the modifiers change, so moving within one widget
    // causes no redraw.
    if (hovered != lastHoveredItem || event->flags != lastHoveredModifiers) {
      lastHoveredItem = hovered;
      lastHoveredModifiers = event->flags;
      ShowItemHelp(hovered);
    }
    return kEventTaken;
  }
  if (event->type != kEventCommand) return kEventTaken;
  const int item = event->itemId;
  const bool onPortrait = item == kTavernFirstPortrait || item == kTavernFirstPortrait + 1;
  if (onPortrait && (event->subtype == kCommandPressed || event->subtype == kCommandHelp)) {
    const int offer = item - kTavernFirstPortrait;
    // An empty offer cannot be chosen.
    if (!Offer(offer)) return kEventTaken;
    Select(offer);
    // A right press selects the offer too, then shows the hero with the film paused.
    if (event->flags & kEventFromRightButton) {
      PauseVideo();
      ShowHeroScreen(offers[offer], true, false, true, true);
      VideoResumeHook();
      ResumeVideo();
    }
    if (!IsVideoPlaying()) startFilm();
    // Redrawing the window paints over the film's area, so the current frame is put back
    // afterwards.
    Redraw(true);
    RedrawVideoFrame();
    return kEventTaken;
  }
  if (event->subtype != kCommandClicked) return kEventTaken;
  if (item == kTavernThievesGuild) {
    auto* guild = new (std::nothrow) TThievesGuildWindow(-1);
    if (!guild) HandleOutOfMemory();
    PauseVideo();
    guild->RunModal(false);
    ResumeVideo();
    delete guild;
    RedrawVideoFrame();
    return kEventTaken;
  }
  if (item == kTavernHire || item == kTavernLeave) {
    // The result is stored here because the event's own item is overwritten below with the close
    // code, which no longer tells hiring from leaving.
    if (gWindowManager) gWindowManager->modalResult = item;
    event->subtype = kCommandClose;
    event->itemId = kDialogClosedByCommand;
    return kEventAct;
  }
  return kEventTaken;
}

// The flag stays set from before the window is built until after it is deleted.
hero* RunTavernWindow(bool fromMap) {
  gTownDialogOpen = 1;
  auto* window = new (std::nothrow) TTavernWindow(fromMap, kTavernX, kTavernY);
  if (!window) HandleOutOfMemory();
  window->HandleHotKey(kScreenTextsTavern);
  const int local = gGame ? std::clamp(gGame->GetLocalPlayerIndex(), 0, kPlayerCount - 1) : 0;
  window->SendCommand(kEventCommand, kCommandSetPlayerColour, kTavernBackground, local);
  // Outside the local human's turn the rumour stays blank.
  if (gTurn.IsLocalHumanTurn() && gGame) {
    const std::string rumour = FormatString(GeneralTextOrEmpty(kTextRumour).c_str(), gGame->rumourText);
    window->SendCommand(kEventCommand, kCommandSetText, kTavernRumour, reinterpret_cast<intptr_t>(rumour.c_str()));
  }
  const std::string price = FormatString("%d", gHeroHirePrice);
  window->SendCommand(kEventCommand, kCommandSetText, kTavernPrice, reinterpret_cast<intptr_t>(price.c_str()));
  for (int i = 0; i < 2; ++i) {
    if (const hero* offered = window->Offer(i)) {
      const std::string portrait = HeroPortraitName(offered->portrait, true);
      window->SendCommand(kEventCommand, kCommandSetPicture, kTavernFirstPortrait + i,
                          reinterpret_cast<intptr_t>(portrait.c_str()));
    }
  }
  // Selecting before the loop lets the window open with its frame, description and hire button
  // already right. If offer 0 is empty, chosen is null until the other portrait is pressed.
  window->Select(0);
  // Select sets and clears the shade flag alone, so disabling the button here is a separate step.
  if (!gTurn.IsLocalHumanTurn()) window->SendCommand(kEventCommand, kCommandSetFlags, kTavernHire, kDisableValue);
  window->RunModal(false);
  // The choice must be read before the window is deleted. Any result other than the hire button
  // gives null.
  hero* hired = gWindowManager && gWindowManager->modalResult == kTavernHire ? window->chosen : nullptr;
  delete window;
  gTownDialogOpen = 0;
  return hired;
}

// The hero is hired first and the screen is changed afterwards. If HireHero refuses, the town is
// redrawn and nothing else follows.
void townManager::OpenTavern() {
  if (!currentTown || !gGame) return;
  const hero* offer = RunTavernWindow(false);
  if (!offer) return;
  town& shown = *currentTown;
  const int local = gGame->GetLocalPlayerIndex();
  if (!shown.HireHero(offer->id, local)) return Redraw();
  Redraw();
  hero* hired = TownHeroOfId(shown.visitingHero);
  // Taken before the strip is replaced, so that the dissolve below has the old picture to start
  // from.
  if (gWindowManager) gWindowManager->SaveScreenArea(kTownStripX, kTownBottomStripY, kStripWidth, kStripHeight);
  if (bottomStrip) bottomStrip->Delete(1);
  bottomStrip = new (std::nothrow)
      armyStrip(kTownStripX, kTownBottomStripY, 1, kStripHero, hired ? hired->portrait : -1,
                hired ? hired->owner : local, hired, hired ? &hired->army : nullptr, 0, false, window);
  if (!bottomStrip) HandleOutOfMemory();
  const SampleHandle sample = PlayNamedSample("buildtwn.82M");
  // From here the window and both strips are drawn anew, then the dissolve brings in the gate's
  // strip. The sample started before the drawing is waited for at the end, and the bonuses follow
  // once the hero is on view.
  ClearArmySelection();
  if (window) window->Redraw(false);
  if (topStrip) topStrip->Refresh(true, -1);
  bottomStrip->Refresh(true, -1);
  if (gWindowManager) gWindowManager->DissolveArea(kTownStripX, kTownBottomStripY, kStripWidth, kStripHeight);
  WaitAndReleaseSample(sample, -1);
  if (hired) shown.GiveVisitorBonuses(*hired);
}
