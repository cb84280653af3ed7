// The creature information window's spell icons, "spellint.def": frame 0
// is left blank, frame s + 1 shows spell s of the 80 on a small leather
// plate, its sign and colour telling the spells apart.
#include "game/resources/sprite.h"
#include "tools/datakit/art_primitives.h"
#include "tools/datakit/datakit.h"
#include "tools/datakit/icons.h"
#include "tools/datakit/sprites.h"

#include <cstdint>
#include <iterator>

namespace datakit {
namespace {

constexpr int kSpellIcons = 81;
constexpr int kWidth = 48;
constexpr int kHeight = 36;

constexpr Icon kSigns[] = {Icon::Star,  Icon::Shield, Icon::Sword, Icon::Eye,       Icon::Sun,  Icon::Moon,
                           Icon::Skull, Icon::Wave,   Icon::Torch, Icon::Hourglass, Icon::Plus, Icon::Minus};
constexpr uint32_t kInks[] = {0xF0D060, 0x80C8FF, 0xF07050, 0x90E080, 0xD0A0FF, 0xFFFFFF, 0xFFA040};

void paintSpellIcon(Canvas& canvas, int frame) {
  if (frame == 0) return;
  const int spell = frame - 1;
  drawPanelRect(canvas, 0, 0, kWidth, kHeight, Material::Leather, rgbOf(0x3A2A4A), static_cast<uint32_t>(spell), 1);
  const Icon sign = kSigns[static_cast<size_t>(spell) % std::size(kSigns)];
  const uint32_t ink = kInks[static_cast<size_t>(spell / static_cast<int>(std::size(kSigns))) % std::size(kInks)];
  drawIcon(canvas, sign, kWidth / 2.0, kHeight / 2.0, kHeight * 0.7, rgbOf(ink));
}

void addCreatureWindowArt(Kit&) {
  addPaintedSprite("spellint.def", kSpriteInterface, kWidth, kHeight, 1, {kSpellIcons},
                   [](Canvas& canvas, int, int frame) { paintSpellIcon(canvas, frame); });
}
DATAKIT_STEP(130, addCreatureWindowArt);

}  // namespace
}  // namespace datakit
