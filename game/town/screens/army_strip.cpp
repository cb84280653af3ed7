// The army rows: their widgets and how they show an army.
#include "game/town/screens/army_strip.h"

#include "game/heroes/hero_tables.h"
#include "game/resources/font.h"
#include "game/state/army_group.h"
#include "game/ui/border.h"
#include "game/ui/hero_window.h"
#include "game/ui/icon_widget.h"
#include "game/ui/text_widget.h"
#include "game/ui/window_manager.h"

#include <string>

namespace {

constexpr int kSlotWidth = 58;
constexpr int kSlotHeight = 64;
// The first slot lies one portrait and a gap right of the owner picture.
constexpr int kFirstSlotOffset = 64;
// Leaves 4 pixels between slots. The seventh starts at 64 + 6 * 62 = 436 and ends at 494, which is
// kStripWidth, so these numbers must change together.
constexpr int kSlotStep = 62;
constexpr int kCountOffset = 49;
constexpr int kCountHeight = 20;
constexpr int kCountColour = 4;
// Frames of "twcrport.def": an empty place, the selection frame, then the
// creatures from frame 2.
constexpr int kEmptyFrame = 0;
constexpr int kSelectionFrame = 1;
// A creature's frame is its type plus 2, so type 0 does not fall on the empty or selection frame.
constexpr int kFirstCreatureFrame = 2;

const char* largePortrait(int index) {
  if (index < 0 || index >= kHeroTraitCount) return nullptr;
  return gHeroTraits[static_cast<size_t>(index)].largePortrait;
}

}  // namespace

bool StripSlotOccupied(const armyGroup& army, int slot) { return army.type[slot] != -1 && army.count[slot] > 0; }

// Builds both rows alike. An item's id is its row's base plus the slot, the same sum PortraitItem,
// CountItem and FrameItem form later to address it.
void AddArmyStripSlots(heroWindow& window, int ownerX, int topY, int bottomY) {
  struct Row {
    int y, portraits, counts, frames;
  };
  const Row rows[] = {{topY, kStripItemTopSlots, kStripItemTopCounts, kStripItemTopFrames},
                      {bottomY, kStripItemBottomSlots, kStripItemBottomCounts, kStripItemBottomFrames}};
  for (const Row& row : rows) {
    for (int i = 0; i < 7; ++i) {
      const int slotX = ownerX + kFirstSlotOffset + kSlotStep * i;
      window.Own(new iconWidget(slotX, row.y, kSlotWidth, kSlotHeight, row.portraits + i, "twcrport.def", kEmptyFrame, 0,
                                false, 0, kIconStyleSprite));
      window.Own(new textWidget(slotX, row.y + kCountOffset, kSlotWidth, kCountHeight, "0", "Verd10B.fnt",
                                kCountColour, row.counts + i, kAlignRight, 0));
    }
    // Each selection frame covers the same rectangle as its slot's portrait but has its own id, so
    // it can be shown and hidden without touching the picture.
    for (int i = 0; i < 7; ++i) {
      const int slotX = ownerX + kFirstSlotOffset + kSlotStep * i;
      window.Own(new iconWidget(slotX, row.y, kSlotWidth, kSlotHeight, row.frames + i, "twcrport.def", kSelectionFrame,
                                0, false, 0, kIconStyleSprite));
    }
  }
}

// Keeps plain pointers to the army, hero and window and frees none of them, so they must outlive
// their use by the strip. The row's widgets belong in the window beforehand, because the first
// Refresh already addresses them.
armyStrip::armyStrip(int x_, int y_, int row_, int stripId_, int ownerPicture_, int owner_, hero* h, armyGroup* army_,
                     int, bool redraw, heroWindow* window_)
    : x(x_),
      y(y_),
      row(row_),
      stripId(stripId_),
      owner(owner_),
      ownerPicture(ownerPicture_),
      army(army_),
      owningHero(h),
      window(window_) {
  Refresh(redraw, -1);
}

// The row must be 0 or 1: these four take any other value as the bottom row, whereas
// ShowOwnerPicture tests for 1.
int armyStrip::PortraitItem(int slot) const { return (row == 0 ? kStripItemTopSlots : kStripItemBottomSlots) + slot; }
int armyStrip::CountItem(int slot) const { return (row == 0 ? kStripItemTopCounts : kStripItemBottomCounts) + slot; }
int armyStrip::FrameItem(int slot) const { return (row == 0 ? kStripItemTopFrames : kStripItemBottomFrames) + slot; }
int armyStrip::OwnerHighlightItem() const { return row == 0 ? kStripItemTopHighlight : kStripItemBottomHighlight; }

// Pictures come before highlights: ShowOwnerPicture and SetSlotPicture hide the frames they pass,
// so a frame shown earlier would vanish again.
void armyStrip::Refresh(bool redraw, int movingType) {
  ShowOwnerPicture(ownerPicture);
  for (int i = 0; i < 7; ++i) {
    // Without an army the places are drawn empty and, unlike an army's empty slots, are not marked
    // as targets for a moving creature.
    if (!army) {
      SetSlotPicture(i, kEmptyFrame);
      continue;
    }
    if (StripSlotOccupied(*army, i)) {
      SetSlotPicture(i, army->type[i] + kFirstCreatureFrame);
      ShowCount(i);
      // The selected slot is left out, being where the moving stack comes from; other stacks of
      // its type are marked.
      if (movingType == army->type[i] && i != selectedSlot) ShowHighlight(i + 1);
    } else {
      SetSlotPicture(i, kEmptyFrame);
      if (movingType != -1) ShowHighlight(i + 1);
    }
  }
  // The selection is shifted by one: -1 marks the owner picture, 3 marks slot 3 through n = 4, and
  // the initial -2 marks nothing.
  if (movingType == -1 && selectedSlot >= -1) ShowHighlight(selectedSlot + 1);
  if (redraw && window) window->Redraw(false);
}

void armyStrip::RefreshAndShow(int movingType) {
  Refresh(true, movingType);
  if (gWindowManager) gWindowManager->UpdateScreenRect(x, y, kStripWidth, kStripHeight);
}

// The value is a crest frame when stripId is kStripCrest and otherwise an index into the hero
// portraits; -1 shows neither. It is not stored, so the next Refresh returns to ownerPicture.
void armyStrip::ShowOwnerPicture(int value) {
  if (!window) return;
  // The bottom row has no crest item, so stripId plays no part in it.
  if (row == 1) {
    if (value == -1) {
      window->ClearWidgetFlags(kStripItemBottomPortrait, kWidgetVisible);
    } else {
      window->SendCommand(kEventCommand, kCommandSetPicture, kStripItemBottomPortrait,
                          reinterpret_cast<intptr_t>(largePortrait(value)));
      window->SetWidgetFlags(kStripItemBottomPortrait, kWidgetVisible);
    }
    window->ClearWidgetFlags(kStripItemBottomHighlight, kWidgetVisible);
    return;
  }
  if (value == -1) {
    window->ClearWidgetFlags(kStripItemCrest, kWidgetVisible);
    // Crest and portrait exclude each other: whichever branch shows one hides the other, so a
    // change of owner leaves no old picture behind.
    window->ClearWidgetFlags(kStripItemTopPortrait, kWidgetVisible);
  } else if (stripId == kStripCrest) {
    window->SendCommand(kEventCommand, kCommandSetFrame, kStripItemCrest, value);
    window->SetWidgetFlags(kStripItemCrest, kWidgetVisible);
    window->ClearWidgetFlags(kStripItemTopPortrait, kWidgetVisible);
  } else {
    window->SendCommand(kEventCommand, kCommandSetPicture, kStripItemTopPortrait,
                        reinterpret_cast<intptr_t>(largePortrait(value)));
    window->SetWidgetFlags(kStripItemTopPortrait, kWidgetVisible);
    window->ClearWidgetFlags(kStripItemCrest, kWidgetVisible);
  }
  window->ClearWidgetFlags(kStripItemTopHighlight, kWidgetVisible);
}

// An empty slot is hidden instead of being given frame 0. An occupied one gets only its portrait
// here; its count appears through ShowCount, which Refresh calls next.
void armyStrip::SetSlotPicture(int slot, int frame) {
  if (!window) return;
  if (frame != kEmptyFrame) {
    window->SendCommand(kEventCommand, kCommandSetFrame, PortraitItem(slot), frame);
    window->SetWidgetFlags(PortraitItem(slot), kWidgetVisible);
  } else {
    window->ClearWidgetFlags(PortraitItem(slot), kWidgetVisible);
    window->ClearWidgetFlags(CountItem(slot), kWidgetVisible);
  }
  window->ClearWidgetFlags(FrameItem(slot), kWidgetVisible);
}

void armyStrip::ShowCount(int slot) {
  if (!window || !army) return;
  // The command carries a bare pointer into this string, which lives only until the method
  // returns.
  const std::string text = std::to_string(army->count[slot]);
  window->SendCommand(kEventCommand, kCommandSetText, CountItem(slot), reinterpret_cast<intptr_t>(text.c_str()));
  window->SetWidgetFlags(CountItem(slot), kWidgetVisible);
}

// Only switches a frame on; hiding it again is left to SetSlotPicture and ShowOwnerPicture.
void armyStrip::ShowHighlight(int n) {
  if (!window) return;
  window->SetWidgetFlags(n == 0 ? OwnerHighlightItem() : FrameItem(n - 1), kWidgetVisible);
}

// The destructor is private, so a strip must be created with new and freed through here with bit 0
// set; its pointer is invalid afterwards. The window and its widgets remain.
void armyStrip::Delete(int flags) {
  if (flags & 1) delete this;
}
