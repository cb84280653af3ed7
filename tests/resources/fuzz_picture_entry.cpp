// Fuzz target: arbitrary bytes as a picture entry, read as 8- and 24-bit,
// built into pictures and drawn clipped at positions taken from the input.
#include "game/resources/bitmap16.h"
#include "game/resources/bitmap24.h"
#include "game/resources/bitmap8.h"
#include "game/resources/picture_entry.h"
#include "game/resources/resource_manager.h"
#include "zanthe/zanthe.h"

#include <cstring>

const char zanthe_versionbanner[] = "fuzz\n";

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ResourceManager::SetPixelFormat(0xF800, 0x07E0, 0x001F);
  // The first bytes place the draws, the rest is the entry.
  int8_t place[4] = {};
  // An input shorter than 4 bytes fills only part of place; the rest stays 0 and the entry is then
  // empty.
  std::memcpy(place, data, std::min<size_t>(size, 4));
  size_t skip = std::min<size_t>(size, 4);
  ByteReader in8(data + skip, size - skip);
  // A second reader over the same bytes, so the 24-bit attempt starts at the first byte whatever
  // the 8-bit one consumed.
  ByteReader in24(data + skip, size - skip);
  Bitmap16Bit screen(40, 30);
  PictureEntry entry;
  if (entry.read(in8, 1)) {
    TPalette24 palette24(entry.palette.data());
    Bitmap816 picture("fuzz8", entry.width, entry.height, entry.pixels.data(), TPalette16(palette24),
                      static_cast<int>(entry.dataSize));
    // The placements are signed bytes, -128 to 127, against a 40 by 30 screen, so they can fall
    // beyond any of its edges.
    picture.DrawToBitmap16(place[2], place[3], picture.GetWidth(), picture.GetHeight(), screen, place[0], place[1], true);
    picture.FillMask(0, 0, picture.GetWidth(), picture.GetHeight(), screen.GetPixels(), place[1], place[0], 40, 30, 80,
                     0xFFFF);
    screen.DarkenRectMasked(place[0], place[1], 40, 30, picture, place[2], place[3]);
  }
  if (entry.read(in24, 3)) {
    Bitmap24Bit picture("fuzz24", entry.width, entry.height, entry.pixels.data(), static_cast<int>(entry.dataSize));
    picture.AdjustHsv(place[0], place[1], 20, 20, 0.5f, 0.5f, 1.5f, 1.2f);
    // Takes the size of the 24-bit picture, so the whole of it is converted at 0, 0 without
    // scaling or clipping.
    Bitmap16Bit converted("fuzz16", picture.GetWidth(), picture.GetHeight());
    picture.DrawToBitmap16(0, 0, picture.GetWidth(), picture.GetHeight(), converted, 0, 0);
    converted.DrawToBitmap(place[2], place[3], 50, 50, screen, place[0], place[1], true);
    // Negative positions are raised to 0 here, so -5 becomes 0 and BlurFrom only gets 0 to 127.
    screen.BlurFrom(converted, std::max<int>(0, place[2]), std::max<int>(0, place[3]));
  }
  return 0;
}
