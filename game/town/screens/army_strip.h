// One seven-slot army row of the town screen and the garrison windows:
// the army it shows, its widgets (owner picture, portraits, counts and
// selection frames) and the slot selected. The strips only display; what a
// click on them does is the town manager's.
#pragma once

#include <cstdint>

class heroWindow;
struct armyGroup;
struct hero;

// Strip ids: the owner picture is the owner's crest, or a hero portrait.
inline constexpr int kStripCrest = 161;
inline constexpr int kStripHero = 162;

// Item ids of the two rows.
enum : int {
  kStripItemCrest = 100,
  kStripItemTopPortrait = 122,
  kStripItemTopHighlight = 123,
  kStripItemBottomPortrait = 124,
  kStripItemBottomHighlight = 125,
  kStripItemTopSlots = 101,          // 101-107
  kStripItemTopCounts = 108,         // 108-114
  kStripItemTopFrames = 115,         // 115-121
  kStripItemBottomSlots = 126,       // 126-132
  kStripItemBottomCounts = 133,      // 133-139
  kStripItemBottomFrames = 140,      // 140-146
};
// The strip's rectangle for the screen update: the owner picture and the
// seven slots.
inline constexpr int kStripWidth = 494;
inline constexpr int kStripHeight = 64;

// Whether the rows show a stack in the slot: a creature with no count
// left is an empty place.
bool StripSlotOccupied(const armyGroup& army, int slot);

// The slots' portraits, counts and frames of both rows, added to the
// window (owned by it): the owner picture's left edge at ownerX, the rows
// at topY and bottomY.
void AddArmyStripSlots(heroWindow& window, int ownerX, int topY, int bottomY);

class armyStrip {
 public:
  // selectedSlot -2, then Refresh (redraw, no moving type). The item id
  // argument is not used by the strip.
  armyStrip(int x, int y, int row, int stripId, int ownerPicture, int owner, hero* h, armyGroup* army, int unusedItem,
            bool redraw, heroWindow* window);

  // Shows the owner picture, each slot's portrait and count, and the
  // frames: while a creature type moves (movingType not -1) every empty
  // slot and every other slot of that type, otherwise the selection.
  void Refresh(bool redraw, int movingType);
  // Refresh with redraw, and copies the strip to the display.
  void RefreshAndShow(int movingType);
  void ShowOwnerPicture(int value);
  // Frame 0 hides the slot's portrait and count; both hide its frame.
  void SetSlotPicture(int slot, int frame);
  void ShowCount(int slot);
  // The frame of slot n - 1, or of the owner picture for n = 0.
  void ShowHighlight(int n);
  // Frees the record when bit 0 of flags is set.
  void Delete(int flags);

  // The item ids of this row.
  int PortraitItem(int slot) const;
  int CountItem(int slot) const;
  int FrameItem(int slot) const;
  int OwnerHighlightItem() const;

  int x = 0;
  int y = 0;
  int row = 0;
  int stripId = kStripCrest;
  int owner = -1;
  int ownerPicture = -1;
  int selectedSlot = -2;
  armyGroup* army = nullptr;
  hero* owningHero = nullptr;
  heroWindow* window = nullptr;

 private:
  ~armyStrip() = default;
};
