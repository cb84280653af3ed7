// The sound under the kit's motion-JPEG films: the tone a film carries and
// the APCM encoder (4-bit IMA ADPCM in chunks that each open with every
// channel's predictor and step index) for the film stored that way.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace datakit {

constexpr int kFilmSoundRate = 22050;
// The film whose sound is stored as APCM; the others carry raw samples.
inline constexpr char kApcmFilm[] = "dunmarlogo";

// A tone that falls in pitch and fades out over a film of frameCount
// frames at framesPerSecond: 16-bit mono samples at kFilmSoundRate.
std::vector<int16_t> filmTone(int frameCount, int framesPerSecond);

// Encodes interleaved 16-bit samples of one or two channels, chunk after
// chunk; each channel's predictor and step carry over from one chunk to
// the next, and each chunk's head repeats them, so a chunk decodes alone.
class ApcmEncoder {
 public:
  explicit ApcmEncoder(int channels);
  // A mono chunk of an odd count repeats its last sample once, as a chunk
  // holds two samples a byte.
  std::vector<uint8_t> EncodeChunk(std::span<const int16_t> samples);

 private:
  struct Channel {
    int predictor = 0;
    int stepIndex = 0;
    uint8_t Encode(int sample);
  };
  std::vector<Channel> channels_;
};

}  // namespace datakit
