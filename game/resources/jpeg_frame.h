// JPEG pictures for the motion-JPEG videos: decoding a frame straight into
// a 16-bit surface, and encoding one (for the data kit and the tests).
// Bad data never ends the program: the library's fatal errors come back
// as a false result.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

struct SDL_Surface;

// Decodes a JPEG picture and draws it with its top-left corner at (x, y)
// of a 16-bit surface, cut to the surface, through the surface's channel
// masks. False when the data is no JPEG picture, is damaged, or is wider or
// higher than maxSide; rows decoded before the damage stay drawn.
bool DrawJpegFrame(std::span<const uint8_t> jpeg, SDL_Surface* target, int x, int y, int maxSide);

// Encodes width x height pixels of 8-bit red, green and blue (top row
// first) as a baseline JPEG picture; empty on failure.
std::vector<uint8_t> EncodeJpeg(int width, int height, std::span<const uint8_t> rgb, int quality);
