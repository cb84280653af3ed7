// The shipyard's window: a boat for 1000 gold and 10 wood, its picture
// rocking on the water, Buy and Cancel. It only asks; the town screen and
// the map's shipyard pay and put the boat on the water.
#pragma once

#include "game/popups/adv_popup.h"

#include <array>
#include <cstdint>

class iconWidget;

// Item ids of the window.
enum : int {
  kShipBackground = 0,
  kShipTitle = 1,
  kShipCaption = 2,
  kShipGoldAmount = 3,
  kShipWoodAmount = 4,
  kShipPictureBack = 5,
  kShipBoat = 6,
  kShipStatusBar = 7,
  kShipStatusText = 8,
  kShipBuy = 30722,
  kShipCancel = 30721,
};

inline constexpr int kShipGold = 1000;
inline constexpr int kShipWood = 10;

// The boat sprite shown for a picture index 0-7 (the town type; 0 on the
// map); "" shows none.
extern const std::array<const char*, 8> gBoatPictures;

class TShipWindow : public CAdvPopup {
 public:
  explicit TShipWindow(int pictureIndex);
  ~TShipWindow() override;

  int HandleMessage(uiEvent* event) override;
  void ShowItemHelp(int item);
  // The boat's next frame once its time has come.
  void Animate();

  int32_t frame = 0;
  int32_t lastHovered = -1;
  iconWidget* boat = nullptr;
  uint32_t nextFrameTime = 0;
};

// The window while it runs (null otherwise).
extern TShipWindow* gShipWindow;

// Runs the window; answers 30722 for Buy, 30721 for Cancel.
int ShowShipyardWindow(int pictureIndex);
