// The score box and the hint picture.
#include "cards/game/player_fields.h"
#include "cards/game/score_display.h"

#include "cards/framework/grv_image.h"
#include "cards/framework/grv_region.h"
#include "cards/framework/grv_services.h"
#include "cards/game/card_game.h"
#include "cards/game/offscreen_views.h"
#include "cards/game/table_buffers.h"
#include "cards/game/table_geometry.h"
#include "cards/game/table_state.h"

#include <cstdlib>

// Draws the score box and the hint picture by way of the table buffer and the shared draw request.
// DrawScore leaves the number in the request and asks for a score drawing; ReallyDrawScore paints
// box, frame and digits into offscreen1, copies the box to the window and records its place in
// gTableState.scoreRect. HiliteScore depends on both, as it repaints the number still in the
// request at the recorded place. Both painters install a mask around the digits and must restore
// it afterwards.
int16_t gScoreLeft = 0;
int16_t gScoreTop = 0;
GRVRect gQuickHelpRect;

namespace {

constexpr int16_t kPokerQuickHelpPicture = 1501;
constexpr int16_t kQuickHelpPicture = 1502;
constexpr int16_t kHintPicture = 1600;
constexpr int16_t kHintPressedPicture = 1601;
constexpr int kBoxInset = 4;
constexpr int16_t kTransparentImage = 3;

// The digits of score into the box's cells, from (top, left) of cell 1.
void drawCells(CGame& game, int16_t score, int top, int left) {
  const std::array<int16_t, 4> cells = ScoreCells(score);
  for (int i = 0; i < 4; ++i) {
    // Cell 1 lies at left itself, so cell 0 falls 26 to its left and cells 2 and 3 at left + 26
    // and left + 52.
    game.DrawDigit(cells[static_cast<size_t>(i)],
                   GRVPoint{static_cast<int16_t>(top), static_cast<int16_t>(left + (i - 1) * kDigitCellStep)});
  }
}

// Further drawing of the table image kept inside the box's white.
void maskToInside(const GRVRect& box) {
  const GRVRect inside = Grown(box, -kBoxInset);
  // The mask must be set before the request that installs it. Each caller ends with kRestoreMask,
  // or later drawing would stay confined to the box.
  gTableBuffers.newMask.Set(&inside);
  DrawRequest(gTableBuffers.images.offscreen1, kInstallMask, inside, inside);
}

}  // namespace

// A score at left 100, top 50 gets a box from (97, 47) to (187, 93), 90 wide and 46 high.
GRVRect ScoreBoxAt(int16_t left, int16_t top) {
  return GRVRect{static_cast<int16_t>(top - 3), static_cast<int16_t>(left - 3), static_cast<int16_t>(top + 43),
                 static_cast<int16_t>(left + 87)};
}

std::array<int16_t, 4> ScoreCells(int16_t score) {
  // Widened before the sign is dropped, because the magnitude of -32768 does not fit in 16 bits.
  const int32_t magnitude = std::abs(static_cast<int32_t>(score));
  // Three cells: a score beyond 999 shows its last three digits.
  const auto hundreds = static_cast<int16_t>(magnitude / 100 % 10);
  const auto tens = static_cast<int16_t>(magnitude / 10 % 10);
  const auto ones = static_cast<int16_t>(magnitude % 10);
  // Leading zeros stay empty, but a zero after a shown hundreds digit is drawn: 7 shows as 7
  // alone, 105 as 1, 0, 5.
  std::array<int16_t, 4> cells{kNoDigit, kNoDigit, kNoDigit, ones};
  if (hundreds != 0) cells[1] = hundreds;
  if (hundreds != 0 || tens != 0) cells[2] = tens;
  if (score < 0) {
    // The minus goes directly left of the first digit shown: for -45 that digit is in cell 2, so
    // the sign takes cell 1; for -5 it takes cell 2.
    const size_t first = cells[1] != kNoDigit ? 1 : cells[2] != kNoDigit ? 2 : 3;
    cells[first - 1] = kMinusDigit;
  }
  return cells;
}

// Once the game is marked as cheated, the figure kept in the player's record is shown and Score()
// is no longer asked.
int16_t CGame::ScoreToShow() { return cheated ? PlayerFields().currentScore : Score(); }

void CGame::DrawScore() {
  // Poker square and casino show their score even when the player has switched the score off.
  if (!IsOn(PlayerFields().showScore) && gTableState.gameChoice != gTableState.pokerSquareIndex &&
      gTableState.gameChoice != gTableState.casinoIndex)
    return;
  gTableBuffers.request.scoreToDraw = ScoreToShow();
  DrawRequest(gTableBuffers.images.offscreen1, kDrawScore, gTableState.scoreRect, gTableState.scoreRect);
}

void CGame::ReallyDrawScore(int16_t score) {
  if (!gTableBuffers.images.offscreen1) return;
  gScoreLeft = scoreLeft;
  gScoreTop = scoreTop;
  const GRVRect box = ScoreBoxAt(gScoreLeft, gScoreTop);
  const GRVRect inside = Grown(box, -kBoxInset);
  DrawRequest(gTableBuffers.images.offscreen1, kErase, box, box);
  DrawRequest(gTableBuffers.images.offscreen1, kPaintWhite, inside, inside);
  DrawRequest(gTableBuffers.images.offscreen1, kDrawScoreFrame, box, box);
  // Installed after the frame is drawn, since the frame lies outside the masked area, and before
  // the digits, which must not paint over it.
  maskToInside(box);
  gTableBuffers.request.drawView = gTableBuffers.images.offscreen1;
  drawCells(*this, score, gScoreTop, gScoreLeft);
  CopyOffscreen1ToWindow(box);
  DrawRequest(gTableBuffers.images.offscreen1, kRestoreMask, box, box);
  gTableState.scoreRect = box;
}

void CGame::DrawDigit(int16_t digit, GRVPoint where) {
  if (digit == kNoDigit || !gTableBuffers.images.offscreen1) return;
  GRVImage image;
  image.Load(0, static_cast<int16_t>(kFirstDigitPicture + digit));
  // A picture that cannot be loaded leaves its cell blank. The error code is cleared so that later
  // code does not take it for its own failure.
  if (!image.pixmap) {
    VDebugStr("Error drawing digit. Error #%d", gErrorCode);
    gErrorCode = 0;
    return;
  }
  GRVRect src = image.bounds;
  // Centres the picture in its cell: one 15 wide starts (25 - 15) / 2 = 5 to the right of the
  // cell's edge.
  const int left = where.h + (kDigitCellWidth - src.Width()) / 2;
  GRVRect dst{where.v, static_cast<int16_t>(left), static_cast<int16_t>(where.v + src.Height()),
              static_cast<int16_t>(left + src.Width())};
  gTableBuffers.images.offscreen1->Draw(&image, kTransparentImage, &src, &dst);
}

void CGame::HiliteScore() {
  if (!gTableBuffers.images.offscreen1) return;
  const GRVRect inside = Grown(gTableState.scoreRect, -kBoxInset);
  gTableBuffers.images.offscreen1->SetForeColor(&gMyDarkGrayColor);
  DrawRequest(gTableBuffers.images.offscreen1, kPaintRect, inside, inside);
  // Black is put back at once, so the grey serves just this one fill.
  gTableBuffers.images.offscreen1->SetForeColor(&gMyBlackColor);
  maskToInside(gTableState.scoreRect);
  // The digits start 4 inside the box, while ReallyDrawScore starts them 3 inside, so they move
  // one pixel right and down when pressed.
  drawCells(*this, gTableBuffers.request.scoreToDraw, gTableState.scoreRect.top + kBoxInset,
            gTableState.scoreRect.left + kBoxInset);
  DrawRequest(gTableBuffers.images.offscreen1, kRestoreMask, gTableState.scoreRect, gTableState.scoreRect);
  CopyOffscreen1ToWindow(gTableState.scoreRect);
}

// The pressed look has its own picture in normal mode; in quick-help mode the same picture stays
// and a highlight is blended over it.
void CGame::DrawSpecialHintPICT(uint8_t hilite) {
  int16_t picture;
  if (IsOn(PlayerFields().showQuickHelp)) {
    picture = gTableState.gameChoice == gTableState.pokerSquareIndex ? kPokerQuickHelpPicture : kQuickHelpPicture;
  } else {
    picture = hilite ? kHintPressedPicture : kHintPicture;
  }
  GRVRect place;
  GetHintRect(&place);
  gTableBuffers.request.pictID = picture;
  DrawRequest(gTableBuffers.request.drawView, kDrawCentredPicture, place, place);
  gQuickHelpRect = place;
  if (IsOn(PlayerFields().showQuickHelp) && hilite) {
    GRVRegion region;
    region.Set(&place);
    gTableBuffers.request.blendHiliteRgn = &region;
    DrawRequest(gTableBuffers.request.drawView, kPaintBlendRgn, place, place);
    // The region is local to this block, so the shared request must not keep pointing at it after
    // the drawing.
    gTableBuffers.request.blendHiliteRgn = nullptr;
  }
}
