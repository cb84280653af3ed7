// The shipyard's window: a boat for 1000 gold and 10 wood, its picture
// rocking on the water, Buy and Cancel. It only asks; the town screen and
// the map's shipyard pay and put the boat on the water.
#pragma once

#include "game/town/screens/purchase_window.h"

#include <array>
#include <cstdint>
#include <string>

class iconWidget;

// Item ids of the window beside those of every purchase window.
enum : int {
  kShipGoldAmount = 3,
  kShipWoodAmount = 4,
  kShipBuy = kPurchaseBuy,
  kShipCancel = kPurchaseCancel,
};

inline constexpr int kShipGold = 1000;
inline constexpr int kShipWood = 10;

// The boat sprite shown for a picture index 0-7 (the town type; 0 on the
// map); "" shows none.
extern const std::array<const char*, 8> gBoatPictures;

class TShipWindow : public TPurchaseWindow {
 public:
  explicit TShipWindow(int pictureIndex);

  int32_t frame = 0;
  iconWidget* boat = nullptr;

 protected:
  std::string ItemHelp(int item) const override;
  // The boat's frames over and over (none without a boat picture).
  void NextFrame() override;
};

// Runs the window; answers 30722 for Buy, 30721 for Cancel.
int ShowShipyardWindow(int pictureIndex);
