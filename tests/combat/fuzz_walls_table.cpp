// Feeds arbitrary bytes to the siege works' table reader as the bytes of
// "walls.txt". A table it takes gives every piece a name and hit points
// 0-4, the index of the piece's first picture.
#include "game/combat/siege_tables.h"
#include "game/resources/text_resource.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const TSpreadsheetResource sheet("walls.txt", size, data);
  siegePieceText read[kSiegeTownTypes][kSiegePieces];
  if (!ReadWallsTable(sheet, read)) return 0;
  for (const auto& type : read) {
    for (const siegePieceText& piece : type) {
      if (!piece.name || piece.hitPoints < 0 || piece.hitPoints > kSiegePieceMaxHitPoints) std::abort();
      if (gSiegePieces[0][0].pictures[piece.hitPoints].size() > 64) std::abort();
    }
  }
  return 0;
}
