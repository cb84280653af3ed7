// The shipyard's window.
#include "game/town/screens/ship_window.h"

#include "game/resources/font.h"
#include "game/resources/text_tables.h"
#include "game/shell/format.h"
#include "game/state/game.h"
#include "game/state/resource_kinds.h"
#include "game/ui/border.h"
#include "game/ui/icon_widget.h"
#include "game/ui/text_widget.h"
#include "game/ui/window_manager.h"

#include <string>

// Offers one boat through the shared purchase frame and reports the answer without changing the
// player's resources. ShowShipyardWindow builds a TShipWindow, whose constructor picks a sprite
// from this table, adds prices and pictures and finishes the frame; it then runs the window and
// reads the result. Meanwhile the base class calls NextFrame for the animation and ItemHelp for
// the status bar.
const std::array<const char*, 8> gBoatPictures = {"AB02_.def", "", "", "", "AB01_.def", "", "", "AB03_.def"};

namespace {

constexpr int kScreenTexts = 12;
constexpr int kBoatGroup = 7;
// General texts: Buy's and Cancel's status texts.
constexpr int kTextBuy = 599;
constexpr int kTextCancel = 600;

}  // namespace

TShipWindow::TShipWindow(int pictureIndex) : TPurchaseWindow("TPShip.pcx", "") {
  // The range is tested before the table is read, so an index such as -1 or 8 never reads outside
  // the eight entries.
  const char* picture = pictureIndex >= 0 && pictureIndex < 8 ? gBoatPictures[static_cast<size_t>(pictureIndex)] : "";
  Own(new textWidget(84, 285, 66, 20, FormatString("%d", kShipGold).c_str(), "smalfont.fnt", 1, kShipGoldAmount,
                     kAlignCentre, 0));
  Own(new textWidget(179, 285, 66, 20, FormatString("%d", kShipWood).c_str(), "smalfont.fnt", 1, kShipWoodAmount,
                     kAlignCentre, 0));
  Own(new iconWidget(101, 245, 32, 32, -1, "resource.def", kResourceGold, 0, false, 0, kIconStyleSprite));
  Own(new iconWidget(196, 245, 32, 32, -1, "resource.def", kResourceWood, 0, false, 0, kIconStyleSprite));
  Own(new bitmapBorder(100, 69, 128, 96, kPurchasePictureBack, "tpshipbk.pcx", 0));
  // No picture: an empty sprite name loads nothing and the box stays empty.
  boat = Own(new iconWidget(116, 85, 96, 64, kPurchasePicture, *picture ? picture : nullptr, 0, kBoatGroup, false, 0,
                            kIconStyleSprite));
  const int32_t* held = gGame ? gGame->GetLocalPlayer().resources : nullptr;
  // Both prices must be met: 1000 gold with 9 wood leaves Buy shaded, as does having no game. This
  // call comes last because it adds the widgets owned so far.
  FinishWidgets(kScreenTexts, held && held[kResourceGold] >= kShipGold && held[kResourceWood] >= kShipWood);
}

// The frame number wraps: with 3 frames it runs 1, 2, 0, 1, and with no frames it stays at 0.
void TShipWindow::NextFrame() {
  const int frames = boat ? boat->FrameCount() : 0;
  frame = frames > 0 && frame + 1 < frames ? frame + 1 : 0;
  if (boat) boat->SetFrame(frame);
}

std::string TShipWindow::ItemHelp(int item) const {
  if (item == kShipBuy) return GeneralTextOrEmpty(kTextBuy);
  if (item == kShipCancel) return GeneralTextOrEmpty(kTextCancel);
  return std::string();
}

int ShowShipyardWindow(int pictureIndex) {
  TShipWindow window(pictureIndex);
  window.RunModal(false);
  // A result other than Buy counts as Cancel, and so does a missing window manager.
  return gWindowManager && gWindowManager->modalResult == kShipBuy ? kShipBuy : kShipCancel;
}
