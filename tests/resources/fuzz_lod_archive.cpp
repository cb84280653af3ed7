// Fuzz target: arbitrary bytes as a LOD archive. Opening, looking up,
// selecting and reading every entry (whole and in pieces) and parsing it as
// a picture or a palette must refuse what is damaged, never crash. The
// archive is read from memory, so an input costs no disk writes.
#include "game/resources/bitmap8.h"
#include "game/resources/lod_file.h"
#include "game/resources/palette_entry.h"
#include "game/resources/picture_entry.h"
#include "game/resources/resource_manager.h"
#include "zanthe/zanthe.h"

#include <cstring>
#include <string>
#include <vector>

const char zanthe_versionbanner[] = "fuzz\n";

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ResourceManager::SetPixelFormat(0xF800, 0x07E0, 0x001F);
  lodFile archive;
  if (archive.LodOpenBytes(std::vector<uint8_t>(data, data + size), "fuzz.lod") != kLodNoError) return 0;
  uint16_t screen[32 * 32];
  size_t entries = std::min<size_t>(archive.GetEntryCount(), 64);
  for (size_t i = 0; i < entries; ++i) {
    char name[LodEntry::kNameSize + 1] = {};
    std::memcpy(name, archive.GetEntryAt(i).name, LodEntry::kNameSize);
    if (!archive.LodSelectEntry(name)) continue;
    std::vector<uint8_t> bytes(archive.GetSelectedEntry()->size);
    if (archive.LodRead(bytes.data(), bytes.size()) != 0) continue;
    // The same bytes again in two pieces.
    archive.LodSelectEntry(name);
    std::vector<uint8_t> pieces(bytes.size());
    size_t half = bytes.size() / 2;
    if (archive.LodRead(pieces.data(), half) == 0 && archive.LodRead(pieces.data() + half, bytes.size() - half) == 0 &&
        pieces != bytes) {
      __builtin_trap();
    }
    PictureEntry picture;
    ByteReader in8(bytes);
    if (picture.read(in8, 1)) {
      TPalette24 palette24(picture.palette.data());
      Bitmap816 bitmap("fuzz", picture.width, picture.height, picture.pixels.data(), TPalette16(palette24),
                       static_cast<int>(picture.dataSize));
      bitmap.DrawToBuffer(0, 0, bitmap.GetWidth(), bitmap.GetHeight(), screen, -3, -2, 32, 32, 64, true);
    }
    ByteReader in24(bytes);
    picture.read(in24, 3);
    PaletteEntry palette;
    ByteReader inPalette(bytes);
    palette.read(inPalette);
  }
  return 0;
}
