// The exchange between two heroes of one side that meet on the map: both
// heroes side by side on a full-screen window, their stacks moved, swapped,
// merged and split between them, their artifacts carried from doll to doll
// and backpack to backpack on the pointer. A manager of its own runs it
// alone with the mouse and window managers until OK.
#pragma once

#include "game/net/chat_edit.h"
#include "game/shell/base_manager.h"
#include "game/ui/hero_window.h"

#include <array>
#include <cstdint>
#include <string>

struct hero;
class Bitmap816;
class CNetMsgHandler;

// Item ids of the exchange window.
enum : int {
  kSwapBackground = 0,
  kSwapFirstPortrait = 1,  // 1 / 2
  kSwapFirstSkillText = 3,  // 3-6 first hero, 8-11 second hero
  kSwapSecondSkillText = 8,
  kSwapFirstArmy = 13,   // 13-19 first hero, 20-26 second hero
  kSwapFirstDoll = 27,   // 27-44 first hero, 45-62 second hero
  kSwapFirstCount = 63,  // 63-69 first hero, 70-76 second hero
  kSwapFirstExperience = 79,  // 79 / 80
  kSwapFirstSpellPoints = 81,  // 81 / 82
  kSwapFirstQuestLog = 83,     // 83 / 84
  kSwapFirstTitle = 85,        // 85 / 86
  kSwapFirstBackpack = 87,     // 87-91 first hero, 92-96 second hero
  kSwapFirstBackpackRight = 97,  // 97 / 98: the last entry to the front
  kSwapFirstBackpackLeft = 99,   // 99 / 100: the first entry to the back
  kSwapFirstSplit = 101,         // 101 / 102
  kSwapFirstSpecialty = 103,     // 103 / 104
  kSwapFirstMorale = 105,        // 105 / 106
  kSwapFirstLuck = 107,          // 107 / 108
  kSwapFirstExperienceIcon = 109,  // 109 / 110
  kSwapFirstSpellPointsIcon = 111,  // 111 / 112
  kSwapCentreSkill = 113,           // 113-116
  kSwapStatusBar = 120,
  kSwapStatusText = 121,
  kSwapFirstWornLayer = 150,  // 150-167 first hero, 168-185 second hero
  kSwapFirstSecondary = 200,  // 200-207 first hero, 208-215 second hero
  kSwapChatLine = 300,
  kSwapChatLog = 301,
  kSwapPass = 302,
  kSwapOk = 30720,
};

inline constexpr int kSwapBackpackShown = 5;

// The exchange's chat line over the status bar: Tab opens it, Enter sends
// the line to every player.
class CSwapManagerChatEdit : public CGameChatEdit {
 public:
  CSwapManagerChatEdit(int x, int y, int width, int height);
  void SendText(const std::string& line, int colour) override;
  // The status bar under the line shows again.
  void Deactivate() override;
};

class TSwapWindow : public heroWindow {
 public:
  // The first hero on the left, the second on the right.
  TSwapWindow(hero* first, hero* second);
  ~TSwapWindow() override;

  widget* chatLog = nullptr;
  CSwapManagerChatEdit* chatLine = nullptr;
  widget* leftArrow = nullptr;
  widget* rightArrow = nullptr;
  widget* passButton = nullptr;
};

class swapManager : public baseManager {
 public:
  swapManager(hero* first, hero* second);
  ~swapManager() override;

  int Open(int priority) override;
  void Close() override;
  int Main(uiEvent* event) override;

  bool IsFirstHeroLocal() const;
  bool IsSecondHeroLocal() const;
  hero* GetOtherHero() const;
  hero* GetOwnHero() const;
  // Whether this machine may take creatures or artifacts from that side.
  bool CanChangeHero(int side) const;

  void ResetSelection();
  void RedrawAll();
  // The chat log into the chat display when it changed or a line is due
  // to fade, and the window redrawn.
  void ShowChat();
  void UpdateHeroValues();
  void UpdateBackpackRow(int side);
  void UpdateDollSlots();
  void DrawSelectionFrames();
  // The army slots (side 0: 0-6, side 1: 7-13) DrawSelectionFrames frames.
  std::array<bool, 14> SelectionFrameSlots() const;
  // ---- the networked exchange (hero_exchange_net.cpp) ----
  // Heroes of two human players of different machines: networked, and the
  // moving hero's machine holds the edit right first.
  void DecideNetworked();
  // Both heroes to the other machine (1066) while this one holds the right
  // and nothing it must act on waits parked; nothing outside a networked
  // exchange.
  void SendHeroUpdate();
  // The pass button gives the right away (1070); the other's 1070 gives it
  // here; the other's 1066 is taken into the game's records.
  void PassEditRight();
  void TakeEditRight();
  void ApplyHeroUpdate(const hero& first, const hero& second);
  // This side ends the exchange: a carried artifact is put down and sent,
  // then 1065.
  void SendExchangeEnd();
  // Main's first step: the turn's time ran out or the other side ended;
  // true when the exchange ends now.
  bool NetworkEndsExchange();
  void InstallNetHandler();
  void RemoveNetHandler();
  uint8_t partnerEnded = 0;
  CNetMsgHandler* previousHandler = nullptr;
  CNetMsgHandler* ownHandler = nullptr;

  // A press on an army slot (info: the right button; splitKey: Shift held).
  void ClickArmySlot(int side, int slot, bool info, bool splitKey);
  void MoveStack();
  void ShowSelectedStack();
  void ClickDollSlot(int side, int slot, bool info);
  void ClickBackpackSlot(int side, int entry, bool info);
  // A left press or right press on an item other than the army, doll and
  // backpack (information, portraits).
  void PressItem(int itemId, bool info);
  // A left click on a button.
  void HandleCommand(int itemId);
  std::string StatusText(int itemId) const;
  void ShowStatusText(int itemId);
  // Carried artifact to the first hero, else the second.
  void ReturnCarriedArtifact();

  TSwapWindow* window = nullptr;
  Bitmap816* selectionFrame = nullptr;
  hero* heroes[2] = {nullptr, nullptr};
  int32_t selectedSide = -1;
  int32_t targetSide = -1;
  int32_t selectedSlot = -1;
  int32_t targetSlot = -1;
  int32_t noSelection = -1;
  // Split pressed: the next press on a slot splits the selected stack
  // (every selection reset ends it).
  int32_t splitMode = 0;
  uint8_t networked = 0;
  uint8_t editRight = 1;

 private:
  int hovered_ = -1;
};

extern swapManager* gSwapManager;

// The experience as the exchange shows it: in full up to 9999, then in
// thousands ("10k").
std::string SwapExperienceText(int32_t experience);
// Runs the exchange between the two heroes until OK.
void RunHeroExchange(hero* first, hero* second);
