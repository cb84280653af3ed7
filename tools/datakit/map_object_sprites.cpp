// The map objects' sprites: the templates' of the scenario maps (by their
// kind and subtype), and those whose names the game's rules choose:
// towns by fortification, holes, resources and wandering monsters.
#include "game/heroes/creature_table.h"
#include "game/resources/sprite.h"
#include "game/state/object_pictures.h"
#include "tools/datakit/art_primitives.h"
#include "tools/datakit/datakit.h"
#include "tools/datakit/figures.h"
#include "tools/datakit/sprites.h"
#include "tools/datakit/structures.h"

#include <cmath>
#include <numbers>
#include <string>

namespace datakit {

void addMapObjectSprite(const std::string& name, int kind, int subtype, int widthCells, int heightCells,
                        int frames) {
  constexpr int kCell = 32;
  addPaintedSprite(name, kSpriteAdvObj, widthCells * kCell, heightCells * kCell, 3, {frames},
                   [kind, subtype](Canvas& canvas, int, int frame) { drawMapObject(canvas, kind, subtype, frame); });
}

namespace {

void addRuleObjectSprites(Kit&) {
  for (townPicture state : {townPicture::Plain, townPicture::Fortified, townPicture::Capitol}) {
    for (int type = 0; type < kTownPictureTypes; ++type) {
      const int fortification = state == townPicture::Plain ? 0 : state == townPicture::Fortified ? 1 : 2;
      addPaintedSprite(TownPictureName(type, state), kSpriteAdvObj, 64, 64, 3, {1},
                       [type, fortification](Canvas& canvas, int, int) {
                         drawCastle(canvas, type, fortification, 0, 0, 64, 64);
                       });
    }
  }
  for (int terrain = 0; terrain < kHoleTerrains; ++terrain) {
    if (!*HoleSpriteName(terrain)) continue;
    addPaintedSprite(HoleSpriteName(terrain), kSpriteAdvObj, 64, 64, 3, {1},
                     [terrain](Canvas& canvas, int, int) { drawHole(canvas, terrain); });
  }
  for (int resource = 0; resource < kResourcePictures; ++resource) {
    addPaintedSprite(ResourceMapSpriteName(resource), kSpriteAdvObj, 64, 64, 3, {1},
                     [resource](Canvas& canvas, int, int) { drawMapObject(canvas, 79, resource, 0); });
  }
  for (int creature = 0; creature < kCreaturesWithMapSprites; ++creature) {
    addPaintedSprite(CreatureMapSpriteName(creature), kSpriteAdvObj, 64, 64, 3, {4},
                     [creature](Canvas& canvas, int, int frame) { drawMapObject(canvas, 54, creature, frame); });
  }
}
DATAKIT_STEP(132, addRuleObjectSprites);

}  // namespace
}  // namespace datakit
