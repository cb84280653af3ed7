// Sound effects: the cache and playing.
#include "cards/app/kvl_sound.h"

#include "cards/framework/grv_services.h"
#include "cards/game/player_fields.h"

#include <new>

// Plays sound effects by id, loading each on first use and keeping it in a fixed table until the
// cache is cleared. KVLPlaySound checks the settings, turns id -1 into the last id asked for and
// gets the sound from gSoundCache, which calls loadSound on a miss. A sound that cannot be had is
// simply not played.
KVLSoundCache gSoundCache;
int16_t gLastSoundPlayed = 0;

namespace {
constexpr int16_t kCachedKind = 2;
constexpr int16_t kFlyingSound = 5003;
constexpr int16_t kFlyingHomeSound = 5004;
constexpr int16_t kFlyingHomeKind = 6;

// A new sound loaded, or null; a failure recorded while loading is traced
// and cleared.
std::unique_ptr<KVLSound> loadSound(int16_t id) {
  std::unique_ptr<KVLSound> sound(new (std::nothrow) KVLSound);
  if (!sound) {
    VDebugStr("Couldn't create new KVLSound");
    return nullptr;
  }
  sound->Init(id, kCachedKind);
  if (gErrorCode != 0) {
    VDebugStr("Error Init'ing sound. Error #%d", gErrorCode);
    // Any code present counts as a failure, even one left from before the load. Clearing it lets
    // the second try in CacheSound start from 0.
    gErrorCode = 0;
    return nullptr;
  }
  return sound;
}
}  // namespace

KVLSound::~KVLSound() { sound.Stop(0); }

void KVLSound::Init(int16_t soundID, int16_t soundKind) {
  id = soundID;
  extra = 0;
  sound.Init(soundID);
  kind = soundKind;
}

int32_t KVLSound::Play(unsigned char loops) { return sound.Play(loops); }

KVLSound* KVLSoundCache::CacheSound(int16_t id) {
  for (int16_t i = 0; i < numberUsed; ++i) {
    Slot& slot = slots[static_cast<size_t>(i)];
    if (slot.sound->id == id) {
      ++slot.useCount;
      return slot.sound.get();
    }
  }
  if (numberUsed >= kSlots) return nullptr;
  // One more try after a failure.
  std::unique_ptr<KVLSound> sound = loadSound(id);
  if (!sound) sound = loadSound(id);
  if (!sound) return nullptr;
  // The slot is taken only once the sound has loaded, so every slot below numberUsed holds a sound
  // and the search above can use it without a null check.
  Slot& slot = slots[static_cast<size_t>(numberUsed++)];
  slot.sound = std::move(sound);
  slot.useCount = 1;
  return slot.sound.get();
}

void KVLSoundCache::Clear() {
  for (Slot& slot : slots) slot = Slot{};
  numberUsed = 0;
}

void KVLPlaySound(int16_t id) {
  if (!IsOn(PlayerFields().soundOn)) return;
  if (id == -1) {
    if (!IsOn(PlayerFields().useWeaselVoice)) return;
    id = gLastSoundPlayed;
  } else {
    // Recorded before the sound is looked up, so a later -1 repeats this id even if loading fails
    // now.
    gLastSoundPlayed = id;
  }
  if (KVLSound* sound = gSoundCache.CacheSound(id)) sound->Play(0);
}

void PlayAppropriateFlyingSound(int16_t kind) {
  switch (kind) {
    case 0:
    case 1:
    case 3:
      return;
    case kFlyingHomeKind:
      KVLPlaySound(kFlyingHomeSound);
      return;
    default:
      KVLPlaySound(kFlyingSound);
      return;
  }
}

void KVLInitSound() { InitSound(4); }

void KVLExitSound() {
  // The cache goes first: each KVLSound stops its channel as it is destroyed, which has to happen
  // before the sound system closes.
  gSoundCache.Clear();
  ExitSound();
}
