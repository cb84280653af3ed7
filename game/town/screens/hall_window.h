// The town hall: one slot for every building a town of its type can show,
// each with the building's picture, its name on a bar coloured by its
// state and a check mark that tells whether it is built, cannot be built
// yet or lacks resources. Pointing at a slot explains its state in the
// status bar; pressing it opens the buy-building window.
#pragma once

#include "game/popups/adv_popup.h"

#include <cstdint>
#include <string>

class textWidget;
struct town;

inline constexpr int kHallTownTypes = 8;
inline constexpr int kHallMaxSlots = 18;

// Item ids of the hall (slot i adds i to the first ids).
enum : int {
  kHallBackground = 0,
  kHallFirstBar = 400,
  kHallStatusBar = 501,
  kHallStatusText = 502,
  kHallTitle = 503,
  kHallFirstName = 600,
  kHallFirstPicture = 700,
  kHallFirstCheck = 800,
  kHallClose = 30720,
};

// The bar's frames.
inline constexpr int kHallBarBuilt = 0;
inline constexpr int kHallBarCanBuy = 1;
inline constexpr int kHallBarNotNow = 2;
inline constexpr int kHallBarNever = 3;
// The check's frames; a building that can be bought shows no check.
inline constexpr int kHallCheckBuilt = 0;
inline constexpr int kHallCheckNotYet = 1;
inline constexpr int kHallCheckNoResources = 2;
// Entries of "HallInfo.txt", the hall's and the building window's notes.
inline constexpr int kHallInfoSecondCapitol = 0;
inline constexpr int kHallInfoNoWater = 1;
inline constexpr int kHallInfoNotAllowed = 2;
inline constexpr int kHallInfoStanding = 4;
inline constexpr int kHallInfoNotYet = 5;
inline constexpr int kHallInfoNoResources = 6;
inline constexpr int kHallInfoCanBuy = 7;
inline constexpr int kHallInfoClose = 8;
inline constexpr int kHallInfoOther = 9;

// Slots of each town type.
extern const uint8_t gHallSlotCounts[kHallTownTypes];
// The building each slot starts from, per town type.
extern const uint8_t gHallSlotBuildings[kHallTownTypes][kHallMaxSlots];

class THallWindow : public CAdvPopup {
 public:
  explicit THallWindow(int townType);
  ~THallWindow() override;

  int HandleMessage(uiEvent* event) override;
  widget* StatusBarWidget() override;

  // The slot an item belongs to (names, pictures, checks), -1 for none.
  static int SlotOfItem(int itemId);
  // Writes the status text of the item, unless it was the last one shown.
  void PointAt(int itemId);

  int32_t townType = 0;
  int32_t slotCount = 0;
  // The building each slot shows (the next step of its upgrade chain once
  // the current one exists).
  uint8_t shownBuildings[kHallMaxSlots] = {};

 private:
  // A press on a slot: the buy-building window; answers 2 when the
  // building was bought and the hall closes.
  int PressSlot(int slot, bool right, uiEvent* event);
  std::string StatusOf(int itemId) const;
  textWidget* status_ = nullptr;
};
