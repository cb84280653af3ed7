// The split window: divides the creatures of one stack between two army
// slots (two slots of one army, or slots of two armies) with a slider or by
// typing either side's count, and writes the division back on OK.
#pragma once

#include "game/popups/adv_popup.h"

#include <cstdint>
#include <string>

struct armyGroup;
class slider;
class textEntryWidget;

// Item ids of the window.
enum : int {
  kSplitBackground = 0,
  kSplitTitle = 1,
  kSplitLeftField = 4,
  kSplitRightField = 5,
  kSplitSlider = 6,
  kSplitStatusText = 8,
  kSplitOk = 30722,
  kSplitCancel = 30721,
};

// A typed count: the leading decimal digits (none gives 0, digits beyond
// the int range the largest int), then held to 0..limit.
int32_t ParseSplitCount(const std::string& text, int32_t limit);

class TSplitWindow : public CAdvPopup {
 public:
  TSplitWindow(int x, int y, int creatureType);
  ~TSplitWindow() override;

  int HandleMessage(uiEvent* event) override;
  widget* StatusBarWidget() override;

  // The slider moved to position.
  void OnSlider(int position);
  // Both fields show the counts.
  void ShowCounts();

  slider* divider = nullptr;
  textEntryWidget* leftField = nullptr;
  textEntryWidget* rightField = nullptr;
  int32_t total = 0;
  int32_t leftCount = 0;
  int32_t rightCount = 0;
  bool rightKeepsOne = false;
  bool rangeReduced = false;
  int32_t creatureType = -1;

 private:
  void OnTyped(int fieldId);
  std::string okHelp_;
  std::string cancelHelp_;
};

// Slot b must be empty or hold a's creature, and the two must be different
// slots; nothing happens otherwise. A lock says that side's army must keep
// a creature when this stack is its only one. The window shows a on the
// left and b on the right; OK writes the division back, Cancel changes
// nothing.
void RunSplitWindow(armyGroup& armyA, int slotA, bool lockA, armyGroup& armyB, int slotB, bool lockB);
