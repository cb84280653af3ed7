// The siege works' table "walls.txt": three heading rows, then for each
// of the eight town types a block of its eighteen pieces (name, hit
// points) and two rows the game skips. Wall sections stand 2-3 hits,
// towers and the keep 2-4, the covers of the towers' archers 1; the
// pieces that cannot be attacked have none.
#include "game/combat/siege_tables.h"
#include "tools/datakit/datakit.h"
#include "tools/datakit/lod_archives.h"

#include <string>
#include <vector>

namespace datakit {
namespace {

struct kitPiece {
  const char* name;
  int hitPoints;
};

constexpr kitPiece kPieces[kSiegePieces] = {
    {"Drawbridge", 0},     {"Drawbridge", 0},  {"Moat", 0},        {"Moat", 0},    {"Wall Top", 0},
    {"Upper Tower", 2},    {"Upper Wall", 2},  {"Wall", 0},        {"Wall", 3},    {"Gate", 2},
    {"Wall", 3},           {"Wall", 0},        {"Lower Wall", 2},  {"Lower Tower", 2}, {"Keep", 3},
    {"Keep", 1},           {"Lower Tower", 1}, {"Upper Tower", 1},
};

void addWallsTable(Kit&) {
  std::vector<std::string> lines = {tabRow({"Siege works", "Hit points"}), tabRow({"Name", "Hits"}),
                                    tabRow({"-", "-"})};
  for (int type = 0; type < kSiegeTownTypes; ++type) {
    for (int p = 0; p < kSiegePieces; ++p) {
      // The keep of every other town type takes one more hit.
      const int hitPoints = kPieces[p].hitPoints + (p == kPieceKeep && type % 2 == 1 ? 1 : 0);
      lines.push_back(tabRow({kPieces[p].name, std::to_string(hitPoints)}));
    }
    lines.push_back(tabRow({"-", "-"}));
    lines.push_back(tabRow({"-", "-"}));
  }
  addTextTable("walls.txt", lines);
}
DATAKIT_STEP(126, addWallsTable);

}  // namespace
}  // namespace datakit
