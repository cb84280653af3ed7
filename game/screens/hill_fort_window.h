// The hill fort's window: the visiting hero's seven stacks with what each
// upgrade costs (gold lowered by the creature's level), an upgrade button
// per stack, the cost of upgrading everything with its button, and OK.
#pragma once

#include "game/ui/hero_window.h"

#include <cstdint>
#include <string>

struct hero;
struct uiEvent;

// Item ids of the window.
enum : int {
  kHillFortBackground = 200,
  kHillFortStatus = 201,
  kHillFortTitle = 202,
  kHillFortHero = 203,
  kHillFortUpgradeAll = 204,
  kHillFortPortraitFirst = 205,  // 205-211
  kHillFortCountFirst = 212,     // 212-218
  kHillFortGoldIconFirst = 219,  // 219-225
  kHillFortGoldFirst = 226,      // 226-232
  kHillFortOtherIconFirst = 233,  // 233-239
  kHillFortOtherFirst = 240,     // 240-246
  kHillFortTotalIconFirst = 247,  // 247-253, by resource
  kHillFortTotalFirst = 254,     // 254-260, by resource
  kHillFortUpgradeFirst = 261,   // 261-267
  kHillFortOk = 30722,
};

// What an upgrade of a stack pays of the full gold by creature level 0-6.
extern const float gHillFortCostFactors[7];
// The item last found under the pointer, kept from one window to the next.
extern int gHillFortHoverId;

// Every cost amount is at most what is held.
bool CanAffordCost(const int32_t cost[7], const int32_t resources[7]);

class THillFortWindow : public heroWindow {
 public:
  // Upgrade states of a stack and of everything.
  enum : int32_t { kCannot = 0, kAffordable = 1, kTooDear = 2 };

  struct slotRecord {
    char countText[10] = {};
    char goldText[10] = {};
    char otherText[12] = {};
    int32_t cost[7] = {};
    int32_t shownResource = -1;  // 0-5, -1 none
    int32_t type = -1;
    int32_t count = 0;
    int32_t level = 0;
    int32_t state = kCannot;
  };

  // For the current player's current hero.
  THillFortWindow();
  ~THillFortWindow() override;

  // Refreshes, then runs until OK; answers 0.
  int Run();
  // Works out the records and totals again; update draws the shaded
  // buttons of empty slots at once.
  void Refresh(bool update);
  // By the slot's state of the last refresh: the upgrade, or with
  // messages the reason it cannot be had.
  void UpgradeSlot(int slot, bool messages);
  void UpgradeAll();
  void ShowItemInfo(uiEvent* event);

  hero* visitor = nullptr;
  slotRecord slots[7];
  int32_t totalCost[7] = {};
  int32_t upgradeAllState = kCannot;

 private:
  void ShowSlot(int slot, bool update);
  // The hero line: text 16 with the hero's name and class.
  std::string HeroLine() const;
  friend int HandleHillFortEvent(THillFortWindow& window, uiEvent* event);
};

// The window's event handler in its modal loop.
int HandleHillFortEvent(THillFortWindow& window, uiEvent* event);
// With colour the background takes the local player's colours; without, a
// refresh and a redraw of the whole window.
void UpdateHillFortWindow(THillFortWindow& window, bool colour);

// What the visit of a human's hero opens: the window, centred, run and
// destroyed.
void RunHillFort();
