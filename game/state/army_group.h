// The seven-slot army that heroes, towns, garrisons, map monsters, guards
// and rewards embed by value, with its slot operations and its 56-byte
// saved form. Slot order matters: searches run from slot 0 and take the
// first match. A slot may hold a creature with a count of 0.
//
// The operations that read the creature table (values, factions, undead,
// native terrain) live with it in game/heroes/army_rules.cpp.
#pragma once

#include <cstdint>
#include <string>

class ByteReader;
class ByteWriter;
struct hero;
struct town;

struct armyGroup {
  static constexpr int kSlots = 7;
  static constexpr int kSavedSize = 56;
  // Index 0 counts neutral creatures, 1-8 the town types.
  static constexpr int kFactionCounters = 9;

  int32_t type[kSlots];   // creature id, -1 for an empty slot
  int32_t count[kSlots];

  armyGroup() { Clear(); }

  void Clear();
  void ClearSlot(int slot);
  bool HasAnyStack() const;
  int CountStacks() const;
  bool Contains(int32_t creature) const;
  // Every slot of oldType becomes newType, counts kept.
  void ReplaceCreatureTypes(int32_t oldType, int32_t newType);
  // Some slot holds the creature, or some slot is empty.
  bool CanAdd(int32_t creature) const;
  // Counts of the creature's slots, and of all occupied slots.
  int CountOfType(int32_t creature) const;
  int GetTotalCount() const;
  // Slot -1 takes the first slot already holding the creature, else the
  // first empty one; false (nothing changed) when there is neither, or for
  // a creature outside the table. A given slot is overwritten. A negative
  // count in the chosen slot starts from 0; the sum stops at the int32
  // limits.
  bool Add(int32_t creature, int32_t amount, int slot);
  // Clears the army, then spreads total over the slots from the first, each
  // taking what is left divided by the slots left (3 gives 0,0,0,0,1,1,1).
  void Fill(int32_t creature, int32_t total);
  // Exchanges two slots' creature and count; the armies may be one.
  static void SwapSlots(armyGroup& a, int slotA, armyGroup& b, int slotB);
  // Moves every stack of the other army into this one, merging duplicate
  // stacks of this army to make room; false with neither army changed when
  // they do not fit. Counts stop at the int32 limits.
  bool MergeAll(armyGroup& other);

  // Every slot is empty (-1) or holds a creature of the table: what a
  // saved army must hold before its types index anything.
  bool HasOnlyKnownCreatures() const;
  // The creature table's aiValue times the count, over the occupied slots;
  // summed wide, it stops at the int32 limits.
  int GetAIValue() const;
  // The computer player's strongest-first transfer: takes the other army's
  // most valuable stacks, adding them or swapping out this army's weakest,
  // while that raises this army's value.
  void TakeStrongestFrom(armyGroup& other);
  // Number of factions among the stacks (neutral creatures are one; war
  // machines none); factions, when given, receives the nine counters.
  int CountFactions(uint8_t* factions = nullptr) const;
  // 2 - CountFactions().
  int GetFactionMoraleBonus() const;
  // Every occupied slot, or some occupied slot, holds an undead creature
  // (an empty army is all undead).
  bool IsAllUndead() const;
  bool HasUndead() const;
  // The native terrain all the army's town creatures share, neutral stacks
  // before the first of them passed over; -1 when there is none or they
  // differ, or a neutral stack follows one.
  int GetCommonNativeTerrain() const;

  // Morale and luck (game/heroes/army_morale_luck.cpp). The army's morale
  // and luck in battle under its hero (or none), in its town (or none),
  // against the enemy hero and army (or none): 0 with the no-morale
  // (no-luck) flag, held to -3..3 with clamp. Only occupied slots of known
  // creatures count.
  int GetMorale(const hero* h, const town* t, const hero* enemy, const armyGroup* enemyArmy, bool noMorale,
                bool clamp) const;
  int GetLuck(const hero* h, const town* t, const hero* enemy, const armyGroup* enemyArmy, bool noLuck,
              bool clamp) const;
  // The morale of the slot's stack: 0 for a creature without morale, at
  // least 1 for the two creatures that never lose heart, and no good
  // morale under artifact 84. A slot outside 0-6, empty or of an unknown
  // creature, has the army's morale. The luck of every stack is the army's.
  int GetStackMorale(int slot, const hero* h, const town* t, bool noMorale, bool clamp) const;
  int GetStackLuck(int slot, const hero* h, const town* t, bool noLuck, bool clamp) const;
  // What the stack and hero windows show for a creature of the army whose
  // morale (luck) is shown as the value: the hero's lines, then the
  // army's, the town's and the enemy's, and a last line for any
  // difference between the value shown and the one computed here.
  std::string GetMoraleText(int creature, int shown, const hero* h, const town* t, const hero* enemy,
                            const armyGroup* enemyArmy, bool noMorale) const;
  std::string GetLuckText(int shown, const hero* h, const town* t, const hero* enemy, const armyGroup* enemyArmy,
                          bool noLuck) const;

  // The seven types, then the seven counts, as little-endian int32; read
  // is false on a short read.
  bool read(ByteReader& reader);
  void write(ByteWriter& writer) const;
};

// a + b, stopping at the int32 limits instead of overflowing.
int32_t SaturatingAdd(int32_t a, int32_t b);

// Training for experience: every stack of 2 or more creatures keeps
// count x 0.7 (truncated); answers the hit points of the creatures given
// up, summed in 64 bits. Stacks of a type outside the table are left.
int64_t GiveUpArmyForTraining(armyGroup& army);
// The experience such a loss is worth: factor x hit points, truncated and
// held to 0 .. INT32_MAX.
int32_t TrainingExperience(float experienceFactor, int64_t hitPointsGivenUp);
