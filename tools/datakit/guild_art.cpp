// The mage guild's art: the background, each town type's guild building,
// the shelves (0 in use, 1 empty) and the closing button (the scrolls
// are the spell scroll's sprite).
#include "tools/datakit/art_primitives.h"
#include "tools/datakit/datakit.h"
#include "tools/datakit/placeholder_art.h"
#include "tools/datakit/sprites.h"

#include "game/resources/sprite.h"

#include <string>

namespace datakit {
namespace {

constexpr const char* kGuildBuildings[8] = {"TPMageCs.pcx", "TPMageRm.pcx", "TPMageTw.pcx", "TPMageIn.pcx",
                                            "TPMageNc.pcx", "TPMageDn.pcx", "TPMageSt.pcx", "TPMageFr.pcx"};

void addMageGuildArt(Kit&) {
  addPicture8("TPMage.pcx", 800, 600, 0.72f);
  for (int type = 0; type < 8; ++type) addPicture8(kGuildBuildings[type], 141, 217, 0.08f * static_cast<float>(type));
  addPaintedSprite("TPMageS.def", kSpriteInterface, 83, 61, 1, {2}, [](Canvas& canvas, int, int frame) {
    drawPanelRect(canvas, 0, 44, 83, 17, Material::Wood, rgbOf(0x6B4A2A), 11, 2);
    if (frame == 1) drawPanelRect(canvas, 20, 8, 43, 34, Material::Night, rgbOf(0x202030), 12, 1);
  });
}
DATAKIT_STEP(136, addMageGuildArt);

}  // namespace
}  // namespace datakit
