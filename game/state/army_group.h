// The seven-slot army that heroes, towns, garrisons, map monsters, guards
// and rewards embed by value, with the slot operations the game state uses
// and its 56-byte saved form.
#pragma once

#include <cstdint>

class ByteReader;
class ByteWriter;

struct armyGroup {
  static constexpr int kSlots = 7;
  static constexpr int kSavedSize = 56;

  int32_t type[kSlots];   // creature id, -1 for an empty slot
  int32_t count[kSlots];

  armyGroup() { Clear(); }

  void Clear();
  void ClearSlot(int slot);
  // Slot -1 takes the first slot already holding the creature, else the
  // first empty one; false (nothing changed) when there is neither. A given
  // slot is overwritten. A negative count in the chosen slot starts from 0.
  bool Add(int32_t creature, int32_t amount, int slot);
  bool CanAdd(int32_t creature) const;
  int CountOfType(int32_t creature) const;
  int CountStacks() const;
  // Moves every stack of the other army into this one, merging duplicate
  // stacks of this army to make room; false with neither army changed when
  // they do not fit.
  bool MergeAll(armyGroup& other);

  // The seven types, then the seven counts, as little-endian int32; read
  // is false on a short read.
  bool read(ByteReader& reader);
  void write(ByteWriter& writer) const;
};
