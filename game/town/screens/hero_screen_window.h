// The hero screen: one hero of the local player in full (portrait, skills,
// morale and luck, specialty, experience, spell points, army, worn and
// carried artifacts, army options) with a column of the player's heroes.
// The player reorganises the army (select, merge, swap, split), moves
// artifacts between the doll, the backpack and the pointer, dismisses the
// hero and right-clicks anything for an explanation. The map, the town
// screen and their windows open it with ShowHeroScreen; one is open at a
// time.
#pragma once

#include "game/heroes/skill_ids.h"
#include "game/popups/adv_popup.h"

#include <cstdint>
#include <string>

struct hero;

// Item ids of the window.
enum : int {
  kHeroScreenBackground = 0,
  kHeroScreenName = 1,
  kHeroScreenFirstDollSlot = 2,     // 2-19: doll slots 0-17
  kHeroScreenFirstWornLayer = 20,   // 20-37: the worn artifact under a highlight
  kHeroScreenFirstBackpack = 38,    // 38-42: the five backpack entries shown
  kHeroScreenPortrait = 43,
  kHeroScreenFirstSkillValue = 44,  // 44-47
  kHeroScreenFirstSkillPicture = 48,  // 48-51
  kHeroScreenFirstArmyPortrait = 52,  // 52-58
  kHeroScreenFirstArmyCount = 59,     // 59-65
  kHeroScreenFirstArmySlot = 66,      // 66-72: the highlights, which take the clicks
  kHeroScreenBackpackLeft = 75,
  kHeroScreenBackpackRight = 76,
  kHeroScreenFirstSecondaryPicture = 77,  // 77-84
  kHeroScreenFirstSecondaryName = 85,     // 85-92
  kHeroScreenFirstSecondaryLevel = 93,    // 93-100
  kHeroScreenFirstSkillLabel = 101,       // 101-104
  kHeroScreenSpecialtyTitle = 105,
  kHeroScreenExperienceLabel = 106,
  kHeroScreenSpellPointsLabel = 107,
  kHeroScreenQuestLogLabel = 108,
  kHeroScreenDismissLabel = 109,
  kHeroScreenExperienceValue = 110,
  kHeroScreenSpellPointsValue = 111,
  kHeroScreenStatusBar = 112,
  kHeroScreenStatusText = 113,
  kHeroScreenMorale = 114,
  kHeroScreenLuck = 115,
  kHeroScreenSpecialtyPicture = 116,
  kHeroScreenExperiencePicture = 117,
  kHeroScreenSpellPointsPicture = 118,
  kHeroScreenArmyOptionClear = 120,  // bit 0 clear
  kHeroScreenArmyOptionSet = 122,    // bit 0 set
  kHeroScreenArmyOptionToggle = 124,  // bit 1
  kHeroScreenSplit = 125,
  kHeroScreenQuestLog = 126,
  kHeroScreenDismiss = 127,
  kHeroScreenFirstListHero = 128,  // 128-135
  kHeroScreenListFrame = 136,
  kHeroScreenSpecialtyText = 137,
  kHeroScreenLevelLine = 138,
  kHeroScreenCrest = 139,
  kHeroScreenClose = 30720,
};

// Lines of the hero-screen texts ("HeroScrn.txt") the hero screen and the
// exchange window show in their status lines and explanations.
enum : int {
  kLineQuestLog = 0,
  kLinePrimarySkill = 1,
  kLineMoraleGood = 3,
  kLineLuckGood = 6,
  kLineExperience = 9,
  kLineSelect = 10,
  kLineMove = 12,
  kLineSwap = 13,
  kLineDismiss = 16,
  kLineClose = 17,
  kLineMerge = 19,
  kLineSplit = 20,
  kLineSkill = 21,
  kLineSpellPoints = 22,
  kLineOptionClear = 23,
  kLineOptionSet = 24,
  kLineOptionToggleOn = 25,
  kLineOptionToggleOff = 26,
  kLineEmptyOrSpecialty = 27,
  kLineDismissHelp = 28,
  kLineOptionClearHelp = 29,
  kLineOptionSetHelp = 30,
  kLineOptionToggleHelp = 31,
  kLineSplitHelp = 32,
};
// A line of the hero-screen texts; empty outside the table or before it
// loads.
std::string HeroScreenLine(int index);

// The frame of a doll slot's highlight that shows the worn artifact.
inline constexpr int kArtifactHighlightFrame = 127;

// Results of ShowHeroScreen's window: the hero was dismissed, or the window
// was closed for the network.
inline constexpr int kHeroScreenDismissed = 127;
inline constexpr int kHeroScreenClosedForNetwork = 30722;
// The tactics skill gives the hero the army option of bit 1.
inline constexpr int kHeroScreenTacticsSkill = kSecondarySkillTactics;
// At most this many heroes are listed in the column.
inline constexpr int kHeroScreenListLength = 8;

class THeroScreenWindow : public CAdvPopup {
 public:
  // Builds the widgets; UpdateHeroScreen fills them.
  THeroScreenWindow();
  // A held artifact goes back to the hero; no slot stays selected.
  ~THeroScreenWindow() override;

  int HandleMessage(uiEvent* event) override;
  // Closes with 30722 as the result.
  int CloseForNetwork(uiEvent* event) override;

  // The rules a click on an item applies (right: the right button; shift:
  // a Shift key held). The army slot s (0-6), the doll slot (0-17) and the
  // backpack entry shown (0-4).
  void ClickArmySlot(int slot, bool right, bool shift);
  void ClickDollSlot(int slot, bool right);
  void ClickBackpack(int entry, bool right);
  // The status line of the item with a Shift key held or not.
  std::string StatusLine(int itemId, bool shift) const;
  // The army portraits, counts and highlights, and the split button.
  void ShowArmy();
  // The doll, the backpack and its arrows.
  void ShowArtifacts();

  // The hero shown, which the column may switch; its place in the local
  // player's list.
  hero* shownHero = nullptr;
  int32_t listIndex = -1;
  // The selected army slot (-1 none) and the split button's mode.
  int32_t selectedSlot = -1;
  bool splitMode = false;
  // ShowHeroScreen's no-dismiss flag; preview: a hero the player may look
  // at but not reorganise (no hero column, no dismissal).
  bool noDismiss = false;
  bool preview = false;
  int32_t heroListFirst = 0;
  int32_t result = 0;

 private:
  void OnButton(int itemId, bool right);
  void OnItem(int itemId, bool right);
  void SetStatus(const std::string& text);
  int hovered_ = -1;
};

// The open window, or null.
extern THeroScreenWindow* gHeroScreenWindow;

// Opens the screen on a hero of the local player and runs it (or, with
// waitForClick, shows it until a key or button); 1 when the hero was
// dismissed, else 0. An id naming no hero of the local player opens
// nothing and answers 0, except in preview mode, which shows any hero.
// With skipMapRedraw a dismissal leaves the map's view as it is.
int ShowHeroScreen(int heroId, bool noDismiss, bool skipMapRedraw, bool waitForClick, bool preview = false);
// Every widget from the window's hero.
void UpdateHeroScreen(THeroScreenWindow& window);
// The hero column, and one entry of it (0-7).
void UpdateHeroScreenList(THeroScreenWindow& window);
void UpdateHeroScreenListSlot(THeroScreenWindow& window, int k);
// The primary skill values and the morale and luck pictures of the window.
void UpdateHeroScreenStats(THeroScreenWindow& window, const hero& shown);
// The dismiss button's rule: not for a hero named by the no-dismiss flag,
// standing in a town or named by the loss condition, nor in preview mode,
// and only while the local player keeps a town or another hero.
bool HeroScreenMayDismiss(const hero& shown, bool noDismiss, bool preview);
