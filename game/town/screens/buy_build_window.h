// The buy-building window: a building's picture, name, description, what
// it still needs and its cost, with Buy and Cancel; opened from a slot of
// the town hall, or for information only by the right button.
#pragma once

#include "game/popups/adv_popup.h"

#include <string>

class textWidget;
struct town;

// Item ids of the window.
enum : int {
  kBuyBackground = 1,
  kBuyPicture = 2,
  kBuyTitle = 3,
  kBuyDescription = 4,
  kBuyRequirements = 5,
  kBuyStatusBar = 6,
  kBuyStatusText = 7,
  kBuyBuyFrame = 8,
  kBuyCancelFrame = 9,
  kBuyBuy = 30722,
  kBuyCancel = 30721,
};
inline constexpr int kBuyWindowX = 202, kBuyWindowY = 40;
inline constexpr int kBuyWindowWidth = 395, kBuyWindowHeight = 520;
// The width the requirements are measured and wrapped at.
inline constexpr int kRequirementsWidth = 332;

// The three-letter code of each town type ("hall" + code + ".def").
extern const char* const gTownTypeCodes[8];

// What the building still needs in the town: the missing prerequisites,
// each upgrade chain by its highest step only, wrapped before a name to
// the requirements' width; or why it can never be built; or that nothing
// is missing.
std::string BuildingRequirementsText(const town& place, int building);

class TBuyBuildWindow : public CAdvPopup {
 public:
  // The window for the building of the town manager's current town.
  TBuyBuildWindow(int x, int y, int building);
  ~TBuyBuildWindow() override;

  int HandleMessage(uiEvent* event) override;
  widget* StatusBarWidget() override;
  void FillRequirements(const town& place, int building);
  void ShowItemHelp(int itemId);

  textWidget* requirements = nullptr;
  int32_t building = 0;

 private:
  int lastHovered_ = -1;
  textWidget* status_ = nullptr;
};
