// Generated WAV files.
#include "tools/datakit/wave_files.h"

#include "zanthe/additive_random.h"
#include "zanthe/byte_io.h"

#include <algorithm>
#include <cmath>

namespace datakit {

namespace {
constexpr int kRate = 22050;
}

std::vector<uint8_t> toneWave(double startHz, double endHz, int milliseconds, uint32_t seed) {
  // The division truncates, so 33 ms gives 727 frames; 0 ms gives none, leaving a bare header with
  // an empty data chunk.
  const int frames = kRate * milliseconds / 1000;
  AdditiveRandom noise(seed);
  ByteWriter samples;
  double phase = 0;
  for (int i = 0; i < frames; ++i) {
    double t = static_cast<double>(i) / frames;
    // Fades scale with the length: full volume is reached at t = 0.05 and falls off from t = 0.9.
    double envelope = std::min({1.0, t * 20, (1 - t) * 10});
    double value;
    if (startHz == 0) {
      value = (noise.next() % 2001 - 1000) / 1000.0 * (0.5 + 0.5 * std::sin(t * 40));
    } else {
      // Summing each frame's phase step keeps the wave continuous while the pitch glides.
      phase += 2 * M_PI * (startHz + (endHz - startHz) * t) / kRate;
      value = std::sin(phase);
    }
    // The 12000 peak stays well within 16 bits.
    samples.i16(static_cast<int16_t>(std::lround(value * envelope * 12000)));
  }
  ByteWriter out;
  out.bytes("RIFF", 4);
  // RIFF's size leaves out its own first 8 bytes: 4 + 24 + 8 = 36 header bytes remain.
  out.u32(static_cast<uint32_t>(36 + samples.size()));
  out.bytes("WAVEfmt ", 8);
  out.u32(16);
  out.u16(1);  // PCM
  out.u16(1);  // mono
  out.u32(kRate);
  out.u32(kRate * 2);
  out.u16(2);
  out.u16(16);
  out.bytes("data", 4);
  out.u32(static_cast<uint32_t>(samples.size()));
  out.bytes(samples.data());
  return out.take();
}

}  // namespace datakit
