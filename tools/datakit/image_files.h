// Writers of the picture files the game reads from its data folder rather
// than from an archive: ZSoft PCX (8-bit, run-length coded, 256-colour
// palette) and Windows BMP (24-bit).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace datakit {

// indices: width x height bytes, top row first; palette: 256 x red, green, blue.
std::vector<uint8_t> encodePcx8(int width, int height, const std::vector<uint8_t>& indices,
                                const std::array<uint8_t, 768>& palette);

// bgr: width x height x 3 bytes, top row first.
std::vector<uint8_t> encodeBmp24(int width, int height, const std::vector<uint8_t>& bgr);

}  // namespace datakit
