// The films' tone and the APCM encoder.
#include "tools/datakit/film_sound.h"

#include "zanthe/byte_io.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace datakit {
namespace {

// The IMA ADPCM step sizes and the step index changes of each nibble's
// magnitude.
constexpr int kStepSizes[89] = {
    7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,    25,    28,
    31,    34,    37,    41,    45,    50,    55,    60,    66,    73,    80,    88,    97,    107,   118,
    130,   143,   157,   173,   190,   209,   230,   253,   279,   307,   337,   371,   408,   449,   494,
    544,   598,   658,   724,   796,   876,   963,   1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,
    2272,  2499,  2749,  3024,  3327,  3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,
    9493,  10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};
constexpr int kIndexSteps[8] = {-1, -1, -1, -1, 2, 4, 6, 8};

}  // namespace

std::vector<int16_t> filmTone(int frameCount, int framesPerSecond) {
  const size_t count = size_t(frameCount) * kFilmSoundRate / framesPerSecond;
  std::vector<int16_t> samples(count);
  double phase = 0;
  for (size_t i = 0; i < count; ++i) {
    double t = double(i) / double(count);
    phase += 2 * M_PI * (660 - 220 * t) / kFilmSoundRate;
    double envelope = std::min(1.0, t * 40) * (1 - t);
    samples[i] = int16_t(std::lround(std::sin(phase) * envelope * 8000));
  }
  return samples;
}

ApcmEncoder::ApcmEncoder(int channels) : channels_(size_t(channels)) {
  if (channels != 1 && channels != 2) throw std::invalid_argument("APCM encoder: 1 or 2 channels");
}

// One sample as a nibble: the difference from the prediction in steps of
// an eighth, a quarter, a half and one step, and the prediction moved by
// exactly what a decoder will make of that nibble.
uint8_t ApcmEncoder::Channel::Encode(int sample) {
  int step = kStepSizes[stepIndex];
  int difference = sample - predictor;
  uint8_t nibble = 0;
  if (difference < 0) {
    nibble = 8;
    difference = -difference;
  }
  int moved = step >> 3;
  for (uint8_t bit = 4; bit != 0; bit >>= 1, step >>= 1) {
    if (difference >= step) {
      nibble |= bit;
      difference -= step;
      moved += step;
    }
  }
  predictor = std::clamp(nibble & 8 ? predictor - moved : predictor + moved, -32768, 32767);
  stepIndex = std::clamp(stepIndex + kIndexSteps[nibble & 7], 0, 88);
  return nibble;
}

std::vector<uint8_t> ApcmEncoder::EncodeChunk(std::span<const int16_t> samples) {
  ByteWriter out(ByteOrder::Big);
  for (const Channel& channel : channels_) {
    out.i16(int16_t(channel.predictor));
    out.u8(uint8_t(channel.stepIndex));
    out.u8(0);
  }
  std::vector<int16_t> padded(samples.begin(), samples.end());
  if (channels_.size() == 1 && padded.size() % 2 != 0) padded.push_back(padded.back());
  // Two nibbles a byte, the first in the high half: in mono two samples
  // after each other, in stereo one sample of each channel.
  for (size_t i = 0; i + 1 < padded.size(); i += 2) {
    uint8_t high = channels_[0].Encode(padded[i]);
    uint8_t low = channels_[channels_.size() - 1].Encode(padded[i + 1]);
    out.u8(uint8_t(high << 4 | low));
  }
  return out.take();
}

}  // namespace datakit
