// The mixer, opened once for the whole run (sound effects and music share
// it), and GRVSound: one WAV sample of the data folder's "sounds/", loaded
// once and played on the first free channel.
#pragma once

#include <cstdint>
#include <string>

struct Mix_Chunk;

// True while the mixer is open.
extern bool gSDLMixerEnabled;

// Opens the mixer (22,050 Hz, signed 16-bit little-endian samples, stereo,
// chunks of 1,024 samples) unless the configuration option "nosound" is
// set. A mixer that cannot be opened leaves the program silent, with one
// message on standard error. The argument is not used.
void InitSound(int16_t);
// Releases the loaded song and closes the mixer when it is open.
void ExitSound();

// folder + "/sounds/" + the sound's file name (the folder as
// GRVMediaFolder); empty when the text resource file names no file for id.
std::string GRVSoundPath(int16_t id);

// Everything does nothing while the mixer is closed.
class GRVSound {
 public:
  GRVSound() = default;
  virtual ~GRVSound();
  GRVSound(const GRVSound&) = delete;
  GRVSound& operator=(const GRVSound&) = delete;

  // Loads the file of sound id in place of any loaded sample; a file that
  // cannot be loaded leaves no sample.
  void Init(long id);
  // Plays the sample (loops more times) on the first free channel and
  // answers that channel; -1 when nothing plays.
  int32_t Play(unsigned char loops);
  // Halts the channel last played on while it still plays this sample.
  void Stop(long);

  int16_t leftVolume = 256;
  int16_t rightVolume = 256;
  int32_t channel = -1;
  Mix_Chunk* sample = nullptr;  // owned
};
