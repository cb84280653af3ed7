// The battle's window: the battlefield area, the bottom panel (the
// placement bar while the armies are arranged, then the control bar), the
// status line that doubles as the combat log, the chat display and the
// chat entry, and the information pop-ups at the screen's sides.
#pragma once

#include "game/net/chat_edit.h"
#include "game/ui/hero_window.h"
#include "game/ui/sub_window.h"
#include "game/ui/text_entry_widget.h"

#include <cstdint>
#include <string>
#include <vector>

class bitmapBackedTextWidget;
class bitmapBorder;
class iconWidget;
class combatManager;
class combatStack;
struct hero;
class textWidget;
struct uiEvent;

// Item ids of the combat screen.
inline constexpr int kCombatItemField = 0;
inline constexpr int kCombatItemChatDisplay = 1;
inline constexpr int kCombatItemPanel = 2000;
inline constexpr int kCombatItemSurrender = 2001;
inline constexpr int kCombatItemRetreat = 2002;
inline constexpr int kCombatItemOptions = 2003;
inline constexpr int kCombatItemAutoCombat = 2004;
inline constexpr int kCombatItemStatus = 2005;
inline constexpr int kCombatItemLogUp = 2006;
inline constexpr int kCombatItemLogDown = 2007;
inline constexpr int kCombatItemCast = 2008;
inline constexpr int kCombatItemWait = 2009;
inline constexpr int kCombatItemDefend = 2010;
inline constexpr int kCombatItemPlacementWait = 2300;
inline constexpr int kCombatItemPlacementDone = 30722;
// The panel's top row on the screen.
inline constexpr int kCombatPanelTop = 556;
// A log line shown keeps hover texts away this long, and then expires.
inline constexpr int kCombatLogHoldMs = 3000;

// The help pair (status text, pop-up text) of a combat button; null for
// other ids.
const struct HelpTextPair* CombatButtonHelp(int itemId);

// The bottom panel family.
class type_combat_sub_window : public TSubWindow {
 public:
  // The panel of the parent with its background (tinted with the colour of
  // the battle's side that acts) and the seven combat buttons.
  type_combat_sub_window(heroWindow* parent, const combatManager& battle, const char* backgroundName);
  ~type_combat_sub_window() override;

  virtual void SetStatusText(const char* text);
  // The log's first shown line of its number of lines (nothing to show).
  virtual void SetLogPosition(int first, int lines);
  // Shades the combat buttons and shows the panel.
  virtual void Disable();

  // The control bar's status line; null in the placement bar.
  bitmapBackedTextWidget* statusWidget = nullptr;

 protected:
  widget* AddOwned(widget* added);
  void ShadeButtons(std::initializer_list<int> itemIds);

 private:
  std::vector<widget*> owned_;
};

class TCombatControlSubWindow : public type_combat_sub_window {
 public:
  TCombatControlSubWindow(heroWindow* parent, const combatManager& battle);
  void SetStatusText(const char* text) override;
};

class TCombatPlacementSubWindow : public type_combat_sub_window {
 public:
  TCombatPlacementSubWindow(heroWindow* parent, const combatManager& battle);
  void Disable() override;
};

// The pop-ups at the screen's sides: a hero's skills, morale, luck and
// spell points; a stack's values and its last spells (kind 1), or its
// spells alone (kind 2). Hidden except while shown; shown, they keep the
// screen under them to put back when hidden.
class TCombatPopupSubWindow : public TSubWindow {
 public:
  TCombatPopupSubWindow(int x, int y, int width, int height, heroWindow* parent);
  ~TCombatPopupSubWindow() override;
  void Show();
  void Hide();
  bool IsShown() const { return shown != 0; }

  uint8_t shown = 0;

 protected:
  template <typename W>
  W* Add(W* added) {
    AddOwned(added);
    return added;
  }
  void AddOwned(widget* added);

 private:
  std::vector<widget*> owned_;
};

class TCombatHeroSubWindow : public TCombatPopupSubWindow {
 public:
  TCombatHeroSubWindow(int x, int y, int width, int height, heroWindow* parent);
  // The hero's values against the enemy hero; cursed ground takes morale
  // and luck away.
  void Fill(const hero* h, const hero* enemy, bool cursedGround);

  bitmapBorder* background = nullptr;
  bitmapBorder* portrait = nullptr;
  textWidget* values[4] = {};
  iconWidget* morale = nullptr;
  iconWidget* luck = nullptr;
  textWidget* spellPoints = nullptr;
};

class TCombatCreatureSubWindow : public TCombatPopupSubWindow {
 public:
  TCombatCreatureSubWindow(int x, int y, int width, int height, heroWindow* parent, int kind);
  // The stack's values, in the colours of its side's hero (or of this
  // machine's player without one).
  void Fill(const combatStack& stack, const hero* h);

  int popupKind = 1;
  bitmapBorder* background = nullptr;
  iconWidget* portrait = nullptr;
  textWidget* values[4] = {};
  iconWidget* morale = nullptr;
  iconWidget* luck = nullptr;
  textWidget* count = nullptr;
  iconWidget* spells[3] = {};
  textWidget* noSpells = nullptr;
};

// The chat entry over the status line: Tab opens it and hides the status
// line; a sent or cleared line closes it and shows the status line again.
class CCombatChatEdit : public CGameChatEdit {
 public:
  CCombatChatEdit(combatManager& battle, int x, int y, int width, int height);
  // Single-player games try the battle's chat commands first.
  void SendText(const std::string& line, int colour) override;
  void Activate() override;
  void Deactivate() override;

 private:
  combatManager& battle_;
};

class TCombatWindow : public heroWindow {
 public:
  // The window of the battle that shows it.
  TCombatWindow(combatManager& battle, bool placementPhase);
  ~TCombatWindow() override;

  void Close(bool updateScreen) override;
  void OnWidgetHover(widget* hovered) override;
  // The pointer below the battlefield: the panel's widget under it gives
  // its status text when the pointer comes to it, and the text goes when
  // the pointer leaves it. Pointer motion reaches the battle alone, not
  // the widgets.
  void HoverPanelAt(int x, int y);
  // The pointer back over the battlefield.
  void LeavePanel() { panelHover_ = nullptr; }
  void Redraw(bool updateScreen, int firstId = kAllItemsFirst, int lastId = kAllItemsLast) override;

  // A log line (addToLog) or a hover or help text; force shows the latter
  // while log lines are shown.
  void SetStatusText(const std::string& text, bool addToLog, bool force);
  void ShowLogLine(int index);
  void ScrollLog(int delta);
  void ExpireLog();
  // A right press on a panel button: its pop-up help; false for other ids.
  bool ShowButtonHelp(const uiEvent& command);
  void ReplacePanelWithControlBar();
  void RefreshChatDisplay(bool updateScreen);
  // The chat display given the chat log's lines now shown (new lines, and
  // old ones gone); true when they changed and the display must be
  // drawn again over the battlefield.
  bool TakeChatChanges();
  void SetChatMode(bool on);

  const std::vector<std::string>& LogLines() const { return logLines_; }
  int LogShown() const { return logShown_; }
  int FirstLogLine() const { return firstLogLine_; }
  // The status line's text ("" without a control bar).
  std::string StatusText() const;

  textWidget* chatDisplay = nullptr;
  CCombatChatEdit* chatEntry = nullptr;
  type_combat_sub_window* panel = nullptr;
  TCombatHeroSubWindow* heroPopups[2] = {};
  TCombatCreatureSubWindow* creaturePopups[4] = {};

 private:
  bool CanShowStatus() const;
  void ShowStatusNow(const char* text);

  combatManager& battle_;

  std::vector<std::string> logLines_;
  int logShown_ = 0;
  int firstLogLine_ = 0;
  int32_t lastLogTime_ = 0;
  const widget* panelHover_ = nullptr;
};

extern TCombatWindow* gCombatWindow;

// A line typed into the chat of a single-player battle: a command acts on
// the battle and replaces the line with general text 261.
void CheckChatCommand(combatManager& battle, std::string& typed);
