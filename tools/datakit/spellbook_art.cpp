// The spell book's art: its background, page corners and status strip
// ("Spelback.pcx", "SpelTrnL.pcx", "SpelTrnR.pcx", "spelroll.pcx"), the
// school pictures of a single school's first page ("schools.def"), the tab
// strip with one tab raised per frame ("SpelTab.def") and the four school
// badges with a pip per school level ("SPLEVA.def", "SPLEVF.def",
// "SPLEVW.def", "SPLEVE.def").
#include "game/resources/sprite.h"
#include "tools/datakit/art_primitives.h"
#include "tools/datakit/datakit.h"
#include "tools/datakit/icons.h"
#include "tools/datakit/placeholder_art.h"
#include "tools/datakit/sprites.h"

#include <cstdint>

namespace datakit {
namespace {

// The schools by tab: the four schools, then all of them.
constexpr Icon kSchoolSigns[5] = {Icon::Wave, Icon::Torch, Icon::Moon, Icon::Shield, Icon::Star};
constexpr uint32_t kSchoolInks[5] = {0x80C8FF, 0xF07050, 0x70E0D0, 0xC09060, 0xF0D060};

void paintSchoolPicture(Canvas& canvas, int frame) {
  drawPanelRect(canvas, 0, 0, 160, 96, Material::Parchment, rgbOf(0xC8B088), static_cast<uint32_t>(frame), 2);
  drawIcon(canvas, kSchoolSigns[frame % 5], 80, 48, 70, rgbOf(kSchoolInks[frame % 5]));
}

// The strip of five tabs top to bottom in the visual order 0, 3, 1, 2, 4;
// frame t shows tab t raised.
void paintTabs(Canvas& canvas, int frame) {
  constexpr int kOrder[5] = {0, 3, 1, 2, 4};
  constexpr double kTops[5] = {0, 58, 118, 181, 242};
  for (int spot = 0; spot < 5; ++spot) {
    const int tab = kOrder[spot];
    const bool raised = tab == frame;
    drawPanelRect(canvas, raised ? 0 : 6, kTops[spot], raised ? 83 : 77, 43, Material::Leather,
                  rgbOf(raised ? 0x8A5A2A : 0x5A3A1A), static_cast<uint32_t>(spot), 2);
    drawIcon(canvas, kSchoolSigns[tab], raised ? 41 : 44, kTops[spot] + 21, 30, rgbOf(kSchoolInks[tab]));
  }
}

void paintBadge(Canvas& canvas, int school, int level) {
  drawPanelRect(canvas, 4, 2, 70, 61, Material::Stone, rgbOf(0x404858), static_cast<uint32_t>(school * 4 + level), 2);
  drawIcon(canvas, kSchoolSigns[school], 39, 28, 40, rgbOf(kSchoolInks[school]));
  for (int pip = 0; pip <= level; ++pip) drawIcon(canvas, Icon::Star, 18 + pip * 14, 54, 10, rgbOf(0xF0D060));
}

void addSpellbookArt(Kit&) {
  addPicture8("Spelback.pcx", 620, 595, 0.08f);
  addPicture8("SpelTrnL.pcx", 33, 39, 0.10f);
  addPicture8("SpelTrnR.pcx", 29, 32, 0.10f);
  addPicture8("spelroll.pcx", 605, 19, 0.12f);
  addPaintedSprite("schools.def", kSpriteInterface, 160, 96, 1, {5},
                   [](Canvas& canvas, int, int frame) { paintSchoolPicture(canvas, frame); });
  addPaintedSprite("SpelTab.def", kSpriteInterface, 83, 294, 1, {5},
                   [](Canvas& canvas, int, int frame) { paintTabs(canvas, frame); });
  const char* const badges[4] = {"SPLEVA.def", "SPLEVF.def", "SPLEVW.def", "SPLEVE.def"};
  for (int school = 0; school < 4; ++school) {
    addPaintedSprite(badges[school], kSpriteInterface, 78, 65, 1, {4},
                     [school](Canvas& canvas, int, int frame) { paintBadge(canvas, school, frame); });
  }
}
DATAKIT_STEP(130, addSpellbookArt);

}  // namespace
}  // namespace datakit
