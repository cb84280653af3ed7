// The program's sound effects: KVLSound (a sound id with its sample), the
// cache that loads each sound once and keeps it for the run, and
// KVLPlaySound, the one way the program plays an effect.
#pragma once

#include "cards/framework/grv_sound.h"

#include <array>
#include <cstdint>
#include <memory>

class KVLSound {
 public:
  KVLSound() = default;
  // Stops its channel, then releases the sample.
  ~KVLSound();
  KVLSound(const KVLSound&) = delete;
  KVLSound& operator=(const KVLSound&) = delete;

  void Init(int16_t id, int16_t kind);
  int32_t Play(unsigned char loops);

  int16_t id = 0;
  int16_t kind = 0;
  GRVSound sound;
  int32_t extra = 0;
};

// Up to 100 sounds, found by their id; a full cache takes no more (nothing
// is evicted).
class KVLSoundCache {
 public:
  static constexpr int16_t kSlots = 100;
  struct Slot {
    std::unique_ptr<KVLSound> sound;
    int32_t useCount = 0;
  };

  KVLSoundCache() = default;
  ~KVLSoundCache() = default;
  KVLSoundCache(const KVLSoundCache&) = delete;
  KVLSoundCache& operator=(const KVLSoundCache&) = delete;

  // The cached sound of id (its use count raised), else a new one loaded
  // into the next slot; null when the cache is full or the sound cannot be
  // made.
  KVLSound* CacheSound(int16_t id);
  // Deletes every cached sound.
  void Clear();

  std::array<Slot, kSlots> slots;
  int16_t numberUsed = 0;
};
extern KVLSoundCache gSoundCache;

// The id of the last sound asked for (other than -1).
extern int16_t gLastSoundPlayed;

// Plays sound id once while sound is on. Id -1 plays the last sound again,
// only while spoken comments are on.
void KVLPlaySound(int16_t id);
// The sound of a card flying home by flight kind: kinds 0, 1 and 3 none,
// 6 sound 5004, any other 5003.
void PlayAppropriateFlyingSound(int16_t kind);

// Opens the mixer at start-up; empties the cache and closes it at exit.
void KVLInitSound();
void KVLExitSound();
