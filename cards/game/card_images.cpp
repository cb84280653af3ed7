// The card images and the face rectangles.
#include "cards/game/card_images.h"

#include "cards/framework/grv_services.h"
#include "cards/game/table_buttons.h"
#include "cards/game/table_state.h"

#include <glib.h>

#include <algorithm>

std::array<GRVRect, 53> gCardRects{};
uint8_t gCrazyWeaselEasterEggOn = 0;

namespace {

constexpr int16_t kBands = 3;
constexpr int16_t kRowsPerBand = 4;
constexpr int16_t kColumns = 13;
// Copy kinds of the views' image drawing.
constexpr int16_t kScaled = 2;
// The score box: 90 x 46 pixels.
constexpr int16_t kScoreBoxWidth = 90;
constexpr int16_t kScoreBoxHeight = 46;

GRVRect cell(int16_t row, int16_t column) {
  return GRVRect{static_cast<int16_t>(row * gTableState.cardHeight),
                 static_cast<int16_t>(column * gTableState.cardWidth),
                 static_cast<int16_t>((row + 1) * gTableState.cardHeight),
                 static_cast<int16_t>((column + 1) * gTableState.cardWidth)};
}

// Loads a picture and copies it, scaled when the sizes differ, into dst.
void drawPicture(GRVView* view, int16_t id, GRVRect dst) {
  GRVImage picture;
  picture.Load(kScaled, id);
  if (!picture.pixmap || picture.bounds.IsEmpty()) return;
  GRVRect src = picture.bounds;
  view->Draw(&picture, kScaled, &src, &dst);
}

void frameCard(GRVView* view, const GRVRect& r) {
  GRVRound round{r, gTableState.cardCurve, gTableState.cardCurve};
  view->Frame(&round);
}

// Makes a View bound to its own image of width x height and stores it in
// global (of a base type); the global is left as it was on failure.
template <class View, class Global>
GRVErr create(Global** global, int16_t width, int16_t height, View** made = nullptr) {
  View* view = nullptr;
  GRVErr error = CreateImageView(&view, width, height);
  if (error != kGRVNoErr) return error;
  *global = view;
  if (made) *made = view;
  return kGRVNoErr;
}

}  // namespace

void SetUpOffScreenRectArray() {
  gCardRects[0] = GRVRect{};
  for (int16_t suit = 1; suit <= kRowsPerBand; ++suit) {
    for (int16_t value = 1; value <= kColumns; ++value) {
      gCardRects[static_cast<size_t>(kColumns * (suit - 1) + value)] =
          cell(static_cast<int16_t>(suit - 1), static_cast<int16_t>(value - 1));
    }
  }
}

void CardsOffView::DoDraw() {
  while (MaskDepth() > 0) PopMask();
  SetUpOffScreenRectArray();
  const int16_t picture = gCrazyWeaselEasterEggOn == 1 ? kJokeFacePicture : kFacesPicture;
  // The joke faces are drawn afresh every time.
  if (picture == kFacesPicture && drawnPicture == kFacesPicture && drawnWidth == gTableState.cardWidth) return;
  drawnPicture = picture;
  drawnWidth = gTableState.cardWidth;
  drawnBands = 0;
  DrawBand(0);
}

void CardsOffView::EnsureBand(int16_t band) {
  if (band <= 0 || band >= kBands || drawnPicture < 0 || (drawnBands & (1u << band))) return;
  DrawBand(band);
}

void CardsOffView::DrawBand(int16_t band) {
  drawnBands = static_cast<uint8_t>(drawnBands | (1u << band));
  const int16_t firstRow = static_cast<int16_t>(band * kRowsPerBand);
  if (drawnPicture == kJokeFacePicture) {
    // The joke faces fill the normal band only; the others keep their frames.
    if (band == 0) {
      GRVImage joke;
      joke.Load(kScaled, kJokeFacePicture);
      if (joke.pixmap && !joke.bounds.IsEmpty()) {
        GRVRect src = joke.bounds;
        for (int16_t row = 0; row < kRowsPerBand; ++row) {
          for (int16_t column = 0; column < kColumns; ++column) {
            GRVRect dst = cell(row, column);
            Draw(&joke, kScaled, &src, &dst);
          }
        }
      }
    }
  } else {
    const int16_t pictures[kBands] = {kFacesPicture, kFacesHilite0Picture, kFacesHilite1Picture};
    GRVRect dst{static_cast<int16_t>(firstRow * gTableState.cardHeight), 0,
                static_cast<int16_t>((firstRow + kRowsPerBand) * gTableState.cardHeight),
                static_cast<int16_t>(kColumns * gTableState.cardWidth)};
    drawPicture(this, pictures[band], dst);
  }
  for (int16_t row = firstRow; row < firstRow + kRowsPerBand; ++row) {
    for (int16_t column = 0; column < kColumns; ++column) {
      frameCard(this, cell(row, column));
      // The busy cursor turns while the sheet is made, not when a band is
      // added in the middle of play.
      if (band == 0) NextCursor();
    }
  }
}

namespace {
// A pixel of an image as 0x00RRGGBB; 0 outside it.
uint32_t pixelOf(cairo_surface_t* image, int x, int y) {
  if (!image || x < 0 || y < 0 || x >= cairo_image_surface_get_width(image) ||
      y >= cairo_image_surface_get_height(image)) {
    return 0;
  }
  cairo_surface_flush(image);
  const unsigned char* row = cairo_image_surface_get_data(image) + static_cast<size_t>(y) *
                                                                       cairo_image_surface_get_stride(image);
  return reinterpret_cast<const uint32_t*>(row)[x] & 0xFFFFFF;
}
}  // namespace

GRVColor HighlightTint(int16_t style) {
  GRVColor tint{0xFFFF, 0xFFFF, 0xFFFF};
  auto* sheet = dynamic_cast<CardsOffView*>(gTableBuffers.images.cardsOffView);
  if (!sheet || (style != kHiliteBand0 && style != kHiliteBand1)) return tint;
  const auto band = static_cast<int16_t>(style + 1);
  sheet->EnsureBand(band);
  // The paper of the first face: beside its left edge, half-way down, in
  // the normal band and in the highlighted one.
  const GRVRect& face = gCardRects[1];
  const int x = face.left + 3;
  const int y = face.top + face.Height() / 2;
  const uint32_t normal = pixelOf(sheet->image.pixmap, x, y);
  const uint32_t shown = pixelOf(sheet->image.pixmap, x, y + band * kRowsPerBand * gTableState.cardHeight);
  uint16_t* channels[] = {&tint.red, &tint.green, &tint.blue};
  for (int c = 0; c < 3; ++c) {
    const uint32_t from = (normal >> (16 - 8 * c)) & 0xFF;
    const uint32_t to = (shown >> (16 - 8 * c)) & 0xFF;
    if (from > 0) *channels[c] = static_cast<uint16_t>(std::min<uint32_t>(to * 0xFFFF / from, 0xFFFF));
  }
  return tint;
}

void CardBackOffView::DoDraw() {
  if (gTableState.gameChoice < 0) return;
  const GRVRect card{0, 0, gTableState.cardHeight, gTableState.cardWidth};
  drawPicture(this, static_cast<int16_t>(kFirstCardBackPicture + gTableState.gameChoice), card);
  frameCard(this, card);
}

void PileOffView::DoDraw() { drawPicture(this, kPileOutlinePicture, GRVRect{0, 0, kHeight, kWidth}); }

void ScoreIndentationOffView::DoDraw() { drawPicture(this, kScoreFramePicture, GRVRect{0, 0, height, width}); }

void CMovingPileOffView::DoDraw() {
  switch (gTableBuffers.request.drawingMode) {
    case kCopyFromOffscreen1:
      CopyImage(gTableBuffers.images.offscreen1 ? gTableBuffers.images.offscreen1->Image() : nullptr, 1,
                gTableBuffers.request.srcRect, gTableBuffers.request.destRect);
      break;
    case kDrawCardFace:
      if (PushCardMaskAt(gTableBuffers.request.destRect)) {
        if (gTableBuffers.request.hiliteMode == kHiliteNormal) {
          CopyImage(gTableBuffers.images.cardsOffView ? gTableBuffers.images.cardsOffView->Image() : nullptr, 1,
                    gTableBuffers.request.srcRect, gTableBuffers.request.destRect);
        } else {
          Paint(&gTableBuffers.request.destRect);
        }
        PopMask();
      }
      break;
    case kErase:
      g_print("kErase in CMovingPileOffView::DoDraw() not implemented");
      break;
    case kModeUnset:
      VDebugStr("drawing mode wasn't set");
      break;
    default:
      VDebugStr("that drawing mode isn't supported yet.");
      break;
  }
  gTableBuffers.request.drawingMode = kModeUnset;
}

GRVErr CreateCardsOffView() {
  return create<CardsOffView>(&gTableBuffers.images.cardsOffView, CardsOffView::kWidth, CardsOffView::kHeight);
}

GRVErr CreateCardBackOffView() {
  return create<CardBackOffView>(&gTableBuffers.images.cardBackOffView, gTableState.cardWidth, gTableState.cardHeight);
}

GRVErr CreatePileOffView() {
  PileOffView* view = nullptr;
  GRVErr error = create(&gTableBuffers.images.pileOffView, PileOffView::kWidth, PileOffView::kHeight, &view);
  // The outline picture keeps its size; the view is the card's.
  if (error == kGRVNoErr) view->Size(gTableState.cardWidth, gTableState.cardHeight);
  return error;
}

GRVErr CreateScoreIndentationOffView() {
  GRVImage picture;
  picture.Load(kScaled, kScoreFramePicture);
  auto width = static_cast<int16_t>(picture.bounds.Width());
  auto height = static_cast<int16_t>(picture.bounds.Height());
  if (width <= 0 || height <= 0) {
    // A missing picture is no shortage of memory: the frame keeps the
    // score box's size and stays empty, instead of shrinking the window.
    VDebugStr("Score frame picture %d is missing.", kScoreFramePicture);
    width = kScoreBoxWidth;
    height = kScoreBoxHeight;
  }
  ScoreIndentationOffView* view = nullptr;
  GRVErr error = create(&gTableBuffers.images.scoreIndentationOffView, width, height, &view);
  if (error == kGRVNoErr) {
    view->width = width;
    view->height = height;
  }
  return error;
}

GRVErr CreateMovingPileOffView() {
  return create<CMovingPileOffView>(&gTableBuffers.images.movingPileOffView, gTableState.cardWidth,
                                    gTableState.windowHeight);
}
