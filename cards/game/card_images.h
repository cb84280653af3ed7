// The card pictures, scaled once into off-screen images at the current
// card size and copied wherever a card is drawn: the face sheet (every
// face normally and in the two highlight styles), the card back, the
// empty-pile outline, the score-box frame, and the image of a run on the
// move. Also the table of face rectangles and the card-shaped clip.
#pragma once

#include "cards/framework/grv_image.h"
#include "cards/framework/grv_key_file.h"
#include "cards/framework/grv_view.h"
#include "cards/game/table_buffers.h"

#include <array>
#include <cstdint>

// Pixmap ids of the card pictures.
enum : int16_t {
  kPileOutlinePicture = 1500,
  kFirstCardBackPicture = 2001,  // + game choice
  kScoreFramePicture = 10010,
  kFacesPicture = 13002,
  kFacesHilite0Picture = 13005,
  kFacesHilite1Picture = 13006,
  kJokeFacePicture = 30000,
};

// The face sheet: 13 columns (values) by 12 rows of card-sized cells, rows
// 0-3 suits 1-4 drawn normally, rows 4-7 in highlight style 0, 8-11 in
// style 1. Entry 13 (suit - 1) + value is the normal cell; entry 0 stays zero.
extern std::array<GRVRect, 53> gCardRects;
void SetUpOffScreenRectArray();

// What highlight style 0 or 1 does to a card's face, as a colour the
// face's pictures are multiplied by: the highlighted faces' paper over the
// normal faces' paper (white without a face sheet).
GRVColor HighlightTint(int16_t style);

// The joke faces of the players' easter egg.
extern uint8_t gCrazyWeaselEasterEggOn;

class CardsOffView : public GRVOffView {
 public:
  static constexpr int16_t kWidth = 1404;   // 13 cells of the largest card
  static constexpr int16_t kHeight = 1800;  // 12 rows of it
  // Draws the normal faces only when the card width or the faces changed;
  // the highlighted bands wait until a card is drawn highlighted.
  void DoDraw() override;
  // Draws band 1 or 2 (the highlight styles 0 and 1) unless it is drawn
  // for the current faces already; the cursor stays as it is.
  void EnsureBand(int16_t band);
  GRVImage image;
  int16_t drawnPicture = -1;
  int16_t drawnWidth = 0;
  uint8_t drawnBands = 0;  // bit b: band b is drawn for these faces

 private:
  void DrawBand(int16_t band);
};

class CardBackOffView : public GRVOffView {
 public:
  // The back of the current game choice, scaled to the card.
  void DoDraw() override;
  GRVImage image;
};

class PileOffView : public GRVOffView {
 public:
  static constexpr int16_t kWidth = 48;
  static constexpr int16_t kHeight = 68;
  void DoDraw() override;
  GRVImage image;
};

class ScoreIndentationOffView : public GRVOffView {
 public:
  void DoDraw() override;
  void GetSourceRect(GRVRect* r) const { *r = GRVRect{0, 0, height, width}; }
  GRVImage image;
  int16_t width = 0;
  int16_t height = 0;
};

// A run of cards on the move, stacked from the top of the image.
class CMovingPileOffView : public KVLOffscreen {
 public:
  void DoDraw() override;
};

GRVErr CreateCardsOffView();
GRVErr CreateCardBackOffView();
GRVErr CreatePileOffView();
GRVErr CreateScoreIndentationOffView();
GRVErr CreateMovingPileOffView();
