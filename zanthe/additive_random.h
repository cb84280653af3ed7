// The additive feedback random generator (degree 31, separation 3) of the
// C library's random()/rand(), written out here so that a seed gives the
// same numbers on every machine: network games roll in step with it and
// the card program names its deals by seed.
#pragma once

#include <array>
#include <cstdint>

class AdditiveRandom {
 public:
  static constexpr int32_t kMax = 0x7FFFFFFF;

  AdditiveRandom() { seed(1); }
  explicit AdditiveRandom(uint32_t value) { seed(value); }

  // As srandom(value): a seed of 0 is taken as 1.
  void seed(uint32_t value);
  // The next number in 0..kMax.
  int32_t next();

 private:
  static constexpr int kDegree = 31;
  static constexpr int kSeparation = 3;
  std::array<int32_t, kDegree> state_{};
  int front_ = kSeparation;
  int rear_ = 0;
};
