// The table's off-screen views and colours.
#include "cards/game/application.h"
#include "cards/game/offscreen_views.h"

#include "cards/framework/grv_services.h"
#include "cards/game/card_game.h"
#include "cards/game/card_images.h"
#include "cards/game/table_buffers.h"
#include "cards/game/table_picture.h"
#include "cards/game/table_state.h"


// Builds the off-screen images the table is composed in and brings them up to date.
// AllocateEverything makes them for the current window size, stepping down a size after a failure;
// UpdateOffscreenViews then gives them their contents, and DrawEverything lays out the game in
// play and draws the table. The functions share gTableBuffers: its images hold the views, and its
// request carries mode and rectangles to the next draw, so it is filled before a buffer is shown
// or drawn. The background has to come first, because the buffers take their first coat from it.
GRVColor gMyBlackColor;
GRVColor gMyWhiteColor;
GRVColor gMyExtraLightGrayColor;
GRVColor gMyLightGrayColor;
GRVColor gMyGrayColor;
GRVColor gMyDarkGrayColor;
GRVColor gMyRedColor;
GRVColor gMyBlueColor;

// Each channel is 16 bits wide, an 8-bit value written twice: 0x1E becomes 0x1E1E. The header's
// extern declaration gives this const external linkage.
const GRVColor kPlainTableColor{0x1E1E, 0x6E6E, 0x3C3C};

void SetUpColors() {
  gMyBlackColor = {0, 0, 0};
  gMyWhiteColor = {65535, 65535, 65535};
  gMyExtraLightGrayColor = {53000, 53000, 53000};
  gMyLightGrayColor = {37500, 37500, 37500};
  gMyGrayColor = {25000, 25000, 25000};
  gMyDarkGrayColor = {20000, 20000, 20000};
  gMyRedColor = {50000, 4000, 0};
  gMyBlueColor = {0, 0, 50000};
}

void SetUpCardMask() {
  GRVRound card{GRVRect{0, 0, gTableState.cardHeight, gTableState.cardWidth}, gTableState.cardCurve,
                gTableState.cardCurve};
  gTableBuffers.cardMaskRgn.Set(&card);
}

void PlainBackgroundOffView::DoDraw() {
  SetForeColor(&kPlainTableColor);
  Paint(&bounds);
}

GRVErr CreatePlainBackgroundOffView() {
  PlainBackgroundOffView* view = nullptr;
  GRVErr error = CreateImageView(&view, gTableState.windowWidth, gTableState.windowHeight);
  if (error == kGRVNoErr) gTableBuffers.images.backgroundOffView = view;
  return error;
}

namespace {
GRVErr createBackground() {
  delete gTableBuffers.images.backgroundOffView;
  // Cleared before the new view is made: if that fails, the global must not keep pointing at the
  // deleted one.
  gTableBuffers.images.backgroundOffView = nullptr;
  return Application().CreateBackgroundOffView();
}

// Paints a buffer with the background the first time it is shown, then
// makes its own rectangle its mask.
void prepareBuffer(KVLOffscreen* buffer) {
  if (!buffer) return;
  gTableBuffers.request.srcRect = buffer->bounds;
  gTableBuffers.request.destRect = buffer->bounds;
  gTableBuffers.request.drawingMode = kErase;
  buffer->Show();
  gTableBuffers.newMask.Set(&buffer->bounds);
  gTableBuffers.request.drawingMode = kInstallMask;
  buffer->Draw();
}
}  // namespace

void DisposeAllTheOffscreenStuff() { gTableBuffers.DisposeImages(); }

GRVErr AllocateEverything() {
  for (;;) {
    // A failed attempt can leave views made at the larger size, so each pass starts from nothing.
    DisposeAllTheOffscreenStuff();
    struct Step {
      GRVErr (*create)();
      const char* failure;
    };
    const Step steps[] = {
        {createBackground, "Couldn't allocate Background offview."},
        {CreateOffscreen1, "Couldn't allocate Offscreen1."},
        {CreateOffscreen2, "Couldn't allocate Offscreen2."},
        {CreateCardsOffView, "Couldn't create cards offview."},
        {CreateMovingPileOffView, "Couldn't allocate moving pile Offview."},
        {CreateCardBackOffView, "Couldn't allocate Cardback Offview"},
        {CreateScoreIndentationOffView, "Couldn't allocate score indentation Offview"},
        {CreatePileOffView, "Couldn't allocate pile indentation Offview"},
    };
    bool allMade = true;
    for (const Step& step : steps) {
      if (step.create() != kGRVNoErr) {
        VDebugStr("%s", step.failure);
        allMade = false;
        break;
      }
    }
    if (allMade) return kGRVNoErr;
    // The failed attempt's error is dropped, since a smaller size may still succeed.
    gErrorCode = 0;
    if (gTableState.windowSize <= kSmallestWindowSize) {
      Beep();
      VDebugStr("Not enough memory for smallest window size. This means doom.");
      return kNoWindowSizeFits;
    }
    // A failure at size 4 leads to a try at 3, and so on down to kSmallestWindowSize, where the
    // check above ends the loop. FixWindowSize comes before the next pass because views are
    // created from the window's measurements.
    --gTableState.windowSize;
    Application().FixWindowSize();
  }
}

GRVErr UpdateOffscreenViews() {
  if (gTableBuffers.images.backgroundOffView) gTableBuffers.images.backgroundOffView->Show();
  prepareBuffer(gTableBuffers.images.offscreen1);
  prepareBuffer(gTableBuffers.images.offscreen2);
  for (GRVView* view : {static_cast<GRVView*>(gTableBuffers.images.cardsOffView),
                        static_cast<GRVView*>(gTableBuffers.images.movingPileOffView),
                        static_cast<GRVView*>(gTableBuffers.images.cardBackOffView),
                        static_cast<GRVView*>(gTableBuffers.images.scoreIndentationOffView),
                        static_cast<GRVView*>(gTableBuffers.images.pileOffView)}) {
    if (view) view->Show();
  }
  // The back follows the game choice, which may have changed.
  if (gTableBuffers.images.cardBackOffView) gTableBuffers.images.cardBackOffView->Draw();
  return kGRVNoErr;
}

GRVErr DrawEverything() {
  UpdateOffscreenViews();
  if (gGame) {
    gTableBuffers.request.drawView = gTableBuffers.images.offscreen1;
    gGame->AdjustLayout(0);
    // Runs after AdjustLayout, so that fans are squeezed or widened against the new limits.
    gGame->CheckPilesForAdjustment();
    // A new window size moves the piles: the buttons keep clear of them.
    MoveTableButtons();
  }
  DrawWholeTable();
  GRVRect window{0, 0, gTableState.windowHeight, gTableState.windowWidth};
  gTableBuffers.request.srcRect = window;
  gTableBuffers.request.destRect = window;
  gTableBuffers.request.drawingMode = kCopyFromOffscreen1;
  return kGRVNoErr;
}
