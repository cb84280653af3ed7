// The sound manager on SDL_mixer: device, channel groups, the decoded
// sample cache, volumes, music with fades, and the named-sample helpers.
#include "game/resources/sound_manager.h"

#include "game/resources/resource_manager.h"
#include "game/resources/sample.h"
#include "game/shell/idle_pump.h"
#include "game/shell/preferences.h"
#include "game/shell/random.h"
#include "game/shell/seam.h"
#include "game/shell/termination.h"
#include "game/shell/timing.h"
#include "zanthe/zanthe.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <unistd.h>

// Plays effects and music through SDL_mixer, with gNoSound as the shared switch that makes the
// playing calls return early. The constructor opens the device and Open then lays out the
// channels. PlaySample takes a decoded chunk from the cache, picks a channel in the sample's group
// and records its start and level for later choices. Music passes through two pointers: PlayMusic
// queues a track in pending_ and fades out the old one, and ServiceMusic, which must be called
// repeatedly, starts the queued track once the mixer is quiet. The free functions at the end find
// samples by name and pair them with their channel for release.
bool gNoSound = false;
SoundGameHooks gSoundGameHooks;
soundManager* gSoundManager = nullptr;
SampleHandle gEmptySampleHandle;
sample* gButtonClickSample = nullptr;

const char* const gTerrainMusicNames[9] = {"Water", "Grass", "Snow",  "Swamp",      "Lava",
                                           "Sand",  "Dirt",  "Rough", "Underground"};

namespace {

constexpr int kRate = 22050;
constexpr int kFramesPerBuffer = 1024;
constexpr int kDefaultWaitMs = 4000;
constexpr int kDefaultGroupTimeLimit = 10000;
// With the table below, group 0 has channel 1, group 1 channels 2 to 5 and group 2 channels 6 to
// 13. Channel 0 belongs to no group.
constexpr int kFirstGroupChannel[3] = {1, 2, 6};
constexpr int kLastGroupChannel[3] = {1, 5, 13};
// Terrain types 0-8 to music indices.
constexpr int kTerrainMusic[9] = {8, 7, 3, 4, 5, 9, 10, 6, 2};

int mixerVolume(float factor) { return static_cast<int>(factor * MIX_MAX_VOLUME); }

bool validChannel(int channel) { return channel > 0 && channel < soundManager::kChannels; }

}  // namespace

soundManager::soundManager() {
  std::snprintf(name, sizeof name, "soundManager");
  if (zanthe_getconfig_bool("nosound")) {
    gNoSound = true;
    return;
  }
  // The setting multiplies the buffer length: 2 gives 2048 sample frames, about 93 ms at 22050 Hz.
  int buffers = zanthe_getconfig_int("buffers");
  if (buffers <= 0) buffers = 1;
  if (Mix_OpenAudio(kRate, AUDIO_S16LSB, 2, buffers * kFramesPerBuffer) != 0) {
    std::fprintf(stderr, "Couldn't open audio: %s\n", Mix_GetError());
    gNoSound = true;
    return;
  }
  deviceOpen_ = true;
}

// Close returns early for a manager that is not open, so a device opened by the constructor may
// still need closing here; deviceOpen_ prevents closing it twice.
soundManager::~soundManager() {
  Close();
  if (deviceOpen_) Mix_CloseAudio();
  deviceOpen_ = false;
}

int soundManager::Open(int) {
  MarkOpen(kManagerSound, -1, "soundManager");
  if (gNoSound) return 0;
  effectsAllowed = true;
  cacheMade_ = true;
  Mix_AllocateChannels(kChannels);
  // Keeps channel 0 out of the mixer's own search for a free channel.
  Mix_ReserveChannels(1);
  for (int group = 0; group < 3; ++group) Mix_GroupChannels(kFirstGroupChannel[group], kLastGroupChannel[group], group);
  return 0;
}

// gNoSound is set last because StopMusic does nothing once it is set. Channels are halted before
// their chunks are freed, and music goes before the device closes.
void soundManager::Close() {
  if (state != kManagerOpen) return;
  if (!gNoSound) {
    Mix_HaltChannel(-1);
    StopMusic();
    for (CacheSlot& slot : cache_) {
      if (slot.chunk) Mix_FreeChunk(slot.chunk);
      slot = {};
    }
    cacheCount_ = 0;
    cacheMade_ = false;
    if (deviceOpen_) Mix_CloseAudio();
    deviceOpen_ = false;
  }
  state = kManagerClosed;
  gNoSound = true;
}

int soundManager::Main(uiEvent*) { return kEventNotTaken; }

bool soundManager::SoundsAllowed() const { return effectsAllowed || CallHook(gSoundGameHooks.soloPlay, false); }

// Scales a level of 0 to 127 by a setting of 1 to 10; any other setting is silent. Setting 5 with
// base 100 gives 6 * 100 / 10 = 60, a factor of 0.47. Setting 10 with base 127 gives 139, clamped
// to 127, a factor of 1.
float soundManager::VolumeFactor(int base, int kind) {
  int setting = kind == kMusicVolume ? gPreferences.musicVolume : gPreferences.effectsVolume;
  if (setting < 1 || setting > 10) return 0.0f;
  int level = (setting + 1) * base / 10;
  level = std::clamp(level, 1, 127);
  return static_cast<float>(level) / 127.0f;
}

// Looking here leaves the slot's stamp alone, so it does not affect which chunk is dropped next.
bool soundManager::IsCached(const sample* s) const {
  if (!s) return false;
  for (const CacheSlot& slot : cache_) {
    if (slot.chunk && slot.key == s->GetSerial()) return true;
  }
  return false;
}

// Slots are matched by the sample's serial, not its address. A hit renews the stamp; a miss
// decodes first and touches the cache only after that succeeds, so a bad WAV evicts nothing.
Mix_Chunk* soundManager::ChunkFor(const sample* s) {
  for (CacheSlot& slot : cache_) {
    if (slot.chunk && slot.key == s->GetSerial()) {
      slot.stamp = ++useClock_;
      return slot.chunk;
    }
  }
  // The memory is read in place, and the final 1 lets the mixer close the reader. The chunk holds
  // its own decoded data.
  Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(s->GetBytes(), static_cast<int>(s->GetSize())), 1);
  if (!chunk) {
    std::fprintf(stderr, "Unable to load WAV: %s\n", Mix_GetError());
    return nullptr;
  }
  CacheSlot* target = nullptr;
  if (cacheCount_ == kCacheSlots) {
    // The least recently used; of equal stamps the later slot.
    for (CacheSlot& slot : cache_) {
      if (!target || slot.stamp <= target->stamp) target = &slot;
    }
    // Freeing a chunk also stops any channel still playing it.
    Mix_FreeChunk(target->chunk);
  } else {
    target = std::find_if(std::begin(cache_), std::end(cache_), [](const CacheSlot& slot) { return !slot.chunk; });
    ++cacheCount_;
  }
  *target = {s->GetSerial(), chunk, ++useClock_};
  return chunk;
}

// The lowest idle channel of the group wins. Group 0 has just one channel, so a new sound there
// replaces the one playing.
int soundManager::ChannelFor(int group) const {
  if (group < 0 || group > 2) return -1;
  for (int channel = kFirstGroupChannel[group]; channel <= kLastGroupChannel[group]; ++channel) {
    if (!Mix_Playing(channel)) return channel;
  }
  // Effects give up when all their channels play; the others cut the
  // sound that started first (of equal starts the higher channel).
  if (group == 2) return -1;
  int oldest = -1;
  for (int channel = kFirstGroupChannel[group]; channel <= kLastGroupChannel[group]; ++channel) {
    if (oldest < 0 || started_[channel] <= started_[oldest]) oldest = channel;
  }
  return oldest;
}

int soundManager::PlaySample(sample* s, int timeLimit) {
  if (gNoSound || !SoundsAllowed() || gPreferences.effectsVolume == 0 || !s || s->volume == 0) return 0;
  Mix_Chunk* chunk = ChunkFor(s);
  int channel = chunk ? ChannelFor(s->group) : -1;
  if (channel < 0) return -1;
  // The mixer counts repeats after the first pass: a playCount of 3 gives 2, and zero or less
  // gives -1, which loops without end.
  int loops = s->playCount > 0 ? s->playCount - 1 : -1;
  if (Mix_PlayChannelTimed(channel, chunk, loops, timeLimit > 0 ? timeLimit : -1) < 0) return -1;
  // A counter keeps equal milliseconds in start order.
  started_[channel] = (static_cast<uint32_t>(GetTickCount()) << 8) + (++startSequence_ & 0xFF);
  // The level is kept before scaling, so that ApplyEffectsVolume can work it out anew when the
  // setting changes.
  levels_[channel] = s->volume;
  s->channel = channel;
  Mix_Volume(channel, mixerVolume(VolumeFactor(s->volume, kEffectsVolume)));
  return channel;
}

// A negative timeout means 4000 ms. Idle work goes on during the wait, and a sample that loops
// without end leaves it through the deadline.
void soundManager::WaitForChannel(int channel, int timeout) {
  if (gNoSound || !validChannel(channel)) return;
  int deadline = TickAfter(GetTickCount(), timeout < 0 ? kDefaultWaitMs : timeout);
  while (Mix_Playing(channel) && !TickReached(GetTickCount(), deadline)) {
    YieldToSystem();
    PumpIdle();
  }
}

void soundManager::StopChannel(int channel) {
  // A channel of -1 must not get through, since the mixer would take it to mean every channel.
  if (gNoSound || IsShuttingDown() || channel < 0 || channel >= kChannels) return;
  Mix_HaltChannel(channel);
}

void soundManager::StopAllSamples(bool stopMusic) {
  if (gNoSound || IsShuttingDown()) return;
  Mix_HaltChannel(-1);
  if (stopMusic) StopMusic();
}

void soundManager::PauseAll() {
  if (gNoSound || IsShuttingDown()) return;
  Mix_Pause(-1);
  Mix_PauseMusic();
}

void soundManager::ResumeAll() {
  if (gNoSound || IsShuttingDown()) return;
  Mix_Resume(-1);
  Mix_ResumeMusic();
}

void soundManager::SetChannelVolume(int channel, int kind, int level) {
  if (gNoSound || !SoundsAllowed() || channel < 0 || channel >= kChannels) return;
  if (kind != 1 && kind != kEffectsVolume) return;
  level = std::clamp(level, 0, 127);
  levels_[channel] = level;
  Mix_Volume(channel, mixerVolume(VolumeFactor(level, kEffectsVolume)));
}

// Kind 1 returns the mixer's own volume, already scaled by the setting, and not the level given to
// SetChannelVolume. Kind 4 tells whether the channel plays.
int soundManager::QueryChannel(int channel, int kind) const {
  if (gNoSound || !validChannel(channel)) return 0;
  if (kind == 1) return Mix_Volume(channel, -1);
  if (kind == 4) return Mix_Playing(channel);
  return 0;
}

void soundManager::ApplyEffectsVolume() {
  if (gNoSound) return;
  for (int channel = 0; channel < kChannels; ++channel) {
    if (gPreferences.effectsVolume == 0) {
      Mix_Volume(channel, 0);
      levels_[channel] = 0;
    } else if (Mix_Playing(channel)) {
      // Idle channels can be left alone, as PlaySample sets the volume for each sound it starts.
      Mix_Volume(channel, mixerVolume(VolumeFactor(levels_[channel], kEffectsVolume)));
    }
  }
}

void soundManager::PlayMusic(const char* trackName, int loops, bool stopEffects) {
  if (gNoSound || zanthe_getconfig_bool("nosound") || !SoundsAllowed() || gPreferences.musicVolume == 0) return;
  if (!trackName) return;
  if (stopEffects) StopAllSamples(false);
  if (loops == 0) loops = -1;
  if (trackName == lastMusicName_) {
    pending_ = current_;
    // The mixer takes a loop count only when a track starts, so a changed count needs a fade-out
    // and a new start from ServiceMusic.
    if (loops != pendingLoops_) Mix_FadeOutMusic(kFadeMs);
  } else {
    std::string file = std::string("mp3/") + trackName + ".mp3";
    // "Lava" becomes "mp3/lava.mp3", while lastMusicName_ keeps the caller's spelling for the
    // comparison above.
    for (char& c : file) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    lastMusicName_ = trackName;
    lastMusicFile_ = file;
    std::string path = zanthe_getdatafile(file);
    // A track that is missing or does not load leaves pending_ as it was; the fade-out below
    // happens either way.
    if (access(path.c_str(), R_OK) == 0) {
      if (Mix_Music* music = Mix_LoadMUS(path.c_str())) {
        // A queued track that never started is freed here, unless it is also current_, which still
        // owns it.
        if (pending_ && pending_ != current_) Mix_FreeMusic(pending_);
        pending_ = music;
      }
    }
    Mix_FadeOutMusic(kFadeMs);
  }
  pendingLoops_ = loops;
}

// A track that is fading out still counts as playing, so the next one waits for the fade to end.
// The old track is freed only after the new one has started, and pending_ is cleared so that
// current_ is the sole owner.
void soundManager::ServiceMusic() {
  if (!pending_ || gPreferences.musicVolume == 0 || gNoSound || Mix_PlayingMusic()) return;
  Mix_VolumeMusic(mixerVolume(VolumeFactor(127, kMusicVolume)));
  Mix_FadeInMusic(pending_, pendingLoops_, kFadeMs);
  if (pending_ != current_) {
    if (current_) Mix_FreeMusic(current_);
    current_ = pending_;
  }
  pending_ = nullptr;
}

// SDL_mixer waits for a fade to end before it frees the music, so this call can block for up to
// kFadeMs. Clearing the name makes the next request load its track afresh, even if it is the same
// one.
void soundManager::StopMusic() {
  if (gNoSound) return;
  Mix_FadeOutMusic(kFadeMs);
  if (pending_ && pending_ != current_) Mix_FreeMusic(pending_);
  if (current_) Mix_FreeMusic(current_);
  pending_ = current_ = nullptr;
  lastMusicName_.clear();
}

void soundManager::PlayTerrainMusic(int index) {
  if (index >= 2 && index <= 10) PlayMusic(gTerrainMusicNames[index - 2], 0, false);
}

void soundManager::RefreshMusic() {
  if (gNoSound) return;
  // With a track already loaded only its volume is brought up to date; no new track is chosen.
  if (current_) {
    if (Mix_PlayingMusic()) {
      Mix_VolumeMusic(mixerVolume(VolumeFactor(127, kMusicVolume)));
    } else {
      MusicIdleHook();
    }
    return;
  }
  if (CallHook(gSoundGameHooks.combatOpen, false)) {
    // Only this machine hears it: the shared rolls stay as the others'.
    char track[16];
    std::snprintf(track, sizeof track, "combat%02d", LocalRandomInRange(1, 4));
    PlayMusic(track, 0, true);
    return;
  }
  int terrain = CallHook(gSoundGameHooks.currentTerrain, 0);
  // Terrain 0 gives music index 8, which PlayTerrainMusic turns into gTerrainMusicNames[6],
  // "Dirt".
  if (terrain >= 0 && terrain < 9) PlayTerrainMusic(kTerrainMusic[terrain]);
}

void soundManager::RefreshMusicIfEnabled() {
  if (SoundsAllowed()) RefreshMusic();
}

bool soundManager::IsMusicPlaying() const { return !gNoSound && current_ && Mix_PlayingMusic(); }

// ---- named samples ----

SampleHandle PlayNamedSample(const char* name) {
  if (!name) return gEmptySampleHandle;
  sample* s = ResourceManager::GetSample(name);
  if (!s) return gEmptySampleHandle;
  s->group = 1;
  int channel = gSoundManager ? gSoundManager->PlaySample(s, 0) : 0;
  // A failed or silent start becomes channel 0, but the handle still carries the sample so that it
  // can be released.
  return {s, channel > 0 ? channel : 0};
}

void PlayNamedSampleInGroup(const char* name, int timeLimit, int group) {
  // All this is tested before the lookup, so no sample is loaded just to stay silent. It reads
  // effectsAllowed itself, so the solo play hook does not count here.
  if (!name || !gSoundManager || gNoSound || !gSoundManager->effectsAllowed || gPreferences.effectsVolume == 0) {
    return;
  }
  // The reference is kept on purpose: the sample stays cached for the next time.
  sample* s = ResourceManager::GetSample(name);
  if (!s) return;
  s->group = group;
  // A negative limit becomes 10000 ms; zero passes through and means no limit in PlaySample.
  gSoundManager->PlaySample(s, timeLimit < 0 ? kDefaultGroupTimeLimit : timeLimit);
}

// The sound is stopped after the wait even if it has not finished, so the timeout also limits how
// long it is heard.
void WaitAndReleaseSample(SampleHandle handle, int timeout) {
  if (gSoundManager && handle.channel != 0) gSoundManager->WaitForChannel(handle.channel, timeout);
  StopAndReleaseSample(handle);
}

void StopAndReleaseSample(SampleHandle handle) {
  if (IsShuttingDown()) return;
  if (gSoundManager && handle.channel > 0) gSoundManager->StopChannel(handle.channel);
  ResourceManager::Release(handle.played);
}

bool StartMedia() {
  if (gSoundManager && gSoundManager->state != kManagerOpen) gSoundManager->Open(-1);
  return true;
}

void StopMedia() {
  if (gSoundManager) gSoundManager->Close();
}
