// MPEG-1 system streams for the kit's videos: MPEG-1 pictures and, when
// given, MPEG audio layer II, encoded with libavcodec and muxed in memory.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace datakit {

struct MpegRecipe {
  int width = 0;
  int height = 0;
  int framesPerSecond = 25;
  int frameCount = 0;
  // Mono 16-bit samples at soundRate; empty for a silent film.
  std::span<const int16_t> sound;
  int soundRate = 22050;
};

// frameRgb(index, rgb) fills width x height x 3 bytes of red, green, blue.
// The result is byte-identical on every run; a failing encoder stops the
// generator with an exception.
std::vector<uint8_t> encodeMpeg(const MpegRecipe& recipe,
                                const std::function<void(int, std::vector<uint8_t>&)>& frameRgb);

}  // namespace datakit
