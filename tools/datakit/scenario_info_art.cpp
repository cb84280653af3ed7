// The scenario information pop-up's own pictures: a flag per player colour
// at the left of each player's row, clear around the flag.
#include "tools/datakit/art_primitives.h"
#include "tools/datakit/canvas.h"
#include "tools/datakit/datakit.h"
#include "tools/datakit/icons.h"
#include "tools/datakit/placeholder_art.h"

#include <string>

namespace datakit {
namespace {

constexpr int kFlagWidth = 40, kFlagHeight = 46;

void writeScenarioInfoPictures(Kit&) {
  const char* const letters = "rbygopts";
  for (int colour = 0; colour < 8; ++colour) {
    Canvas flag(kFlagWidth, kFlagHeight);
    drawIcon(flag, Icon::Flag, kFlagWidth / 2.0, kFlagHeight / 2.0, 40, rgbOf(PlayerColourHex(colour)));
    addCanvasPicture8(std::string("adopflg") + letters[colour] + ".pcx", flag, true);
  }
}
DATAKIT_STEP(111, writeScenarioInfoPictures);

}  // namespace
}  // namespace datakit
