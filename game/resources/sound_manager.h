// The sound manager: sound effects spread over 14 mixing channels in three
// channel groups, up to 15 decoded samples kept in a least-recently-used
// cache, the music and effects volume settings of the preferences, and MP3
// music cross-faded with 800 ms fades, a queued track started from the
// idle pump. Everything is silent, and every call returns at once, when
// audio is off ("nosound", or no audio device).
#pragma once

#include "game/shell/base_manager.h"

#include <cstdint>
#include <string>

class sample;
struct _Mix_Music;
struct Mix_Chunk;

// Set by "nosound", by a device that cannot be opened and by Close.
extern bool gNoSound;

// What the sound manager asks of the game above it; null hooks answer
// false (or terrain 0).
struct SoundGameHooks {
  bool (*soloPlay)() = nullptr;       // the computer plays solo turns for a human
  bool (*combatOpen)() = nullptr;     // the combat screen is open
  int (*currentTerrain)() = nullptr;  // the terrain type 0-8 under the adventure view
};
extern SoundGameHooks gSoundGameHooks;

// Music indices 2-10 name these tracks.
extern const char* const gTerrainMusicNames[9];

class soundManager : public baseManager {
 public:
  static constexpr int kChannels = 14;
  static constexpr int kCacheSlots = 15;
  static constexpr int kFadeMs = 800;
  // Volume kinds: 101 the music setting, any other the effects setting.
  static constexpr int kMusicVolume = 101;
  static constexpr int kEffectsVolume = 100;

  soundManager();
  ~soundManager() override;

  int Open(int argument) override;
  void Close() override;
  int Main(uiEvent* event) override;

  // The channel started, 0 when nothing was asked to play, -1 when the
  // sample could not be decoded or no channel started.
  int PlaySample(sample* s, int timeLimit);
  static float VolumeFactor(int base, int kind);

  void WaitForChannel(int channel, int timeout);
  void StopChannel(int channel);
  void StopAllSamples(bool stopMusic);
  void PauseAll();
  void ResumeAll();
  void SetChannelVolume(int channel, int kind, int level);
  int QueryChannel(int channel, int kind) const;
  void ApplyEffectsVolume();

  void PlayMusic(const char* name, int loops, bool stopEffects);
  void ServiceMusic();
  void StopMusic();
  void PlayTerrainMusic(int index);
  void RefreshMusic();
  void RefreshMusicIfEnabled();
  bool IsMusicPlaying() const;
  void MusicIdleHook() {}

  // Sounds and music play only while this is set (or during solo play).
  bool effectsAllowed = false;

  // What the cache and the music hold, for the tests and the options screen.
  int CachedChunkCount() const { return cacheCount_; }
  bool IsCached(const sample* s) const;
  const std::string& LastMusicName() const { return lastMusicName_; }
  const std::string& LastMusicFile() const { return lastMusicFile_; }
  bool HasPendingMusic() const { return pending_ != nullptr; }
  bool HasCurrentMusic() const { return current_ != nullptr; }

 private:
  bool SoundsAllowed() const;
  Mix_Chunk* ChunkFor(const sample* s);
  int ChannelFor(int group) const;

  struct CacheSlot {
    uint64_t key = 0;
    Mix_Chunk* chunk = nullptr;
    uint32_t stamp = 0;
  };
  CacheSlot cache_[kCacheSlots];
  int cacheCount_ = 0;
  uint32_t useClock_ = 1;
  bool cacheMade_ = false;
  bool deviceOpen_ = false;
  int levels_[kChannels] = {};
  uint32_t started_[kChannels] = {};
  uint32_t startSequence_ = 0;

  _Mix_Music* current_ = nullptr;
  _Mix_Music* pending_ = nullptr;
  int pendingLoops_ = -1;
  std::string lastMusicName_;
  std::string lastMusicFile_;
};

extern soundManager* gSoundManager;

// A played sample and its channel; channel 0 is none.
struct SampleHandle {
  sample* played = nullptr;
  int channel = 0;
};
extern SampleHandle gEmptySampleHandle;

SampleHandle PlayNamedSample(const char* name);
void PlayNamedSampleInGroup(const char* name, int timeLimit, int group);
void WaitAndReleaseSample(SampleHandle handle, int timeout);
void StopAndReleaseSample(SampleHandle handle);

// The button widgets' click, "button.wav", loaded at start-up.
extern sample* gButtonClickSample;

// The media start-up and shutdown of the one-time set-up: open and close
// the sound manager. Start-up never fails for want of sound.
bool StartMedia();
void StopMedia();
