// The base of the windows that sell one thing (the blacksmith's war
// machine, the shipyard's boat): a tinted picture, a title and a caption, a
// status bar that names what Buy and Cancel do, Buy and Cancel, and an
// animated picture of the thing sold. Each window adds its price and its
// picture between the caption and the status bar, and says how its picture
// moves and what its buttons' status texts are.
#pragma once

#include "game/popups/adv_popup.h"

#include <cstdint>
#include <string>

class bitmapBorder;

// Item ids every purchase window shares.
enum : int {
  kPurchaseBackground = 0,
  kPurchaseTitle = 1,
  kPurchaseCaption = 2,
  kPurchasePictureBack = 5,
  kPurchasePicture = 6,
  kPurchaseStatusBar = 7,
  kPurchaseStatusText = 8,
  kPurchaseBuy = 30722,
  kPurchaseCancel = 30721,
};

class TPurchaseWindow : public CAdvPopup {
 public:
  ~TPurchaseWindow() override;

  int HandleMessage(uiEvent* event) override;
  // The status bar's text for the item under the pointer.
  void ShowItemHelp(int item);
  // The picture's next frame once its time has come.
  void Animate();

  int32_t lastHovered = -1;
  uint32_t nextFrameTime = 0;

 protected:
  // Owns the background picture, the title and the caption; the window
  // then owns its own widgets and calls FinishWidgets.
  TPurchaseWindow(const char* backgroundName, const std::string& title);
  // Owns the status bar and Buy and Cancel after the window's own widgets,
  // adds them all, sets the screen texts and the player's colour, and
  // shades Buy unless canBuy (a shaded Buy takes neither the mouse nor its
  // key).
  void FinishWidgets(int screenTexts, bool canBuy);

  // The status text of Buy and of Cancel ("" for any other item).
  virtual std::string ItemHelp(int item) const = 0;
  // Shows the picture's next frame.
  virtual void NextFrame() = 0;
  // An event other than the pointer's motion, before the picture moves on.
  virtual void TakeEvent(uiEvent* /*event*/) {}

 private:
  bitmapBorder* background_ = nullptr;
};
