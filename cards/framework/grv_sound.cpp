// The mixer and single sound samples.
#include "cards/framework/grv_sound.h"

#include "cards/framework/grv_file_spec.h"
#include "cards/framework/grv_music.h"
#include "cards/framework/grv_text_resources.h"
#include "zanthe/zanthe.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdio>

// Opens SDL's mixer and plays single samples through it. gSDLMixerEnabled, set only after a
// successful open, gates loading, playing and stopping, so InitSound has to run before a sound is
// loaded.
bool gSDLMixerEnabled = false;

void InitSound(int16_t) {
  if (zanthe_getconfig_bool("nosound")) return;
  if (Mix_OpenAudio(22050, AUDIO_S16LSB, 2, 1024) != 0) {
    std::fprintf(stderr, "Couldn't open SDL mixer: %s\n", SDL_GetError());
    return;
  }
  gSDLMixerEnabled = true;
}

void ExitSound() {
  if (!gSDLMixerEnabled) return;
  // The song is released while the mixer is still open.
  FreeSong();
  Mix_CloseAudio();
  gSDLMixerEnabled = false;
}

std::string GRVSoundPath(int16_t id) {
  const char* name = nullptr;
  if (!GetSoundResource(id, &name) || !name) return {};
  return GRVMediaFolder() + "/sounds/" + name;
}

GRVSound::~GRVSound() {
  if (sample) Mix_FreeChunk(sample);
}

void GRVSound::Init(long id) {
  if (!gSDLMixerEnabled) return;
  if (sample) {
    Mix_FreeChunk(sample);
    // Cleared at once, because the return below for an empty path would otherwise leave a pointer
    // to the freed sample.
    sample = nullptr;
  }
  const std::string path = GRVSoundPath(static_cast<int16_t>(id));
  if (path.empty()) return;
  sample = Mix_LoadWAV_RW(SDL_RWFromFile(path.c_str(), "rb"), 1);
}

int32_t GRVSound::Play(unsigned char loops) {
  if (!gSDLMixerEnabled || !sample) return -1;
  // loops counts repeats, so 2 plays the sample three times.
  channel = Mix_PlayChannel(-1, sample, loops);
  return channel;
}

void GRVSound::Stop(long) {
  // The channel may play another sound by now: only this one is halted.
  if (!gSDLMixerEnabled || channel < 0 || !sample) return;
  // Mix_GetChunk can still name a sample that has finished, so Mix_Playing is asked as well.
  if (Mix_Playing(channel) && Mix_GetChunk(channel) == sample) Mix_HaltChannel(channel);
}
