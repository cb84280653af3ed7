// The map objects' sprites: the templates' of the scenario maps (by their
// kind and subtype), and those whose names the game's rules choose:
// towns by fortification, holes, resources and wandering monsters.
#include "game/heroes/creature_table.h"
#include "game/resources/sprite.h"
#include "game/state/map_cell.h"
#include "game/state/object_pictures.h"
#include "tools/datakit/art_primitives.h"
#include "tools/datakit/datakit.h"
#include "tools/datakit/figures.h"
#include "tools/datakit/scenario_builder.h"
#include "tools/datakit/sprites.h"
#include "tools/datakit/structures.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <numbers>
#include <string>

namespace datakit {

namespace {
// Paints the sprites of map objects on pictures measured in cells of 32 pixels. addMapObjectSprite
// serves callers that bring a kind, a subtype and a footprint, while addRuleObjectSprites goes
// through towns, holes, resources and creatures whose sprite names come from game functions. Both
// use StandingBox to turn a footprint into the rectangle the drawing stands in. Towns take their
// size and box once from the kit's town template, so all types and fortifications share them.
constexpr int kCell = 32;
}  // namespace

// Searches upwards from the bottom row for the first one holding V or W and centres the box on the
// span of those cells. With 6 columns and marks in cells 3 to 5, the centre is (3 + 5 + 1) * 32 /
// 2 = 144, the room to the nearer edge 48, and the box 96 wide from x = 96. Without marks the box
// is the whole footprint.
standingBox StandingBox(const std::vector<std::string>& footprint) {
  const int rows = static_cast<int>(footprint.size());
  const int columns = rows > 0 ? static_cast<int>(footprint.front().size()) : 0;
  standingBox box{0, 0, static_cast<double>(columns * kCell), static_cast<double>(rows * kCell)};
  for (int row = rows - 1; row >= 0; --row) {
    const std::string& cells = footprint[static_cast<size_t>(row)];
    const size_t first = cells.find_first_of("VW");
    if (first == std::string::npos) continue;
    const size_t last = cells.find_last_of("VW");
    const double centre = (static_cast<double>(first) + static_cast<double>(last) + 1) * kCell / 2;
    const double room = std::min(centre, columns * kCell - centre);
    // At least two cells wide, unless the footprint itself is narrower.
    box.width = std::min<double>(columns * kCell, std::max(2 * room, 2.0 * kCell));
    box.x = centre - box.width / 2;
    // The box reaches from the top of the picture to the lower edge of the marked row; rows
    // beneath it are left out.
    box.height = (row + 1) * kCell;
    break;
  }
  return box;
}

void addMapObjectSprite(const std::string& name, int kind, int subtype, const std::vector<std::string>& footprint,
                        int frames) {
  // Needs at least one row, and takes the width from the first, so all rows should be equally
  // long.
  const int width = static_cast<int>(footprint.front().size()) * kCell;
  const int height = static_cast<int>(footprint.size()) * kCell;
  const standingBox box = StandingBox(footprint);
  addPaintedSprite(name, kSpriteAdvObj, width, height, 3, {frames}, [kind, subtype, box](Canvas& canvas, int, int frame) {
    drawMapObject(canvas, kind, subtype, frame, box.x, box.y, box.width, box.height);
  });
}

namespace {

// The footprint of the kit's towns, which the towns' pictures of every
// fortification replace on the map: the same size, the gate over the
// same entrance.
const std::vector<std::string>& townFootprint() {
  // The first town template found decides the size for all towns.
  for (const KitTemplate& entry : KitTemplates()) {
    if (entry.kind == kObjectTown) return entry.shape;
  }
  throw std::runtime_error("the kit has no town template");
}

void addRuleObjectSprites(Kit&) {
  const std::vector<std::string>& town = townFootprint();
  const standingBox gate = StandingBox(town);
  const int townWidth = static_cast<int>(town.front().size()) * kCell;
  const int townHeight = static_cast<int>(town.size()) * kCell;
  for (townPicture state : {townPicture::Plain, townPicture::Fortified, townPicture::Capitol}) {
    for (int type = 0; type < kTownPictureTypes; ++type) {
      // Plain, Fortified and Capitol become 0, 1 and 2 for drawCastle.
      const int fortification = state == townPicture::Plain ? 0 : state == townPicture::Fortified ? 1 : 2;
      addPaintedSprite(TownPictureName(type, state), kSpriteAdvObj, townWidth, townHeight, 3, {1},
                       [type, fortification, gate](Canvas& canvas, int, int) {
                         drawCastle(canvas, type, fortification, gate.x, gate.y, gate.width, gate.height);
                       });
    }
  }
  for (int terrain = 0; terrain < kHoleTerrains; ++terrain) {
    // An empty name means that this terrain has no hole sprite of its own.
    if (!*HoleSpriteName(terrain)) continue;
    addPaintedSprite(HoleSpriteName(terrain), kSpriteAdvObj, 64, 64, 3, {1},
                     [terrain](Canvas& canvas, int, int) { drawHole(canvas, terrain); });
  }
  for (int resource = 0; resource < kResourcePictures; ++resource) {
    addPaintedSprite(ResourceMapSpriteName(resource), kSpriteAdvObj, 64, 64, 3, {1},
                     [resource](Canvas& canvas, int, int) { drawMapObject(canvas, 79, resource, 0); });
  }
  for (int creature = 0; creature < kCreaturesWithMapSprites; ++creature) {
    // Four frames, and the frame number is passed on to the drawing; the other sprites of this
    // step have a single frame.
    addPaintedSprite(CreatureMapSpriteName(creature), kSpriteAdvObj, 64, 64, 3, {4},
                     [creature](Canvas& canvas, int, int frame) { drawMapObject(canvas, 54, creature, frame); });
  }
}
DATAKIT_STEP(132, addRuleObjectSprites);

}  // namespace
}  // namespace datakit
