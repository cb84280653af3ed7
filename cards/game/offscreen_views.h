// Making, refreshing and releasing the table's off-screen views: the
// background view, the two table buffers and the card-shaped clip, the
// program's fixed colours, and the redraw of the whole table.
#pragma once

#include "cards/framework/grv_geometry.h"
#include "cards/framework/grv_image.h"
#include "cards/framework/grv_key_file.h"
#include "cards/framework/grv_view.h"

// Colours set by SetUpColors.
extern GRVColor gMyBlackColor;
extern GRVColor gMyWhiteColor;
extern GRVColor gMyExtraLightGrayColor;
extern GRVColor gMyLightGrayColor;
extern GRVColor gMyGrayColor;
extern GRVColor gMyDarkGrayColor;
extern GRVColor gMyRedColor;
extern GRVColor gMyBlueColor;
void SetUpColors();

// The colour of the table while no background picture is painted.
extern const GRVColor kPlainTableColor;

// gTableBuffers.cardMaskRgn for the current card size and corner.
void SetUpCardMask();

// Creates every off-screen view; when one cannot be made, retries one
// window size smaller. 0, or -666 when even the smallest size fails.
constexpr GRVErr kNoWindowSizeFits = -666;
GRVErr AllocateEverything();
// Paints what is drawn once (the background, each buffer's first coat)
// and installs each buffer's rectangle as its mask.
GRVErr UpdateOffscreenViews();
// UpdateOffscreenViews, then the game in play laid out afresh and drawn
// into gTableBuffers.images.offscreen1; leaves mode 1 with the window's rectangle set for the
// caller to copy to the screen.
GRVErr DrawEverything();
// Releases every off-screen view that exists and clears its global.
void DisposeAllTheOffscreenStuff();

// A background view that paints the whole table in the plain table colour,
// used until a painted background is installed.
class PlainBackgroundOffView : public GRVOffView {
 public:
  void DoDraw() override;
  GRVImage image;
};
// Creates gTableBuffers.images.backgroundOffView as a plain one of the window's size.
GRVErr CreatePlainBackgroundOffView();
