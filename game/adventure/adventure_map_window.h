// The full-screen window of the adventure map: the map-view and radar
// areas, the ten command buttons, the hero and town lists, the bottom-view
// slot, the roll-over line, the chat line and chat display, and the
// resource bar. The adventure manager builds it once and receives its
// widget commands.
#pragma once

#include "game/ui/hero_window.h"
#include "game/ui/sub_window.h"

#include <string>

class CAdventurMapChatEdit;
class TResourceDisplay;
class bitmapBackedTextWidget;
class textWidget;
class widget;
struct hero;
struct uiEvent;

// Items of the adventure window.
inline constexpr int kAdvItemMapView = 0;
inline constexpr int kAdvItemRadar = 1;
inline constexpr int kAdvItemBottomView = 2;
inline constexpr int kAdvItemKingdom = 3;
inline constexpr int kAdvItemLevelButton = 4;
inline constexpr int kAdvItemQuestLog = 5;
inline constexpr int kAdvItemSleep = 6;
inline constexpr int kAdvItemMove = 7;
inline constexpr int kAdvItemCastSpell = 8;
inline constexpr int kAdvItemAdventureOptions = 9;
inline constexpr int kAdvItemSystemOptions = 10;
inline constexpr int kAdvItemNextHero = 11;
inline constexpr int kAdvItemEndTurn = 12;
inline constexpr int kAdvItemHeroListUp = 13;
inline constexpr int kAdvItemHeroListDown = 14;
inline constexpr int kAdvItemHeroPortrait = 15;  // + slot 0-4
inline constexpr int kAdvItemMovementBar = 20;   // + slot
inline constexpr int kAdvItemSpellBar = 25;      // + slot
inline constexpr int kAdvItemTownListUp = 30;
inline constexpr int kAdvItemTownListDown = 31;
inline constexpr int kAdvItemTownIcon = 32;  // + slot
inline constexpr int kAdvItemChatDisplay = 37;
inline constexpr int kAdvItemChatLine = 38;
inline constexpr int kAdvItemRollOver = 200;
// Slots of each list.
inline constexpr int kAdvListSlots = 5;

// A bottom-view status panel: a sub-window of the adventure window at
// (614, 400), 176 x 166, whose widgets it adds to the window and takes out
// and deletes again when it goes. The window holds one at a time and
// deletes it when another comes or the window goes.
class type_bottom_view_window : public TSubWindow {
 public:
  static constexpr int kX = 614, kY = 400, kWidth = 176, kHeight = 166;

  explicit type_bottom_view_window(heroWindow* parent);
  ~type_bottom_view_window() override;
  // One step of the panel's animation; nothing in the base.
  virtual void Animate() {}

 protected:
  // The widget, placed relative to the panel, added to the window and kept.
  template <typename W>
  W* Add(W* added) {
    widgets.push_back(added);
    AddWidget(added);
    return added;
  }
};

class TAdventureMapWindow : public heroWindow {
 public:
  // The whole screen, flags 1 (a background window).
  TAdventureMapWindow();
  // Deletes the resource bar and the bottom panel, then the owned widgets.
  ~TAdventureMapWindow() override;

  // Every widget made inactive (not drawn, no mouse) or active again, while
  // another manager runs in the map's place.
  void SetControlsDisabled(bool disable);
  void SetBottomView(type_bottom_view_window* panel);
  void RemoveBottomView();
  // The panel's animation step; from the idle pump only while
  // animateBottomViewWhileIdle is set.
  void AnimateBottomView(bool fromIdle);
  void SetAnimateBottomViewWhileIdle(uint8_t on) { animateBottomViewWhileIdle = on; }
  void RedrawBottomView(bool updateScreen);
  void RedrawChatDisplay(bool updateScreen);
  // The chat log into the chat display (its lines fading), redrawn without
  // a screen update: each frame of the map.
  void ShowChatLog();
  // The roll-over line drawn again and copied to the screen (once the chat
  // line over it closes).
  void RedrawRollOver() { RedrawItem(kAdvItemRollOver, true); }
  void UpdateResourceBar(bool redraw, bool updateScreen);
  // Buttons 3-12 in the local player's colours.
  void SetPlayerColour(bool redraw, bool updateScreen);
  // The pair of the adventure-screen help texts for an item; -1 none.
  static int GetHelpIndex(int itemId);
  // A right press: the quick view of a listed hero or town, or the item's
  // help text; false when the window does not take it.
  bool ShowRightClickHelp(const uiEvent& event);
  // The roll-over line for the pointer outside the map view; 1.
  int UpdateRollOver(int screenX, int screenY);
  // Shows the map's roll-over text (empty: nothing) at once; the widget
  // the pointer comes to next explains itself again.
  void ShowRollOverText(const char* text);

  void ScrollHeroList(bool up);
  void ScrollTownList(bool up);
  // Brings list position index (-1: none) into the five shown slots and
  // fills them.
  void UpdateHeroList(int heroListIndex, bool redraw, bool updateScreen);
  void UpdateTownList(int townListIndex, bool redraw, bool updateScreen);
  // Slot 0-4; -1 for the slot showing the current hero.
  void UpdateHeroSlot(int slot, bool redraw, bool updateScreen);
  void UpdateTownSlot(int slot, bool redraw, bool updateScreen);
  // The selection frames over the current town's and hero's slots.
  void FrameSelection(bool updateScreen);
  void UpdateQuestLogButton(bool updateScreen);
  void UpdateSleepButton(const hero* selected);
  void UpdateSpellButton(const hero* selected);
  // The level button shows the view's level (0 surface, 1 underground).
  void SetLevelButton(int level);
  void SetSleepButtonPicture(int asleep);

  widget* radarArea = nullptr;
  widget* mapViewArea = nullptr;
  textWidget* chatDisplay = nullptr;
  CAdventurMapChatEdit* chatLine = nullptr;
  TResourceDisplay* resourceBar = nullptr;
  bitmapBackedTextWidget* rollOverBar = nullptr;
  int32_t firstHeroShown = 0;
  int32_t firstTownShown = 0;
  uint8_t animateBottomViewWhileIdle = 0;
  type_bottom_view_window* bottomView = nullptr;

 private:
  // The item whose text the roll-over line shows (-1 none); the map's text
  // is no item's.
  static constexpr int kMapRollOverText = -2;
  int rollOverItem = -1;
  void WriteRollOverText(const char* text);
  // Redraws the item and, with updateScreen, copies its rectangle.
  void RedrawItem(int itemId, bool updateScreen);
  void SetItemSensitive(int itemId, bool sensitive);
  // The list's up button (and the down button after it) enabled while
  // there is more of the list above (below) the five shown.
  // draw: the buttons drawn as they change (else their flags alone).
  void EnableScrollButtons(int upItem, int first, int count, bool draw);
  // The hero and town ids the shown slot holds; -1 none.
  int HeroInSlot(int slot) const;
  int TownInSlot(int slot) const;
  // The hero list (heroes) or the town list.
  void ScrollList(bool heroes, bool up);
  void UpdateList(bool heroes, int index, bool redraw, bool updateScreen);
  void FrameHeroSlot(bool updateScreen);
  void FrameTownSlot(bool updateScreen);
};

// The widget of the adventure window (the manager's) with the item id takes
// the player's colours; nothing without one.
void SetAdventureButtonColour(int itemId, int playerIndex);

// A command typed into the chat line of a game that is neither network nor
// hot-seat: acted on, and the text to be sent replaced by general text 261.
void HandleAdventureChatCommand(std::string& text);
