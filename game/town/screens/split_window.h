// Sharing a stack between two army slots. Until the split window with its
// slider exists, the split moves half of the first slot (rounded down)
// into the second; a locked side keeps at least one creature.
#pragma once

struct armyGroup;

// Slot b must be empty or hold a's creature; nothing happens otherwise.
void RunSplitWindow(armyGroup& armyA, int slotA, bool lockA, armyGroup& armyB, int slotB, bool lockB);
