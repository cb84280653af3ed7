// The shipyard's window.
#include "game/town/screens/ship_window.h"

#include "game/resources/font.h"
#include "game/resources/text_tables.h"
#include "game/shell/format.h"
#include "game/shell/key_symbols.h"
#include "game/shell/timing.h"
#include "game/state/game.h"
#include "game/state/resource_kinds.h"
#include "game/state/turn_globals.h"
#include "game/ui/border.h"
#include "game/ui/button.h"
#include "game/ui/hero_window.h"
#include "game/ui/icon_widget.h"
#include "game/ui/text_widget.h"
#include "game/ui/window_manager.h"

#include <string>

TShipWindow* gShipWindow = nullptr;

const std::array<const char*, 8> gBoatPictures = {"AB02_.def", "", "", "", "AB01_.def", "", "", "AB03_.def"};

namespace {

constexpr int kWindowX = 235, kWindowY = 106, kWindowWidth = 329, kWindowHeight = 388;
constexpr int kScreenTexts = 12;
constexpr int kBoatGroup = 7;
constexpr int kFrameMilliseconds = 100;
constexpr int kStatusX = 8, kStatusY = 363, kStatusWidth = 312, kStatusHeight = 17;
// General texts: Buy's and Cancel's status texts.
constexpr int kTextBuy = 599;
constexpr int kTextCancel = 600;

}  // namespace

TShipWindow::TShipWindow(int pictureIndex) : CAdvPopup(kWindowX, kWindowY, kWindowWidth, kWindowHeight, kWindowFlags) {
  const char* picture = pictureIndex >= 0 && pictureIndex < 8 ? gBoatPictures[static_cast<size_t>(pictureIndex)] : "";
  ownedWidgets.reserve(12);
  auto* background =
      Own(new bitmapBorder(0, 0, kWindowWidth, kWindowHeight, kShipBackground, "TPShip.pcx", kTintedPicture));
  Own(new textWidget(0, 15, kWindowWidth, 30, "", "bigfont.fnt", 7, kShipTitle, kAlignCentre, 0));
  Own(new textWidget(0, 210, kWindowWidth, 30, "", "medfont.fnt", 1, kShipCaption, kAlignCentre, 0));
  Own(new textWidget(84, 285, 66, 20, FormatString("%d", kShipGold).c_str(), "smalfont.fnt", 1, kShipGoldAmount,
                     kAlignCentre, 0));
  Own(new textWidget(179, 285, 66, 20, FormatString("%d", kShipWood).c_str(), "smalfont.fnt", 1, kShipWoodAmount,
                     kAlignCentre, 0));
  Own(new iconWidget(101, 245, 32, 32, -1, "resource.def", kResourceGold, 0, false, 0, kIconStyleSprite));
  Own(new iconWidget(196, 245, 32, 32, -1, "resource.def", kResourceWood, 0, false, 0, kIconStyleSprite));
  Own(new bitmapBorder(100, 69, 128, 96, kShipPictureBack, "tpshipbk.pcx", 0));
  // No picture: an empty sprite name loads nothing and the box stays empty.
  boat = Own(new iconWidget(116, 85, 96, 64, kShipBoat, *picture ? picture : nullptr, 0, kBoatGroup, false, 0,
                            kIconStyleSprite));
  Own(new bitmapBorder(kStatusX, kStatusY, kStatusWidth, kStatusHeight, kShipStatusBar, "StatBar.pcx", 0));
  Own(new textWidget(kStatusX, kStatusY, kStatusWidth, kStatusHeight, "", "smalfont.fnt", 1, kShipStatusText,
                     kAlignCentre, 0));
  auto* buy = Own(new button(42, 312, 64, 30, kShipBuy, "iBUY30.def", 0, 1, kButtonCloses, kKeyReturn, 2));
  Own(new button(224, 312, 64, 30, kShipCancel, "iCancel.def", 0, 1, kButtonCloses, kKeyEscape, 2));
  AddOwnedWidgets();

  if (!gCurrentPlayer || !gCurrentPlayer->IsLocalHuman()) buy->SetEnabled(false);
  HandleHotKey(kScreenTexts);
  background->SetPlayerColor(gGame ? gGame->GetLocalPlayerIndex() : 0);
  const int32_t* held = gGame ? gGame->GetLocalPlayer().resources : nullptr;
  // A shaded Buy takes neither the mouse nor its key.
  if (!held || held[kResourceGold] < kShipGold || held[kResourceWood] < kShipWood) {
    SetWidgetFlags(kShipBuy, kWidgetShaded | kWidgetDisabled);
    ClearWidgetFlags(kShipBuy, kWidgetMouseSensitive);
  }
  nextFrameTime = static_cast<uint32_t>(TickAfter(GetTickCount(), kFrameMilliseconds));
}

TShipWindow::~TShipWindow() {
  if (gShipWindow == this) gShipWindow = nullptr;
  DeleteOwnedWidgets();
}

int TShipWindow::HandleMessage(uiEvent* event) {
  if (const int answer = CAdvPopup::HandleMessage(event)) return answer;
  if (event->type == kEventMouseMove) {
    const int id = WidgetIdAt(event->subtype, event->itemId);
    if (id != lastHovered) {
      lastHovered = id;
      ShowItemHelp(id);
    }
    return kEventTaken;
  }
  Animate();
  return kEventTaken;
}

void TShipWindow::Animate() {
  const int now = GetTickCount();
  const int late = now - static_cast<int>(nextFrameTime);
  if (late < 0) return;
  nextFrameTime += static_cast<uint32_t>(late <= kFrameMilliseconds ? kFrameMilliseconds : late);
  const int frames = boat ? boat->FrameCount() : 0;
  frame = frames > 0 && frame + 1 < frames ? frame + 1 : 0;
  if (boat) boat->SetFrame(frame);
  if (IsOpen()) Redraw(true);
}

void TShipWindow::ShowItemHelp(int item) {
  std::string text;
  if (item == kShipBuy) text = GeneralTextOrEmpty(kTextBuy);
  if (item == kShipCancel) text = GeneralTextOrEmpty(kTextCancel);
  widget* status = FindWidget(kShipStatusText);
  if (!status) return;
  status->SendCommand(kCommandSetText, reinterpret_cast<intptr_t>(text.c_str()));
  if (!IsOpen()) return;
  Redraw(false, kShipStatusBar, kShipStatusText);
  if (gWindowManager) gWindowManager->UpdateScreenRect(x + kStatusX, y + kStatusY, kStatusWidth, kStatusHeight);
}

int ShowShipyardWindow(int pictureIndex) {
  TShipWindow window(pictureIndex);
  gShipWindow = &window;
  window.RunModal(false);
  return gWindowManager && gWindowManager->modalResult == kShipBuy ? kShipBuy : kShipCancel;
}
