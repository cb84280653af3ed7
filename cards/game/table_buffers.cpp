// The table buffers' drawing modes.
#include "cards/game/table_buffers.h"

#include "cards/framework/grv_services.h"
#include "cards/framework/grv_window.h"
#include "cards/game/card_game.h"
#include "cards/game/card_images.h"
#include "cards/game/stacks.h"
#include "cards/game/table_state.h"

#include <new>

KVLTableBuffers gTableBuffers;

namespace {
template <class View>
void dispose(View*& view) {
  delete view;
  view = nullptr;
}
}  // namespace

void KVLTableBuffers::DisposeImages() {
  dispose(images.offscreen1);
  dispose(images.offscreen2);
  dispose(images.backgroundOffView);
  dispose(images.cardsOffView);
  dispose(images.movingPileOffView);
  dispose(images.cardBackOffView);
  dispose(images.pileOffView);
  dispose(images.scoreIndentationOffView);
}

void KVLTableBuffers::Reset() {
  DisposeImages();
  request = Request{};
  newMask.SetEmpty();
  cardMaskRgn.SetEmpty();
}

namespace {
constexpr int16_t kRingWidth = 4;
// Pictures are loaded by kind: 8 for plain pictures, 32 for pictures drawn
// through their own mask. Loading ignores the kind.
constexpr int16_t kPlainPictureKind = 8;
constexpr int16_t kMaskedPictureKind = 32;
constexpr int16_t kThroughMask = 3;

GRVImage* imageOf(GRVOffView* view) { return view ? view->Image() : nullptr; }

GRVRect inset(GRVRect r, int16_t by) {
  r.top = static_cast<int16_t>(r.top + by);
  r.left = static_cast<int16_t>(r.left + by);
  r.bottom = static_cast<int16_t>(r.bottom - by);
  r.right = static_cast<int16_t>(r.right - by);
  return r;
}
}  // namespace

KVLOffscreen::~KVLOffscreen() {
  // The working region may be on the mask stack; the base pops it later.
  while (MaskDepth() > 0) PopMask();
}

void KVLOffscreen::MaskWithin(const GRVRect& area, GRVRegion* region) {
  GRVRect inside = area;
  inside.Intersect(&bounds);
  region->Set(&inside);
  if (GetMask() && !GetMask()->IsEmpty()) region->Intersect(GetMask(), nullptr);
}

bool KVLOffscreen::PushCardMaskAt(const GRVRect& dst) {
  GRVRegion near;
  MaskWithin(dst, &near);
  if (gCardMaskRgn.IsEmpty()) {
    // Without a card shape the card is clipped to its rectangle.
    workingRegion.Set(&near);
  } else {
    gCardMaskRgn.Offset(dst.left, dst.top);
    gCardMaskRgn.Intersect(&near, &workingRegion);
    gCardMaskRgn.Offset(static_cast<int16_t>(-dst.left), static_cast<int16_t>(-dst.top));
  }
  if (workingRegion.IsEmpty()) return false;
  PushMask(&workingRegion);
  return true;
}

bool KVLOffscreen::PushRingClip(const GRVRect& dst) {
  MaskWithin(dst, &workingRegion);
  if (workingRegion.IsEmpty()) return false;
  GRVRect inner = inset(dst, kRingWidth);
  GRVRegion hole;
  hole.Set(&inner);
  workingRegion.Subtract(&hole);
  PushMask(&workingRegion);
  return true;
}

void KVLOffscreen::CopyImage(GRVImage* source, int16_t transfer, GRVRect src, GRVRect dst) {
  if (!source) return;
  Draw(source, transfer, &src, &dst);
}

void KVLOffscreen::DrawCentredPicture(int16_t transfer) {
  GRVImage picture;
  picture.Load(transfer == kThroughMask ? kMaskedPictureKind : kPlainPictureKind, gPictID);
  if (!picture.pixmap) return;
  const int width = picture.bounds.Width();
  const int height = picture.bounds.Height();
  GRVRect covered;
  covered.left = static_cast<int16_t>(gDestRect.left + (gDestRect.Width() - width) / 2);
  covered.top = static_cast<int16_t>(gDestRect.top + (gDestRect.Height() - height) / 2);
  covered.right = static_cast<int16_t>(covered.left + width);
  covered.bottom = static_cast<int16_t>(covered.top + height);
  CopyImage(&picture, transfer, picture.bounds, covered);
  gDestRect = covered;
}

void KVLOffscreen::DrawStack(unsigned char outline) {
  if (gTheStack) gTheStack->DrawStackInto(this, outline);
}

void KVLOffscreen::DoDraw() {
  switch (gDrawingMode) {
    case kModeUnset:
      VDebugStr("drawing mode wasn't set");
      break;
    case kCopyFromOffscreen1:
      CopyImage(imageOf(gOffscreen1), 1, gSrcRect, gDestRect);
      break;
    case kCopyFromOffscreen2:
      CopyImage(imageOf(gOffscreen2), 1, gSrcRect, gDestRect);
      break;
    case kDrawCardFace: {
      // The two highlighted bands lie 4 and 8 card heights below the faces.
      int16_t bands = gHiliteMode == kHiliteBand0 ? 4 : gHiliteMode == kHiliteBand1 ? 8 : 0;
      // The highlighted faces are made the first time one is drawn.
      if (bands != 0) {
        if (auto* sheet = dynamic_cast<CardsOffView*>(gCardsOffView)) sheet->EnsureBand(bands / 4);
      }
      gSrcRect.top = static_cast<int16_t>(gSrcRect.top + bands * gCardHeight);
      gSrcRect.bottom = static_cast<int16_t>(gSrcRect.bottom + bands * gCardHeight);
      if (PushCardMaskAt(gDestRect)) {
        CopyImage(imageOf(gCardsOffView), 1, gSrcRect, gDestRect);
        PopMask();
      }
      break;
    }
    case kDrawBackground:
      CopyImage(imageOf(gBackgroundOffView), 1, gSrcRect, gDestRect);
      break;
    case kDrawCardBack:
      if (gHiliteMode == kHiliteNormal && PushCardMaskAt(gDestRect)) {
        CopyImage(imageOf(gCardBackOffView), 1, gSrcRect, gDestRect);
        PopMask();
      }
      break;
    case kDrawMovingPile: {
      GRVRound round{gDestRect, gCardCurve, gCardCurve};
      workingRegion.Set(&round);
      PushMask(&workingRegion);
      CopyImage(imageOf(gMovingPileOffView), 1, gSrcRect, gDestRect);
      PopMask();
      break;
    }
    case kDrawScore:
      if (gGame) gGame->ReallyDrawScore(gScoreToDraw);
      break;
    case kDrawCentredPicture:
      DrawCentredPicture(0);
      break;
    case kDrawScoreFrame:
      if (GRVImage* frame = imageOf(gScoreIndentationOffView); frame && PushRingClip(gDestRect)) {
        CopyImage(frame, 5, frame->bounds, gDestRect);
        PopMask();
      }
      break;
    case kDrawButtonPicture:
      DrawCentredPicture(kThroughMask);
      break;
    case kErase:
      CopyImage(imageOf(gBackgroundOffView), 1, gSrcRect, gSrcRect);
      break;
    case kEraseCardShape:
      if (PushCardMaskAt(gDestRect)) {
        CopyImage(imageOf(gBackgroundOffView), 1, gSrcRect, gDestRect);
        PopMask();
      }
      break;
    case kPaintWhite: {
      GRVColor white{0xFFFF, 0xFFFF, 0xFFFF};
      GRVColor black;
      SetForeColor(&white);
      Paint(&gDestRect);
      SetForeColor(&black);
      break;
    }
    case kPaintRect:
      Paint(&gSrcRect);
      break;
    case kPaintBlendRgn:
      // The region's shape shows only through the clip.
      if (gBlendHiliteRgn && !gBlendHiliteRgn->IsEmpty()) {
        PushMask(gBlendHiliteRgn);
        Paint(gBlendHiliteRgn);
        PopMask();
      }
      break;
    case kTintBlendRgn:
      if (gBlendHiliteRgn && !gBlendHiliteRgn->IsEmpty()) {
        PushMask(gBlendHiliteRgn);
        Tint(gBlendHiliteRgn, HighlightTint(gHiliteMode));
        PopMask();
      }
      break;
    case kDrawStack:
      DrawStack(1);
      break;
    case kDrawEmptyPile:
      if (GRVImage* pile = imageOf(gPileOffView); pile && PushRingClip(gDestRect)) {
        CopyImage(pile, 5, gSrcRect, gDestRect);
        PopMask();
      }
      break;
    case kDrawGreyedCard:
      // A region of its own: the stipple covers the whole mask, and the
      // card drawings' working region stays card-sized.
      gDestRect = inset(gDestRect, kRingWidth);
      MaskWithin(gDestRect, &stippleRegion);
      if (stippleRegion.IsEmpty()) break;
      stippleRegion.Stipple();
      PushMask(&stippleRegion);
      CopyImage(imageOf(gCardsOffView), 5, gSrcRect, gDestRect);
      PopMask();
      break;
    case kInstallMask:
      savedMask.Set(GetMask());
      SetMask(&gNewMask);
      break;
    case kRestoreMask:
      SetMask(&savedMask);
      break;
    case kDrawNothing:
      break;
    default:
      VDebugStr("that drawing mode isn't supported yet.");
      break;
  }
  gHiliteMode = kHiliteNormal;
  gDrawingMode = kModeUnset;
}

GRVErr CreateOffscreen(KVLOffscreen** out) { return CreateImageView(out, gWindowWidth, gWindowHeight); }

namespace {
GRVErr createBuffer(KVLOffscreen** buffer, int16_t number) {
  delete *buffer;
  *buffer = nullptr;
  GRVErr error = CreateOffscreen(buffer);
  if (error == kGRVNoErr) (*buffer)->bufferNumber = number;
  return error;
}
}  // namespace

GRVErr CreateOffscreen1() { return createBuffer(&gOffscreen1, 0); }
GRVErr CreateOffscreen2() { return createBuffer(&gOffscreen2, 1); }

void DrawRequest(GRVView* view, int16_t mode, const GRVRect& src, const GRVRect& dst) {
  if (!view) return;
  gSrcRect = src;
  gDestRect = dst;
  gDrawingMode = mode;
  view->Draw();
}

namespace {
void copyToWindow(int16_t mode, const GRVRect& area) {
  if (area.IsEmpty()) return;
  gSrcRect = area;
  gDestRect = area;
  gDrawingMode = mode;
  if (gGRVWindow) gGRVWindow->Draw();
  gDrawingMode = kModeUnset;
}
}  // namespace

void CopyOffscreen1ToWindow(const GRVRect& area) { copyToWindow(kCopyFromOffscreen1, area); }
void CopyOffscreen2ToWindow(const GRVRect& area) { copyToWindow(kCopyFromOffscreen2, area); }
