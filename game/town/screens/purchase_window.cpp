// The purchase windows' shared frame, status help and animation.
#include "game/town/screens/purchase_window.h"

#include "game/resources/font.h"
#include "game/shell/key_symbols.h"
#include "game/shell/timing.h"
#include "game/state/game.h"
#include "game/state/turn_state.h"
#include "game/ui/border.h"
#include "game/ui/button.h"
#include "game/ui/text_widget.h"
#include "game/ui/window_manager.h"

namespace {

// Builds and runs what purchase windows have in common, while a derived class supplies its goods,
// help texts and picture frames through virtual methods. The constructor makes the background,
// title and caption, the derived constructor adds its own widgets, and FinishWidgets must come
// last because it adds the whole list to the window. From then on HandleMessage drives it: pointer
// motion updates the status text, and other events that the base popup leaves unanswered move the
// picture on when its time is due.
constexpr int kWindowX = 235, kWindowY = 106, kWindowWidth = 329, kWindowHeight = 388;
constexpr int kFrameMilliseconds = 100;
constexpr int kStatusX = 8, kStatusY = 363, kStatusWidth = 312, kStatusHeight = 17;

}  // namespace

TPurchaseWindow::TPurchaseWindow(const char* backgroundName, const std::string& title)
    : CAdvPopup(kWindowX, kWindowY, kWindowWidth, kWindowHeight, kWindowFlags) {
  ownedWidgets.reserve(12);
  background_ = Own(new bitmapBorder(0, 0, kWindowWidth, kWindowHeight, kPurchaseBackground, backgroundName,
                                     kTintedPicture));
  Own(new textWidget(0, 15, kWindowWidth, 30, title.c_str(), "bigfont.fnt", 7, kPurchaseTitle, kAlignCentre, 0));
  Own(new textWidget(0, 210, kWindowWidth, 30, "", "medfont.fnt", 1, kPurchaseCaption, kAlignCentre, 0));
}

void TPurchaseWindow::FinishWidgets(int screenTexts, bool canBuy) {
  Own(new bitmapBorder(kStatusX, kStatusY, kStatusWidth, kStatusHeight, kPurchaseStatusBar, "StatBar.pcx", 0));
  Own(new textWidget(kStatusX, kStatusY, kStatusWidth, kStatusHeight, "", "smalfont.fnt", 1, kPurchaseStatusText,
                     kAlignCentre, 0));
  auto* buy =
      Own(new button(42, 312, 64, 30, kPurchaseBuy, "iBUY30.def", 0, 1, kButtonCloses, kKeyReturn, kButtonStyle));
  Own(new button(224, 312, 64, 30, kPurchaseCancel, "iCancel.def", 0, 1, kButtonCloses, kKeyEscape, kButtonStyle));
  AddOwnedWidgets();

  if (!gTurn.IsLocalHumanTurn()) buy->SetEnabled(false);
  HandleHotKey(screenTexts);
  background_->SetPlayerColor(gGame ? gGame->GetLocalPlayerIndex() : 0);
  if (!canBuy) {
    SetWidgetFlags(kPurchaseBuy, kWidgetShaded | kWidgetDisabled);
    ClearWidgetFlags(kPurchaseBuy, kWidgetMouseSensitive);
  }
  nextFrameTime = static_cast<uint32_t>(TickAfter(GetTickCount(), kFrameMilliseconds));
}

TPurchaseWindow::~TPurchaseWindow() { DeleteOwnedWidgets(); }

int TPurchaseWindow::HandleMessage(uiEvent* event) {
  if (const int answer = CAdvPopup::HandleMessage(event)) return answer;
  if (event->type == kEventMouseMove) {
    const int id = WidgetIdAt(event->subtype, event->itemId);
    // Only a change of item rewrites the status bar, so motion within one button causes no redraw.
    if (id != lastHovered) {
      lastHovered = id;
      ShowItemHelp(id);
    }
    return kEventTaken;
  }
  TakeEvent(event);
  Animate();
  return kEventTaken;
}

void TPurchaseWindow::Animate() {
  const int now = GetTickCount();
  const int late = now - static_cast<int>(nextFrameTime);
  if (late < 0) return;
  // A frame up to 100 ms late keeps the steady beat; after a longer delay the due time becomes
  // now, so missed frames are not played in a burst. Due at 1000, a call at 1040 sets 1100, and a
  // call at 1350 sets 1350.
  nextFrameTime += static_cast<uint32_t>(late <= kFrameMilliseconds ? kFrameMilliseconds : late);
  NextFrame();
  if (IsOpen()) Redraw(true);
}

void TPurchaseWindow::ShowItemHelp(int item) {
  const std::string text = ItemHelp(item);
  widget* status = FindWidget(kPurchaseStatusText);
  if (!status) return;
  status->SendCommand(kCommandSetText, reinterpret_cast<intptr_t>(text.c_str()));
  // Before the window is open the text is set but nothing is drawn.
  if (!IsOpen()) return;
  Redraw(false, kPurchaseStatusBar, kPurchaseStatusText);
  // The status bar's place is relative to the window, so the window's corner is added: at 235,106
  // the area starts at 243,469.
  if (gWindowManager) gWindowManager->UpdateScreenRect(x + kStatusX, y + kStatusY, kStatusWidth, kStatusHeight);
}
