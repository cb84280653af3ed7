// A stretch of rolls that one machine makes for itself in a game that
// every machine must play alike: while a privateRolls lives, the shared
// generator's functions (RandomInRange and the rest of random.h) roll from
// a generator of its own, which starts where the shared one stands, so
// the same seed still gives the same rolls; the shared sequence and its
// draw count are left as they were.
#pragma once

#include "zanthe/additive_random.h"

class privateRolls {
 public:
  privateRolls();
  ~privateRolls();
  privateRolls(const privateRolls&) = delete;
  privateRolls& operator=(const privateRolls&) = delete;

 private:
  AdditiveRandom own_;
  AdditiveRandom* previous_;
};
