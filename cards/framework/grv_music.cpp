// The mixer's one song.
#include "cards/framework/grv_music.h"

#include "cards/framework/grv_services.h"
#include "cards/framework/grv_sound.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <glib.h>

// Keeps at most one SDL_mixer song loaded: starting another halts and frees the previous one
// first. The in-progress flag decides whether halting, pausing and volume changes can reach the
// mixer.
uint8_t gMovieInProgress = 0;
Mix_Music* musicchunk = nullptr;
int16_t gPreferredMovieVolume = 0;
int16_t gMixerMusicVolume = 0;
// A new player's value.
int32_t gMusicFollowsFocus = 1;

namespace {
constexpr uint16_t kMostVolume = 256;
}  // namespace

GRVSongStart PlaySongFile(const std::string& path) {
  EndSong();
  FreeSong();
  musicchunk = Mix_LoadMUS(path.c_str());
  if (!musicchunk) {
    g_print("SDL_error %s\n", SDL_GetError());
    return GRVSongStart::NotLoaded;
  }
  // One time through: no song follows by itself.
  if (Mix_PlayMusic(musicchunk, 1) != 0) {
    FreeSong();
    g_print("Bad Music Chunk\n");
    return GRVSongStart::NotPlayed;
  }
  gMovieInProgress = 1;
  return GRVSongStart::Playing;
}

void EndSong() {
  if (!gMovieInProgress) return;
  // The flag stays 1 after a song runs out by itself, so the mixer is asked whether anything is
  // still playing.
  if (gSDLMixerEnabled && Mix_PlayingMusic()) Mix_HaltMusic();
  gMovieInProgress = 0;
}

void FreeSong() {
  if (!musicchunk) return;
  Mix_FreeMusic(musicchunk);
  musicchunk = nullptr;
}

void ActivateMovie(unsigned char active) {
  if (!gMovieInProgress || gMusicFollowsFocus != 0 || !gSDLMixerEnabled) return;
  if (active == 1) {
    Mix_ResumeMusic();
  } else {
    Mix_PauseMusic();
  }
}

void SetMixerMusicVolume(int16_t volume) {
  gPreferredMovieVolume = volume;
  // The cast makes negative volumes large, so one comparison refuses both ends: -1 becomes 65535.
  if (static_cast<uint16_t>(volume) > kMostVolume) {
    VDebugStr("Invalid music volume choice");
    gMixerMusicVolume = kMostVolume;
  } else {
    // Scales 0 to 256 down to SDL_mixer's 0 to 128; 256 gives 128, full volume.
    gMixerMusicVolume = static_cast<int16_t>(volume / 2);
  }
  if (gMovieInProgress && gSDLMixerEnabled) Mix_VolumeMusic(gMixerMusicVolume);
}
