// The shared generator and the pool of values drawn without repetition.
#include "game/shell/random.h"

#include "game/shell/private_rolls.h"
#include "game/shell/shell_hooks.h"
#include "game/shell/timing.h"
#include "zanthe/additive_random.h"

namespace {
// Supplies random numbers from one shared generator and a separate local one, and draws from pools
// without repetition. Rolls go through gRolling, which points at gGenerator until a privateRolls
// object redirects it to its own copy, and its destructor puts the old pointer back. Flag picks
// and pool draws roll through RandomInRange, so they follow the same redirection. Only rolls taken
// from the shared generator raise gDrawCount.
AdditiveRandom gGenerator;
// The generator the rolls come from: the shared one, or a privateRolls'.
AdditiveRandom* gRolling = &gGenerator;
int gLastSeed = 0;
uint64_t gDrawCount = 0;
AdditiveRandom gLocalGenerator;
bool gLocalSeeded = false;

// a + value mod (b - a + 1), in 64 bits so that a range as wide as int
// neither overflows nor goes negative.
int inRange(int a, int b, uint64_t value) {
  // For a = 3, b = 7 and value 12 the span is 5, 12 % 5 is 2, and the result is 5.
  int64_t span = static_cast<int64_t>(b) - a + 1;
  return static_cast<int>(a + static_cast<int64_t>(value % static_cast<uint64_t>(span)));
}
}  // namespace

int RandomInRange(int a, int b) {
  if (b <= a) return a;
  if (gRolling != &gGenerator) return inRange(a, b, static_cast<uint64_t>(gRolling->next()));
  ++gDrawCount;
  return inRange(a, b, static_cast<uint64_t>(gGenerator.next()));
}

uint64_t RandomDrawCount() { return gDrawCount; }

int RandomBetween(int a, int b) { return RandomInRange(a, b); }

int RandomInRangeNetSafe(int a, int b) {
  if (!gNetworkHooks.gameActive || !gNetworkHooks.gameActive()) return RandomInRange(a, b);
  // Keeps the span above zero for the modulo in inRange.
  if (b <= a) return a;
  return inRange(a, b, static_cast<uint32_t>(GetTickCount()));
}

int LocalRandomInRange(int a, int b) {
  if (!gLocalSeeded) {
    gLocalGenerator.seed(static_cast<uint32_t>(GetTickCount()));
    gLocalSeeded = true;
  }
  if (b <= a) return a;
  return inRange(a, b, static_cast<uint64_t>(gLocalGenerator.next()));
}

void SeedRandom(int seed) {
  gLastSeed = seed;
  // Reseeds only the shared generator: a living privateRolls keeps its own sequence, and
  // gDrawCount is not reset.
  gGenerator.seed(static_cast<uint32_t>(seed));
}

int LastRandomSeed() { return gLastSeed; }

// Copies whichever generator is rolling now, so these objects can nest; they must end in reverse
// order of creation.
privateRolls::privateRolls() : own_(*gRolling), previous_(gRolling) { gRolling = &own_; }

privateRolls::~privateRolls() { gRolling = previous_; }

int PickRandomFlagIndex(uint8_t mask, bool first) {
  if (mask == 0) return 0;
  int wanted = 1;
  if (!first) {
    int set = 0;
    for (int bit = 0; bit < 8; ++bit) set += (mask >> bit) & 1;
    wanted = RandomInRange(1, set);
  }
  for (int bit = 0; bit < 8; ++bit) {
    // With mask 0x16 (bits 1, 2 and 4) and wanted 2, this returns 2.
    if (((mask >> bit) & 1) && --wanted == 0) return bit;
  }
  return 0;
}

randomPool::randomPool(int first, int last) : first_(first) {
  int64_t count = static_cast<int64_t>(last) - first + 1;
  size_ = count > 0 ? static_cast<int>(count) : 0;
  count_ = size_;
  bits_.assign((static_cast<size_t>(size_) + 31) / 32, 0xFFFFFFFFu);
  // Clears the bits past the range: 40 values take two words, the second holding 0xFF.
  if (size_ % 32) bits_.back() = (1u << (size_ % 32)) - 1;
}

bool randomPool::isLeft(int index) const { return (bits_[index / 32] >> (index % 32)) & 1u; }

void randomPool::take(int index) {
  bits_[index / 32] &= ~(1u << (index % 32));
  --count_;
}

int randomPool::Draw() {
  if (count_ <= 0) return first_ - 1;
  // With one value left the range is 0 to 0, which uses up no random number.
  int wanted = RandomBetween(0, count_ - 1);
  for (int index = 0; index < size_; ++index) {
    if (isLeft(index) && wanted-- == 0) {
      take(index);
      return first_ + index;
    }
  }
  return first_ - 1;
}

void randomPool::Remove(int value) {
  int64_t index = static_cast<int64_t>(value) - first_;
  // The isLeft test keeps count_ from dropping twice for one value.
  if (index < 0 || index >= size_ || !isLeft(static_cast<int>(index))) return;
  take(static_cast<int>(index));
}
