// The game's one shared random generator. Networked battles and level-ups
// reseed it with agreed values, so every machine of a game must roll the
// same numbers from the same seed: it is the additive feedback generator,
// identical everywhere.
#pragma once

#include <cstdint>
#include <vector>

// a when b <= a (drawing nothing); otherwise uniform over [a, b].
int RandomInRange(int a, int b);
// The same function under its second name.
int RandomBetween(int a, int b);
// In a network game, a value from the clock instead, so that the shared
// sequence does not advance; otherwise RandomInRange.
int RandomInRangeNetSafe(int a, int b);
// A second generator of the same kind, local to this machine and seeded
// from the clock, for rolls whose number depends on timing or on what this
// machine shows (sounds, music, idle animations): they never move the
// shared sequence that every machine of a game must follow.
int LocalRandomInRange(int a, int b);
// Reseeds the generator and remembers the seed.
void SeedRandom(int seed);
// The seed given to the last SeedRandom.
int LastRandomSeed();
// How many values the shared generator has given since the program
// started: machines that must stay in step draw alike.
uint64_t RandomDrawCount();

// The index 0-7 of a set bit of the 8-bit mask: with first the lowest one,
// otherwise the k-th counted from bit 0 with k = RandomInRange(1, set
// bits). A mask without set bits gives 0 (and draws nothing).
int PickRandomFlagIndex(uint8_t mask, bool first);

// Draws the values of a range without repetition.
class randomPool {
 public:
  randomPool(int first, int last);
  // A value not drawn yet, chosen at random; first - 1 once all are drawn.
  int Draw();
  // Takes a value out of the pool; values outside it or drawn are ignored.
  void Remove(int value);
  int Remaining() const { return count_; }

 private:
  bool isLeft(int index) const;
  void take(int index);

  int first_;
  int size_;
  int count_;
  // One bit per value, lowest value first; set while not drawn.
  std::vector<uint32_t> bits_;
};
