// The adventure map's full-screen window: its widgets, the hero and town
// lists, the roll-over line and right-click help, the buttons whose
// pictures follow the game's state, and the bottom-view slot.
#include "game/adventure/adventure_map_window.h"

#include "game/adventure/adv_manager.h"
#include "game/adventure/adventure_chat_line.h"
#include "game/adventure/map_view.h"
#include "game/heroes/hero_record.h"
#include "game/heroes/hero_tables.h"
#include "game/net/chat_log.h"
#include "game/resources/general_text_ids.h"
#include "game/resources/text_tables.h"
#include "game/shell/display.h"
#include "game/shell/format.h"
#include "game/state/game.h"
#include "game/state/map_data.h"
#include "game/state/player.h"
#include "game/state/turn_state.h"
#include "game/town/town_record.h"
#include "game/ui/border.h"
#include "game/ui/button.h"
#include "game/ui/icon_widget.h"
#include "game/ui/mouse_manager.h"
#include "game/ui/requester.h"
#include "game/ui/resource_display.h"
#include "game/ui/text_entry_widget.h"
#include "game/ui/text_widget.h"
#include "game/ui/window_manager.h"

#include <algorithm>
#include <utility>

namespace {

// The adventure screen's block of the help texts (27 pairs).
constexpr int kAdventureHelpSection = 4;
// Widget flags of the command values the window sends.
constexpr int kInactiveValue = kWidgetFrozen;
// enableForHero sends both bits in one command: setting them shades the button, clearing them
// enables it.
constexpr int kShowAtOnce = kWidgetUpdateScreen | kWidgetShaded;
constexpr int kChatLineLength = 127;
// The chat display's rows over the map.
constexpr int kChatDisplayRows = 20;
// Right edge of the help pop-up, 8 pixels inside the map view, which spans x 8 to 600. The
// pop-up's x is this minus its measured width, so a text 200 wide opens at 392.
constexpr int kRightHelpEdge = 592;
constexpr int kQuickViewX = 508;
constexpr const char* kEmptyPortrait = "hpsxxx.pcx";
// Drawn over a portrait that is already on the window, to mark the selected hero. It replaces the
// widget's picture, so the portrait has to be sent again before the next plain draw.
constexpr const char* kSelectedPortrait = "hpsyyy.pcx";

// One row of a button table, handed to the button constructor as it stands. The window sits at
// 0,0, so the positions are screen positions.
struct commandButton {
  int itemId;
  int x;
  int y;
  int width;
  int height;
  const char* sprite;
  char hotKey;
};
// The sprites and keys of the level and sleep buttons are only their first ones: SetLevelButton
// and SetSleepButtonPicture change them later. The rows are added in this order, ahead of the list
// slots.
constexpr commandButton kButtons[] = {
    {kAdvItemKingdom, 679, 196, 32, 32, "iam002.def", 'k'},
    {kAdvItemLevelButton, 711, 196, 32, 32, "iam010.def", 'u'},
    {kAdvItemQuestLog, 679, 228, 32, 32, "iam004.def", 'q'},
    {kAdvItemSleep, 711, 228, 32, 32, "iam005.def", 'z'},
    {kAdvItemMove, 679, 260, 32, 32, "iam006.def", 'm'},
    {kAdvItemCastSpell, 711, 260, 32, 32, "iam007.def", 'c'},
    {kAdvItemAdventureOptions, 679, 292, 32, 32, "iam008.def", 'a'},
    {kAdvItemSystemOptions, 711, 292, 32, 32, "iam009.def", 'o'},
    {kAdvItemNextHero, 679, 324, 64, 32, "iam000.def", 'h'},
    {kAdvItemEndTurn, 679, 356, 64, 32, "iam001.def", 'e'},
    {kAdvItemHeroListUp, 609, 196, 64, 16, "iam012.def", 0},
    {kAdvItemHeroListDown, 609, 372, 64, 16, "iam013.def", 0},
};
// Kept apart from kButtons because the constructor adds these two after the hero slots and before
// the town icons.
constexpr commandButton kTownListButtons[] = {
    {kAdvItemTownListUp, 747, 196, 48, 16, "iam014.def", 0},
    {kAdvItemTownListDown, 747, 372, 48, 16, "iam015.def", 0},
};

void copyToScreen(int x, int y, int width, int height) {
  if (gWindowManager) gWindowManager->UpdateScreenRect(x, y, width, height);
}

// The player whose lists the window shows; null when it is not human.
player* listedPlayer() {
  // Callers take null as an empty list: the slot lookups answer -1 and the list updates return
  // without drawing.
  if (!gGame) return nullptr;
  player& local = gGame->GetLocalPlayer();
  return local.IsHuman() ? &local : nullptr;
}

// Null when the item has no help index or the loaded section is too short for it, so callers must
// test the result. Several items can share one pair.
const HelpTextPair* helpPair(int itemId) {
  const int pair = TAdventureMapWindow::GetHelpIndex(itemId);
  const std::vector<HelpTextPair>& pairs = gHelpText[kAdventureHelpSection];
  return pair >= 0 && static_cast<size_t>(pair) < pairs.size() ? &pairs[static_cast<size_t>(pair)] : nullptr;
}

// The first list position from which index shows among five, kept inside
// the list.
int32_t firstShowing(int32_t first, int index, int count) {
  // Index -1 means no entry is asked for and keeps the position, as does an entry that already
  // shows. Refreshing a list therefore doesn't scroll it.
  if (index < 0 || (index >= first && index < first + kAdvListSlots)) return first;
  // With 8 entries, index 6 gives min(6, 3) = 3, so positions 3 to 7 show and the last slot is
  // filled. With 3 entries the bound is -2 and the outer max brings it back to 0.
  return std::max(0, std::min(index, count - kAdvListSlots));
}

}  // namespace

TAdventureMapWindow::TAdventureMapWindow()
    : heroWindow(0, 0, gScreenLayer.screenWidth, gScreenLayer.screenHeight, kWindowBackground) {
  // Keeps the widgets in creation order for the loop at the end, which adds them to the window and
  // gives them their help texts.
  std::vector<widget*> made;
  // Own enters the widget among those that DeleteOwnedWidgets frees. The pointers kept in the
  // window's fields are therefore not to be deleted separately.
  auto add = [&](widget* w) {
    made.push_back(Own(w));
    return w;
  };
  mapViewArea = add(new border(8, 8, 592, 544, kAdvItemMapView, 1));
  radarArea = add(new border(630, 26, 144, 144, kAdvItemRadar, 1));
  add(new border(605, 389, 188, 182, kAdvItemBottomView, 1));
  auto addButton = [&](const commandButton& b) {
    add(new button(b.x, b.y, b.width, b.height, b.itemId, b.sprite, 0, 1, kButtonNoClose, b.hotKey, 0));
  };
  for (const commandButton& b : kButtons) addButton(b);
  // Slots are 32 pixels apart, so slot 2 starts at y 276. The five end at 372, exactly where the
  // down button starts, and the up button ends at 212 where the first begins. The portraits have
  // no picture until UpdateHeroSlot sends one.
  for (int n = 0; n < kAdvListSlots; ++n) {
    add(new bitmapBorder(617, 212 + 32 * n, 48, 32, kAdvItemHeroPortrait + n, nullptr, 2048));
  }
  // The movement bars stand left of the portraits and the spell point bars right of them, both one
  // pixel lower than the portrait. UpdateHeroSlot's copy to the screen is sized to cover all
  // three.
  for (int n = 0; n < kAdvListSlots; ++n) {
    add(new iconWidget(610, 213 + 32 * n, 8, 32, kAdvItemMovementBar + n, "imobil.def", 0, 0, false, 0,
                       kIconStyleSprite));
  }
  for (int n = 0; n < kAdvListSlots; ++n) {
    add(new iconWidget(666, 213 + 32 * n, 8, 32, kAdvItemSpellBar + n, "imana.def", 0, 0, false, 0,
                       kIconStyleSprite));
  }
  for (const commandButton& b : kTownListButtons) addButton(b);
  for (int n = 0; n < kAdvListSlots; ++n) {
    add(new iconWidget(747, 212 + 32 * n, 48, 32, kAdvItemTownIcon + n, "itpa.def", 0, 0, false, 0,
                       kIconStyleSprite));
  }
  // add returns a plain widget pointer; the cast is sound because the object is created with that
  // very type in the same expression.
  rollOverBar = static_cast<bitmapBackedTextWidget*>(add(
      new bitmapBackedTextWidget(8, 556, 592, 18, nullptr, "smalfont.fnt", "AdRollvr.pcx", 1, kAdvItemRollOver, 1)));
  chatDisplay = static_cast<textWidget*>(
      add(new textWidget(54, 100, 520, 440, nullptr, "medfont.fnt", 13, kAdvItemChatDisplay, 8, 0)));
  // The chat line shares the roll-over line's place and stays hidden and
  // inactive until chat is opened.
  chatLine = static_cast<CAdventurMapChatEdit*>(
      add(new CAdventurMapChatEdit(8, 556, 592, 18, kChatLineLength, kAdvItemChatLine)));
  for (widget* w : made) {
    AddWidget(w);
    if (const HelpTextPair* pair = helpPair(w->itemId)) w->SetHelpText(pair->name, pair->text, false);
  }
  // Not passed through Own, so the destructor deletes it by itself, and UpdateRollOver has to ask
  // it separately what lies under the mouse.
  resourceBar = new TResourceDisplay(this, false);
  bottomView = nullptr;
}

// The resource display and the bottom panel are held outside the owned widgets and are deleted one
// by one, before the widgets go.
TAdventureMapWindow::~TAdventureMapWindow() {
  delete resourceBar;
  resourceBar = nullptr;
  RemoveBottomView();
  DeleteOwnedWidgets();
}

// Only the frozen bit changes, so a button that was shaded before the controls were disabled is
// still shaded when they come back.
void TAdventureMapWindow::SetControlsDisabled(bool disable) {
  for (widget* w : ownedWidgets) w->SendCommand(disable ? kCommandSetFlags : kCommandClearFlags, kInactiveValue);
}

// Takes ownership of the panel and deletes the one before it. The panel must not be the one
// already held, which would be deleted first and then kept as a dangling pointer. Null leaves the
// slot empty.
void TAdventureMapWindow::SetBottomView(type_bottom_view_window* panel) {
  RemoveBottomView();
  bottomView = panel;
}

void TAdventureMapWindow::RemoveBottomView() {
  delete bottomView;
  bottomView = nullptr;
}

// A call from the idle loop animates only while animateBottomViewWhileIdle is set; other calls
// animate whenever there is a panel.
void TAdventureMapWindow::AnimateBottomView(bool fromIdle) {
  if ((!fromIdle || animateBottomViewWhileIdle) && bottomView) bottomView->Animate();
}

void TAdventureMapWindow::RedrawBottomView(bool updateScreen) {
  if (!bottomView) return;
  bottomView->Redraw(false);
  if (updateScreen) copyToScreen(bottomView->ScreenX(), bottomView->ScreenY(), bottomView->width, bottomView->height);
}

// The same id as both ends of the range limits the redraw to one item. The copy to the screen
// comes after it, so that the new picture is what gets copied.
void TAdventureMapWindow::RedrawItem(int itemId, bool updateScreen) {
  Redraw(false, itemId, itemId);
  if (!updateScreen) return;
  if (const widget* w = FindWidget(itemId)) copyToScreen(w->ScreenX(), w->ScreenY(), w->width, w->height);
}

void TAdventureMapWindow::RedrawChatDisplay(bool updateScreen) { RedrawItem(kAdvItemChatDisplay, updateScreen); }

// Redraws the display without copying it to the screen; the caller has to bring it there.
void TAdventureMapWindow::ShowChatLog() {
  gChatLog.ShowInWidget(chatDisplay, true, kChatDisplayRows);
  RedrawChatDisplay(false);
}

// updateScreen counts only together with redraw: without a fresh drawing there is nothing new to
// copy.
void TAdventureMapWindow::UpdateResourceBar(bool redraw, bool updateScreen) {
  if (resourceBar) resourceBar->Update(redraw, redraw && updateScreen);
}

// Works on the adventure manager's window, not on one passed in, and does nothing while that is
// not set. The cast passes over items that are missing or are not buttons.
void SetAdventureButtonColour(int itemId, int playerIndex) {
  if (!gAdvManager || !gAdvManager->window) return;
  if (auto* found = dynamic_cast<button*>(gAdvManager->window->FindWidget(itemId))) found->SetPlayerColor(playerIndex);
}

// Walks every id from the kingdom button to the end turn button, so these ids must stay
// consecutive. Without a game the colours of player 0 are used.
void TAdventureMapWindow::SetPlayerColour(bool redraw, bool updateScreen) {
  const int local = gGame ? gGame->GetLocalPlayerIndex() : 0;
  for (int id = kAdvItemKingdom; id <= kAdvItemEndTurn; ++id) SetAdventureButtonColour(id, local);
  if (!redraw) return;
  Redraw(false, kAdvItemKingdom, kAdvItemEndTurn);
  if (updateScreen) copyToScreen(0, 0, gScreenLayer.screenWidth, gScreenLayer.screenHeight);
}

// Turns an item id into its pair in the help section: item 3 gives pair 2, and items 15 to 29 all
// give pair 14. The ids are written as numbers here, so renumbering the kAdvItem constants means
// changing this too. Callers read a negative result as no help.
int TAdventureMapWindow::GetHelpIndex(int itemId) {
  if (itemId >= 1 && itemId <= 14) return itemId - 1;
  if (itemId >= 15 && itemId <= 29) return 14;
  if (itemId == 30) return 15;
  if (itemId == 31) return 16;
  if (itemId >= 32 && itemId <= 36) return 17;
  if (itemId == 1008) return 25;
  if (itemId == 200) return 26;
  return ResourceBarHelpIndex(itemId);
}

// The slot counts from the first shown position: with firstHeroShown 2, slot 3 is the player's
// sixth hero. The answer is a hero id, or -1 for an empty slot, and the position is held within
// both the count and the array.
int TAdventureMapWindow::HeroInSlot(int slot) const {
  const player* listed = listedPlayer();
  const int position = firstHeroShown + slot;
  if (!listed || slot < 0 || position < 0 || position >= listed->heroCount || position >= kMaxPlayerHeroes) return -1;
  return IsValidHeroId(listed->heroes[position]) ? listed->heroes[position] : -1;
}

int TAdventureMapWindow::TownInSlot(int slot) const {
  const player* listed = listedPlayer();
  const int position = firstTownShown + slot;
  if (!listed || slot < 0 || position < 0 || position >= listed->townCount || position >= kMaxPlayerTowns) return -1;
  const int id = listed->towns[position];
  // The cast turns a negative id into a huge number, so the one comparison refuses both negative
  // ids and ids past the end.
  return gGame && static_cast<size_t>(id) < gGame->towns.size() ? id : -1;
}

// True means the click was answered. A slot counts as answered even when it is empty, in which
// case the quick view is asked for id -1.
bool TAdventureMapWindow::ShowRightClickHelp(const uiEvent& event) {
  const int id = event.itemId;
  if (id >= kAdvItemHeroPortrait && id < kAdvItemHeroPortrait + kAdvListSlots) {
    const widget* portrait = FindWidget(id);
    if (!portrait) return false;
    if (gAdvManager) gAdvManager->ShowQuickHero(HeroInSlot(id - kAdvItemHeroPortrait), kQuickViewX,
                                                portrait->ScreenY() + portrait->height / 2);
    return true;
  }
  if (id >= kAdvItemTownIcon && id < kAdvItemTownIcon + kAdvListSlots) {
    const widget* icon = FindWidget(id);
    if (!icon) return false;
    if (gAdvManager) gAdvManager->ShowQuickTown(TownInSlot(id - kAdvItemTownIcon), kQuickViewX,
                                                icon->ScreenY() + icon->height / 2);
    return true;
  }
  // The movement and spell point bars are outside the portrait range above, so they get their help
  // text here instead of the hero's quick view.
  const HelpTextPair* pair = helpPair(id);
  if (!pair) return false;
  const auto [width, height] = MeasureRequester(pair->text);
  // Centred vertically and then raised by 10: a text 100 high on a screen 600 high opens at y 240.
  ShowRequester(pair->text, kRequesterPopup, kRightHelpEdge - width, (gScreenLayer.screenHeight - height) / 2 - 10);
  return true;
}

int TAdventureMapWindow::UpdateRollOver(int screenX, int screenY) {
  // While chat is open its edit line occupies the roll-over line's place, so nothing may be
  // written there.
  if (chatLine && chatLine->IsChatActive()) return 1;
  // The resource bar's texts and pictures lie above the window's own
  // widgets but are not among them.
  int id = resourceBar ? resourceBar->WidgetIdAt(screenX, screenY) : -1;
  // The resource bar's answer is kept only if it has a help text; otherwise the window's own
  // widgets are asked.
  if (GetHelpIndex(id) < 0) id = WidgetIdAt(screenX, screenY);
  // Only a change of item rewrites the line, which spares a redraw on each mouse move within one
  // widget.
  if (id == rollOverItem) return 1;
  rollOverItem = id;
  std::string text;
  // Covers portraits, movement bars and spell point bars at once. Their ids must be consecutive
  // blocks of five ending at the town list's up button: offset 7 is in the second block, and 7 % 5
  // gives slot 2.
  const bool heroItem = id >= kAdvItemHeroPortrait && id < kAdvItemTownListUp;
  if (heroItem) {
    const int heroId = HeroInSlot((id - kAdvItemHeroPortrait) % kAdvListSlots);
    if (heroId >= 0) {
      const hero& shown = gGame->heroes[heroId];
      const char* className =
          shown.heroClass >= 0 && shown.heroClass < kHeroClassCount ? gHeroClassTraits[shown.heroClass].name : "";
      text = FormatString(GeneralTextOrEmpty(kTextHeroLine).c_str(), shown.name, className);
    }
  } else if (id >= kAdvItemTownIcon && id < kAdvItemTownIcon + kAdvListSlots) {
    const int townId = TownInSlot(id - kAdvItemTownIcon);
    if (townId >= 0) {
      const town& shown = gGame->towns[static_cast<size_t>(townId)];
      text = FormatString("%s, %s", shown.name, shown.GetTypeName());
    }
  } else if (id == -1) {
    // Nothing of the window is under the mouse: the pointer returns to its ordinary shape, and the
    // empty text written below clears the line.
    if (gMouseManager) gMouseManager->SetPointer(0, kPointerAdventure);
  } else if (const HelpTextPair* pair = helpPair(id)) {
    text = pair->name ? pair->name : "";
  }
  WriteRollOverText(text.c_str());
  return 1;
}

void TAdventureMapWindow::ShowRollOverText(const char* text) {
  // Puts a marker in place of an item id, so that the next item the mouse enters differs from it
  // and UpdateRollOver writes its own text again.
  rollOverItem = kMapRollOverText;
  WriteRollOverText(text);
}

void TAdventureMapWindow::WriteRollOverText(const char* text) {
  // A command carries one integer value, so the text travels as a pointer cast to it. Null becomes
  // an empty text, which clears the line.
  SendCommand(kEventCommand, kCommandSetText, kAdvItemRollOver, reinterpret_cast<intptr_t>(text ? text : ""));
  RedrawItem(kAdvItemRollOver, true);
}

void TAdventureMapWindow::ScrollHeroList(bool up) { ScrollList(true, up); }
void TAdventureMapWindow::ScrollTownList(bool up) { ScrollList(false, up); }

void TAdventureMapWindow::ScrollList(bool heroes, bool up) {
  const player* listed = listedPlayer();
  const int count = listed ? (heroes ? listed->heroCount : listed->townCount) : 0;
  // A reference, so the new position is stored in the window before UpdateList reads it.
  int32_t& first = heroes ? firstHeroShown : firstTownShown;
  // Stops at both ends: with 8 entries and first 3, down gives min(4, 3) = 3. A list shorter than
  // the slots stays at 0. The -1 passed on then keeps this position.
  first = up ? std::max(0, first - 1) : std::max(0, std::min(first + 1, count - kAdvListSlots));
  UpdateList(heroes, -1, true, true);
}

// The down button's id must be the one after upItem. With 7 entries and first 1 both buttons work;
// with 5 entries or fewer and first 0 both are shaded.
void TAdventureMapWindow::EnableScrollButtons(int upItem, int first, int count, bool draw) {
  const bool upShaded = first <= 0, downShaded = first + kAdvListSlots >= count;
  if (!draw) {
    // The commands draw the button: the flag alone changes.
    for (const auto& [item, shaded] : {std::pair{upItem, upShaded}, std::pair{upItem + 1, downShaded}}) {
      if (widget* w = FindWidget(item)) {
        w->flags = static_cast<uint16_t>(shaded ? (w->flags | kWidgetShaded) : (w->flags & ~kWidgetShaded));
      }
    }
    return;
  }
  SendCommand(kEventCommand, upShaded ? kCommandSetFlags : kCommandClearFlags, upItem, kWidgetShaded);
  SendCommand(kEventCommand, downShaded ? kCommandSetFlags : kCommandClearFlags, upItem + 1, kWidgetShaded);
}

// Writes the flag directly instead of sending a command, so nothing is drawn.
void TAdventureMapWindow::SetItemSensitive(int itemId, bool sensitive) {
  if (widget* w = FindWidget(itemId)) {
    w->flags = static_cast<uint16_t>(sensitive ? (w->flags | kWidgetMouseSensitive) : (w->flags & ~kWidgetMouseSensitive));
  }
}

void TAdventureMapWindow::UpdateHeroList(int heroListIndex, bool redraw, bool updateScreen) {
  UpdateList(true, heroListIndex, redraw, updateScreen);
}

void TAdventureMapWindow::UpdateTownList(int townListIndex, bool redraw, bool updateScreen) {
  UpdateList(false, townListIndex, redraw, updateScreen);
}

// Both lists: the first shown position brought to the index, the slots
// filled, the scroll buttons enabled while there is more to see, and with
// redraw the window drawn and the current entry framed.
void TAdventureMapWindow::UpdateList(bool heroes, int index, bool redraw, bool updateScreen) {
  const player* listed = listedPlayer();
  if (!listed) return;
  const int count = heroes ? listed->heroCount : listed->townCount;
  int32_t& first = heroes ? firstHeroShown : firstTownShown;
  first = firstShowing(first, index, count);
  // The slots are only filled here; the one redraw of the whole window below draws them all.
  for (int slot = 0; slot < kAdvListSlots; ++slot) {
    if (heroes) {
      UpdateHeroSlot(slot, false, false);
    } else {
      UpdateTownSlot(slot, false, false);
    }
  }
  EnableScrollButtons(heroes ? kAdvItemHeroListUp : kAdvItemTownListUp, first, count, redraw);
  if (redraw) {
    // The frame has to follow the full redraw, because filling the slots has just put the ordinary
    // pictures back and the frame is drawn over them.
    Redraw(false);
    if (heroes) {
      FrameHeroSlot(false);
    } else {
      FrameTownSlot(false);
    }
  }
  if (updateScreen) copyToScreen(0, 0, gScreenLayer.screenWidth, gScreenLayer.screenHeight);
}

void TAdventureMapWindow::UpdateHeroSlot(int slot, bool redraw, bool updateScreen) {
  const player* listed = listedPlayer();
  if (!listed) return;
  // Slot -1 stands for the slot of the selected hero. If that hero is scrolled out of view or none
  // is selected, there is nothing to update.
  if (slot == -1) {
    for (int n = 0; n < kAdvListSlots && slot == -1; ++n) {
      if (listed->selectedHero >= 0 && HeroInSlot(n) == listed->selectedHero) slot = n;
    }
    if (slot == -1) return;
  }
  if (slot < 0 || slot >= kAdvListSlots) return;
  const int heroId = HeroInSlot(slot);
  const int items[3] = {kAdvItemHeroPortrait + slot, kAdvItemMovementBar + slot, kAdvItemSpellBar + slot};
  // While the adventure screen is hidden, slots with a hero are blanked like empty ones, so the
  // list shows nothing of the player's heroes.
  const bool empty = heroId < 0 || gHideAdventureScreen;
  // A widget that does not take the mouse takes no picture or frame either:
  // the slot is filled first and made insensitive after.
  for (int item : items) SetItemSensitive(item, true);
  if (empty) {
    SendCommand(kEventCommand, kCommandSetPicture, items[0], reinterpret_cast<intptr_t>(kEmptyPortrait));
    SendCommand(kEventCommand, kCommandSetFrame, items[1], 0);
    SendCommand(kEventCommand, kCommandSetFrame, items[2], 0);
  } else {
    const hero& shown = gGame->heroes[heroId];
    const char* portrait = shown.portrait < gHeroTraits.size() ? gHeroTraits[shown.portrait].smallPortrait : "";
    SendCommand(kEventCommand, kCommandSetPicture, items[0], reinterpret_cast<intptr_t>(portrait));
    SendCommand(kEventCommand, kCommandSetFrame, items[1], shown.GetMovementBarFrame());
    SendCommand(kEventCommand, kCommandSetFrame, items[2], shown.GetSpellPointBarFrame());
  }
  // An empty slot ends up not taking the mouse.
  for (int item : items) SetItemSensitive(item, !empty);
  if (redraw) {
    for (int item : items) Redraw(false, item, item);
    // Drawn in two passes: the portrait above, then the selection picture over it. The widget
    // holds the selection picture afterwards, until the next update of the slot sends the portrait
    // again.
    if (!empty && heroId == listed->selectedHero) {
      SendCommand(kEventCommand, kCommandSetPicture, items[0], reinterpret_cast<intptr_t>(kSelectedPortrait));
      Redraw(false, items[0], items[0]);
    }
  }
  // From the left edge of the movement bar at 610 to the right edge of the spell point bar at 674.
  // The height is 33 because the bars start one pixel below the portrait and are also 32 high.
  if (updateScreen) copyToScreen(610, 212 + 32 * slot, 674 - 610, 33);
}

void TAdventureMapWindow::UpdateTownSlot(int slot, bool redraw, bool updateScreen) {
  const player* listed = listedPlayer();
  if (!listed || slot < 0 || slot >= kAdvListSlots) return;
  const int item = kAdvItemTownIcon + slot;
  const int townId = TownInSlot(slot);
  const bool empty = townId < 0 || gHideAdventureScreen;
  SetItemSensitive(item, true);
  SendCommand(kEventCommand, kCommandSetFrame, item, empty ? 0 : gGame->towns[static_cast<size_t>(townId)].GetIconIndex(true));
  SetItemSensitive(item, !empty);
  if (redraw) {
    Redraw(false, item, item);
    if (!empty && townId == listed->selectedTown) {
      // Frame 1 of the town icons is the selection frame, drawn over the town's own icon; frame 0
      // is the empty slot.
      SendCommand(kEventCommand, kCommandSetFrame, item, 1);
      Redraw(false, item, item);
    }
  }
  if (updateScreen) copyToScreen(747, 212 + 32 * slot, 48, 32);
}

void TAdventureMapWindow::FrameHeroSlot(bool updateScreen) {
  const player* listed = listedPlayer();
  // The test for a negative selectedHero is needed because HeroInSlot answers -1 for an empty
  // slot, which would otherwise match a player with no hero selected.
  if (!listed || gHideAdventureScreen || listed->selectedHero < 0) return;
  for (int n = 0; n < kAdvListSlots; ++n) {
    if (HeroInSlot(n) != listed->selectedHero) continue;
    SendCommand(kEventCommand, kCommandSetPicture, kAdvItemHeroPortrait + n,
                reinterpret_cast<intptr_t>(kSelectedPortrait));
    RedrawItem(kAdvItemHeroPortrait + n, updateScreen);
    return;
  }
}

void TAdventureMapWindow::FrameTownSlot(bool updateScreen) {
  const player* listed = listedPlayer();
  if (!listed || gHideAdventureScreen) return;
  for (int n = 0; n < kAdvListSlots; ++n) {
    // Empty slots are passed over first, as their -1 could equal a selectedTown that stands for
    // none.
    if (TownInSlot(n) < 0 || TownInSlot(n) != listed->selectedTown) continue;
    SendCommand(kEventCommand, kCommandSetFrame, kAdvItemTownIcon + n, 1);
    RedrawItem(kAdvItemTownIcon + n, updateScreen);
    return;
  }
}

void TAdventureMapWindow::FrameSelection(bool updateScreen) {
  FrameTownSlot(updateScreen);
  FrameHeroSlot(updateScreen);
}

// The button is enabled only while the local human player has an accepted quest that is not done;
// for any other player it is disabled.
void TAdventureMapWindow::UpdateQuestLogButton(bool updateScreen) {
  widget* questLog = FindWidget(kAdvItemQuestLog);
  if (!questLog || !gGame) return;
  const int local = gGame->GetLocalPlayerIndex();
  bool open = false;
  if (gGame->players[local].IsLocalHuman()) {
    // acceptedBy holds one bit for each player: for player 2 it is shifted right by 2 and the
    // lowest bit tested, so a value of 4 means that player alone has accepted.
    for (const questRecord& quest : gGame->map.quests) open = open || ((quest.acceptedBy >> local) & 1 && !quest.isDone);
  }
  questLog->SetEnabled(open);
  RedrawItem(kAdvItemQuestLog, updateScreen);
}

namespace {

// Button enabled at once when the current player plays here and a hero is
// given.
void enableForHero(TAdventureMapWindow& window, int itemId, const hero* selected) {
  // Both conditions must hold, so during another player's turn the button is shaded even with a
  // hero selected.
  const bool on = selected && gTurn.IsLocalHumanTurn();
  window.SendCommand(kEventCommand, on ? kCommandClearFlags : kCommandSetFlags, itemId, kShowAtOnce);
}

// Gives the button its picture and key, in the local player's colours,
// shown at once; nothing when the state is the one it shows.
void setButtonPicture(TAdventureMapWindow& window, int itemId, int& shownState, int state, const char* sprite,
                      int hotKey) {
  // shownState is the caller's static variable, one for each button, which lets repeated calls
  // with the same state return without redrawing.
  if (state == shownState) return;
  shownState = state;
  auto* changed = dynamic_cast<button*>(window.FindWidget(itemId));
  if (!changed) return;
  window.SendCommand(kEventCommand, kCommandSetSprite, itemId, reinterpret_cast<intptr_t>(sprite));
  // Sent after the sprite, so that the colours go to the new picture, and before the draw command
  // that shows it.
  window.SendCommand(kEventCommand, kCommandSetPlayerColour, itemId, gGame ? gGame->GetLocalPlayerIndex() : 0);
  // Key 0 leaves the button's keys alone, as for the level button. Otherwise the old key is
  // removed first: once the sleep button answers to 'w', 'z' no longer works.
  if (hotKey) {
    changed->ClearHotKeys();
    changed->AddHotKey(hotKey);
  }
  window.SendCommand(kEventCommand, kCommandDraw, itemId);
  window.SendCommand(kEventCommand, kCommandSetFlags, itemId, kWidgetUpdateScreen);
}

}  // namespace

void TAdventureMapWindow::UpdateSleepButton(const hero* selected) { enableForHero(*this, kAdvItemSleep, selected); }

void TAdventureMapWindow::UpdateSpellButton(const hero* selected) {
  // A hero without an owner leaves the button as it is, whereas no hero at all goes on and shades
  // it.
  if (selected && selected->owner < 0) return;
  enableForHero(*this, kAdvItemCastSpell, selected);
}

void TAdventureMapWindow::SetLevelButton(int level) {
  // Starts at -1, which is no level, so the first call with level 0 or 1 sets the picture.
  static int shownLevel = -1;
  setButtonPicture(*this, kAdvItemLevelButton, shownLevel, level, level == 0 ? "iam010.def" : "iam003.def", 0);
}

void TAdventureMapWindow::SetSleepButtonPicture(int asleep) {
  static int shownAsleep = -1;
  // Any value but 0 shows the picture and key for a sleeping hero; 0 brings back those the button
  // was created with.
  setButtonPicture(*this, kAdvItemSleep, shownAsleep, asleep, asleep ? "iam011.def" : "iam005.def",
                   asleep ? 'w' : 'z');
}
