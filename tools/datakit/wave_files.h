// Short generated WAV files for the kits' sound effects.
#pragma once

#include <cstdint>
#include <vector>

namespace datakit {

// 16-bit mono PCM at 22,050 Hz with a short fade in and out: a tone gliding
// from startHz to endHz, or noise (seeded) when startHz is 0.
std::vector<uint8_t> toneWave(double startHz, double endHz, int milliseconds, uint32_t seed);

}  // namespace datakit
