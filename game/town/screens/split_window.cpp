// The split of a stack in its least form: half moves across.
#include "game/town/screens/split_window.h"

#include "game/state/army_group.h"

#include <algorithm>

void RunSplitWindow(armyGroup& armyA, int slotA, bool lockA, armyGroup& armyB, int slotB, bool) {
  if (slotA < 0 || slotA >= armyGroup::kSlots || slotB < 0 || slotB >= armyGroup::kSlots) return;
  if (&armyA == &armyB && slotA == slotB) return;
  const int32_t creature = armyA.type[slotA];
  if (creature == -1 || armyA.count[slotA] <= 0) return;
  const bool emptyB = armyB.type[slotB] == -1 || armyB.count[slotB] <= 0;
  if (!emptyB && armyB.type[slotB] != creature) return;
  int32_t moved = armyA.count[slotA] / 2;
  if (lockA) moved = std::min(moved, armyA.count[slotA] - 1);
  if (moved <= 0) return;
  if (emptyB) armyB.ClearSlot(slotB);
  if (!armyB.Add(creature, moved, slotB)) return;
  armyA.count[slotA] -= moved;
}
