// The town screen's window: the building area, the panel with the town's
// name, picture, hall, fort and income, the creature portraits with their
// growth, the town list and the buttons, and the click map that tells
// which building lies under each pixel.
#pragma once

#include "game/ui/hero_window.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct town;

// Item ids of the town screen.
enum : int {
  kTownItemBuildingArea = 147,
  kTownItemPanel = 148,
  kTownItemName = 149,
  kTownItemPicture = 150,
  kTownItemStatus = 151,
  kTownItemListUp = 152,
  kTownItemListDown = 153,
  kTownItemSplit = 154,
  kTownItemFirstListEntry = 155,  // 155-157
  kTownItemHall = 158,
  kTownItemFort = 159,
  kTownItemIncome = 160,
  kTownItemListFrame = 163,
  kTownItemFirstPortrait = 164,  // 164-171
  kTownItemFirstGrowth = 172,    // 172-179
  kTownItemLeave = 30720,
};
inline constexpr int kTownListEntries = 3;
// The army rows' owner pictures: the garrison above, the visiting hero
// below.
inline constexpr int kTownStripX = 241;
inline constexpr int kTownTopStripY = 387;
inline constexpr int kTownBottomStripY = 483;
inline constexpr int kTownPortraits = 8;

class TTownScreenWindow : public heroWindow {
 public:
  // Builds the widgets and the cleared click map; the first list entry
  // shows the town at listPosition (kept within the list).
  TTownScreenWindow(int listPosition, int townCount);
  ~TTownScreenWindow() override;

  // A redraw of every item draws the panel with its items, then the army
  // rows above it; the building area is the town manager's to draw
  // (DrawBuildings), with the buildings over its background.
  void Redraw(bool updateScreen, int firstId = kAllItemsFirst, int lastId = kAllItemsLast) override;

  // The town list of the viewing player: entry first + slot, or hidden.
  void UpdateTownListSlot(int slot);
  void UpdateTownList();
  void ScrollTownList(bool up);
  // Fills the portraits and growth texts from the town's dwellings.
  void FillCreatureSlots(town& shown);
  // The pop-up of a filled portrait.
  void ShowCreatureSlotHelp(int portrait);

  // The building under a screen point: building + 1, 0 for none.
  uint16_t ClickMapAt(int px, int py) const;
  uint16_t* ClickMap() { return clickMap.data(); }

  int firstListEntry = 0;
  std::vector<uint16_t> clickMap;
  std::array<int, kTownPortraits> portraitCreature{};
  std::array<std::string, kTownPortraits> portraitStatus;
  std::array<std::string, kTownPortraits> portraitHelp;

 private:
  void setShaded(int item, bool shaded);
};

// The viewing player's town list: its length and the town id of an entry
// (-1 outside it).
int TownListCount();
int TownListEntry(int index);
