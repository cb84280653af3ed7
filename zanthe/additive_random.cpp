// The additive feedback generator: state[i] = state[i-31] + state[i-3], the
// result being the sum shifted right by one.
#include "zanthe/additive_random.h"

void AdditiveRandom::seed(uint32_t value) {
  if (value == 0) value = 1;
  int32_t word = static_cast<int32_t>(value);
  state_[0] = word;
  // Park and Miller's minimal standard generator fills the table, computed
  // by Schrage's method so that no product overflows.
  for (int i = 1; i < kDegree; ++i) {
    int64_t hi = word / 127773;
    int64_t lo = word % 127773;
    int64_t next = 16807 * lo - 2836 * hi;
    if (next < 0) next += 2147483647;
    word = static_cast<int32_t>(next);
    state_[i] = word;
  }
  front_ = kSeparation;
  rear_ = 0;
  // The first 310 outputs are discarded to stir the table.
  for (int i = 0; i < 10 * kDegree; ++i) next();
}

int32_t AdditiveRandom::next() {
  uint32_t sum = static_cast<uint32_t>(state_[front_]) + static_cast<uint32_t>(state_[rear_]);
  state_[front_] = static_cast<int32_t>(sum);
  int32_t result = static_cast<int32_t>(sum >> 1);
  if (++front_ >= kDegree) {
    front_ = 0;
    ++rear_;
  } else if (++rear_ >= kDegree) {
    rear_ = 0;
  }
  return result;
}
