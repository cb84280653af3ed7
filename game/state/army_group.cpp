// Slot rules and saved form of the seven-slot army.
#include "game/state/army_group.h"

#include "game/heroes/creature_table.h"
#include "zanthe/byte_io.h"

#include <algorithm>
#include <limits>
#include <utility>

// Adds in 64 bits, where two 32-bit values cannot overflow, then clamps: 2147483000 + 1000 gives
// 2147483647 instead of wrapping to a negative count.
int32_t SaturatingAdd(int32_t a, int32_t b) {
  const int64_t sum = int64_t{a} + b;
  return static_cast<int32_t>(
      std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

void armyGroup::Clear() {
  for (int i = 0; i < kSlots; ++i) ClearSlot(i);
}

// Type -1 with count 0 is the empty slot. Most methods here judge emptiness by the type, so both
// fields must be reset together.
void armyGroup::ClearSlot(int slot) {
  type[slot] = -1;
  count[slot] = 0;
}

bool armyGroup::HasAnyStack() const { return CountStacks() > 0; }

bool armyGroup::Contains(int32_t creature) const {
  return std::find(type, type + kSlots, creature) != type + kSlots;
}

// Counts stay as they are. If newType is already present, two slots then hold the same creature;
// they are not joined.
void armyGroup::ReplaceCreatureTypes(int32_t oldType, int32_t newType) {
  std::replace(type, type + kSlots, oldType, newType);
}

// A negative slot asks for a search: a stack of the same creature first, then the first empty
// slot, so a creature is not split needlessly. A given slot has its type overwritten while its
// count is added to, so callers should pass an empty one or one of the same creature.
bool armyGroup::Add(int32_t creature, int32_t amount, int slot) {
  // Creatures come from maps and saved games; one outside the table would
  // index it later.
  if (!IsValidCreatureId(creature)) return false;
  if (slot < 0) {
    for (int i = 0; i < kSlots && slot < 0; ++i) {
      if (type[i] == creature) slot = i;
    }
    for (int i = 0; i < kSlots && slot < 0; ++i) {
      if (type[i] == -1) slot = i;
    }
    if (slot < 0) return false;
  }
  if (slot >= kSlots) return false;
  type[slot] = creature;
  if (count[slot] < 0) count[slot] = 0;
  count[slot] = SaturatingAdd(count[slot], amount);
  return true;
}

void armyGroup::Fill(int32_t creature, int32_t total) {
  Clear();
  int32_t remaining = total;
  for (int i = 0; i < kSlots && remaining > 0; ++i) {
    type[i] = creature;
    // Dividing by the slots still left puts the remainder in the later ones: 10 creatures become
    // 1, 1, 1, 1, 2, 2, 2, and the last slot takes all that remains.
    count[i] = remaining / (kSlots - i);
    remaining -= count[i];
  }
}

void armyGroup::SwapSlots(armyGroup& a, int slotA, armyGroup& b, int slotB) {
  if (slotA < 0 || slotA >= kSlots || slotB < 0 || slotB >= kSlots) return;
  std::swap(a.type[slotA], b.type[slotB]);
  std::swap(a.count[slotA], b.count[slotB]);
}

bool armyGroup::CanAdd(int32_t creature) const {
  for (int i = 0; i < kSlots; ++i) {
    if (type[i] == creature || type[i] == -1) return true;
  }
  return false;
}

int armyGroup::CountOfType(int32_t creature) const {
  int32_t total = 0;
  for (int i = 0; i < kSlots; ++i) {
    if (type[i] == creature) total = SaturatingAdd(total, count[i]);
  }
  return total;
}

int armyGroup::GetTotalCount() const {
  int32_t total = 0;
  for (int i = 0; i < kSlots; ++i) {
    if (type[i] != -1) total = SaturatingAdd(total, count[i]);
  }
  return total;
}

int armyGroup::CountStacks() const {
  int stacks = 0;
  for (int i = 0; i < kSlots; ++i) {
    if (type[i] != -1) ++stacks;
  }
  return stacks;
}

namespace {

int findSlot(const armyGroup& army, int32_t creature) {
  for (int i = 0; i < armyGroup::kSlots; ++i) {
    if (army.type[i] == creature) return i;
  }
  return -1;
}

// Goes by count, not type, unlike Add and CanAdd.
int findFreeSlot(const armyGroup& army) {
  for (int i = 0; i < armyGroup::kSlots; ++i) {
    if (army.count[i] == 0) return i;
  }
  return -1;
}

// Joins the first pair of stacks of the same creature; false when every
// stack is of a different creature.
bool mergeOneDuplicate(armyGroup& army) {
  for (int p = 0; p < armyGroup::kSlots - 1; ++p) {
    for (int q = p + 1; q < armyGroup::kSlots; ++q) {
      if (army.type[q] == army.type[p]) {
        army.count[p] = SaturatingAdd(army.count[p], army.count[q]);
        army.ClearSlot(q);
        return true;
      }
    }
  }
  return false;
}

}  // namespace

// All or nothing: the work is done on copies, and false leaves both armies unchanged. Slots of
// other that are empty or have no positive count are passed over.
bool armyGroup::MergeAll(armyGroup& other) {
  armyGroup mine = *this;
  armyGroup theirs = other;
  for (int i = 0; i < kSlots; ++i) {
    if (theirs.type[i] == -1 || theirs.count[i] <= 0) continue;
    for (;;) {
      int slot = findSlot(mine, theirs.type[i]);
      if (slot >= 0) {
        mine.count[slot] = SaturatingAdd(mine.count[slot], theirs.count[i]);
        theirs.ClearSlot(i);
        break;
      }
      slot = findFreeSlot(mine);
      if (slot >= 0) {
        mine.type[slot] = theirs.type[i];
        mine.count[slot] = theirs.count[i];
        theirs.ClearSlot(i);
        break;
      }
      // No match and no free slot: joining two stacks of one creature frees a slot, which the next
      // pass then takes. With seven different creatures nothing can be joined and the merge fails.
      if (!mergeOneDuplicate(mine)) return false;
    }
  }
  *this = mine;
  other = theirs;
  return true;
}

// Seven types, then seven counts, in the order write uses; creature ids are not checked here.
bool armyGroup::read(ByteReader& reader) {
  for (int32_t& value : type) value = reader.i32();
  for (int32_t& value : count) value = reader.i32();
  return reader.ok();
}

void armyGroup::write(ByteWriter& writer) const {
  for (int32_t value : type) writer.i32(value);
  for (int32_t value : count) writer.i32(value);
}

int64_t GiveUpArmyForTraining(armyGroup& army) {
  int64_t hitPoints = 0;
  for (int slot = 0; slot < armyGroup::kSlots; ++slot) {
    const creatureTraits* traits = GetCreatureTraits(army.type[slot]);
    // Single creatures are spared, since 1 * 0.7 would be cut to 0.
    if (!traits || army.count[slot] < 2) continue;
    // The fraction is dropped from what is kept: of 5 creatures 3 stay and 2 are given up, earning
    // twice their hit points.
    const int32_t kept = static_cast<int32_t>(army.count[slot] * 0.7);
    hitPoints += static_cast<int64_t>(army.count[slot] - kept) * traits->hitPoints;
    army.count[slot] = kept;
  }
  return hitPoints;
}

int32_t TrainingExperience(float experienceFactor, int64_t hitPointsGivenUp) {
  const double experience = static_cast<double>(experienceFactor) * static_cast<double>(hitPointsGivenUp);
  // Clamped before the cast, because converting a double outside the range of int32_t is
  // undefined.
  return static_cast<int32_t>(std::clamp(experience, 0.0, static_cast<double>(std::numeric_limits<int32_t>::max())));
}
