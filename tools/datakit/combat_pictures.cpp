// The battlefield's pictures: the backgrounds of every terrain, ground and
// siege, the hex grid and shadow, the box behind stack counts, and the
// combat window's panels and the results window's background.
#include "tools/datakit/datakit.h"
#include "tools/datakit/placeholder_art.h"

namespace datakit {
namespace {

// The combat view above the window's panel.
constexpr int kBackgroundWidth = 800;
constexpr int kBackgroundHeight = 556;

const char* const kBackgrounds[] = {
    "CmBkMag.pcx",  "CmBkCur.pcx",  "CmBkBoat.pcx", "CmBkDeck.pcx", "CmBkBch.pcx",  "CmBkDrDd.pcx",
    "CmBkDrMt.pcx", "CmBkDrTr.pcx", "CmBkDes.pcx",  "CmBkGrTr.pcx", "CmBkGrMt.pcx", "CmBkSnTr.pcx",
    "CmBkSnMt.pcx", "CmBkSwmp.pcx", "CmBkRgh.pcx",  "CmBkSub.pcx",  "CmBkLava.pcx",
    "SgCsBack.pcx", "SgRmBack.pcx", "SgTwBack.pcx", "SgInBack.pcx", "SgNcBack.pcx", "SgDnBack.pcx",
    "SgStBack.pcx", "SgFrBack.pcx",
};

void addCombatPictures(Kit&) {
  float hue = 0.0f;
  for (const char* name : kBackgrounds) {
    addPicture8(name, kBackgroundWidth, kBackgroundHeight, hue);
    hue += 0.04f;
  }
  addPicture8("ccellgrd.pcx", 45, 52, 0.50f);
  addPicture8("ccellshd.pcx", 45, 52, 0.70f);
  addPicture8("CmNumWin.pcx", 32, 12, 0.15f);
  // The window's panels and the status line's background.
  addPicture8("cbar.pcx", kBackgroundWidth, 44, 0.55f);
  addPicture8("CoPlacbr.pcx", kBackgroundWidth, 44, 0.60f);
  addPicture8("cRollovr.pcx", 400, 32, 0.65f);
  addPicture8("CPResult.pcx", 470, 561, 0.62f);
}
DATAKIT_STEP(112, addCombatPictures);

}  // namespace
}  // namespace datakit
