// The table buffers' drawing modes.
#include "cards/game/table_buffers.h"

#include "cards/framework/grv_services.h"
#include "cards/framework/grv_window.h"
#include "cards/game/card_game.h"
#include "cards/game/card_images.h"
#include "cards/game/stacks.h"
#include "cards/game/table_state.h"

#include <new>

// Carries out the drawing requests of the table. A caller fills in the one shared request and
// draws a view; KVLOffscreen::DoDraw then picks the mode, mostly copying from a shared image,
// through a temporary clip where the mode needs one, and resets the mode and highlight style. What
// is composed in the two window-sized buffers reaches the screen when the window is drawn in a
// copy mode. Because there is one request for all, a request made while another runs overwrites
// its fields.
KVLTableBuffers gTableBuffers;

namespace {
template <class View>
void dispose(View*& view) {
  // Deleting a null pointer does nothing, and the pointer is cleared afterwards, so images can be
  // disposed of twice or before they were made.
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
  // The draw view is normally offscreen1, just deleted above, so the request must not keep its old
  // pointers.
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

// A missing view gives a null image, which CopyImage skips, so a mode whose image was not made
// draws nothing.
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
  // An empty mask counts as no mask: the region then stays area cut to the view's bounds.
  if (GetMask() && !GetMask()->IsEmpty()) region->Intersect(GetMask(), nullptr);
}

bool KVLOffscreen::PushCardMaskAt(const GRVRect& dst) {
  GRVRegion near;
  MaskWithin(dst, &near);
  if (gTableBuffers.cardMaskRgn.IsEmpty()) {
    // Without a card shape the card is clipped to its rectangle.
    workingRegion.Set(&near);
  } else {
    // The shared shape is kept at the origin. For a card at left 100, top 50 it moves by 100 and
    // 50, is intersected, and moves back, or the next card would be clipped in the wrong place.
    gTableBuffers.cardMaskRgn.Offset(dst.left, dst.top);
    gTableBuffers.cardMaskRgn.Intersect(&near, &workingRegion);
    gTableBuffers.cardMaskRgn.Offset(static_cast<int16_t>(-dst.left), static_cast<int16_t>(-dst.top));
  }
  if (workingRegion.IsEmpty()) return false;
  // The region may be in use on the mask stack until PopMask, so workingRegion must not be set
  // again in between.
  PushMask(&workingRegion);
  return true;
}

bool KVLOffscreen::PushRingClip(const GRVRect& dst) {
  MaskWithin(dst, &workingRegion);
  if (workingRegion.IsEmpty()) return false;
  // A dst 80 wide and 100 high gets a hole of 72 by 92, leaving 4 pixels on each side to draw in.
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
  picture.Load(transfer == kThroughMask ? kMaskedPictureKind : kPlainPictureKind, gTableBuffers.request.pictID);
  // When no picture was loaded, destRect stays as the caller set it.
  if (!picture.pixmap) return;
  const int width = picture.bounds.Width();
  const int height = picture.bounds.Height();
  GRVRect covered;
  // A picture 40 wide in a destRect from 100 to 200 covers 130 to 170. One wider than destRect
  // gives a negative margin and sticks out on both sides.
  covered.left =
      static_cast<int16_t>(gTableBuffers.request.destRect.left + (gTableBuffers.request.destRect.Width() - width) / 2);
  covered.top =
      static_cast<int16_t>(gTableBuffers.request.destRect.top + (gTableBuffers.request.destRect.Height() - height) / 2);
  covered.right = static_cast<int16_t>(covered.left + width);
  covered.bottom = static_cast<int16_t>(covered.top + height);
  CopyImage(&picture, transfer, picture.bounds, covered);
  // CMyButton::DrawOnTable reads this back as the button's rectangle, so the area that can be
  // clicked matches the picture.
  gTableBuffers.request.destRect = covered;
}

void KVLOffscreen::DrawStack(unsigned char outline) {
  if (gTableBuffers.request.theStack) gTableBuffers.request.theStack->DrawStackInto(this, outline);
}

void KVLOffscreen::DoDraw() {
  switch (gTableBuffers.request.drawingMode) {
    case kModeUnset:
      VDebugStr("drawing mode wasn't set");
      break;
    case kCopyFromOffscreen1:
      CopyImage(imageOf(gTableBuffers.images.offscreen1), 1, gTableBuffers.request.srcRect,
                gTableBuffers.request.destRect);
      break;
    case kCopyFromOffscreen2:
      CopyImage(imageOf(gTableBuffers.images.offscreen2), 1, gTableBuffers.request.srcRect,
                gTableBuffers.request.destRect);
      break;
    case kDrawCardFace: {
      // The two highlighted bands lie 4 and 8 card heights below the faces.
      int16_t bands = gTableBuffers.request.hiliteMode == kHiliteBand0   ? 4
                      : gTableBuffers.request.hiliteMode == kHiliteBand1 ? 8
                                                                         : 0;
      // The highlighted faces are made the first time one is drawn.
      if (bands != 0) {
        // Bands 4 and 8 become sheet bands 1 and 2. This must come before the copy, which reads
        // from that part of the sheet.
        if (auto* sheet = dynamic_cast<CardsOffView*>(gTableBuffers.images.cardsOffView)) sheet->EnsureBand(bands / 4);
      }
      // With cards 96 high, kHiliteBand1 moves the source down by 8 * 96 = 768 pixels; the
      // destination stays.
      gTableBuffers.request.srcRect.top =
          static_cast<int16_t>(gTableBuffers.request.srcRect.top + bands * gTableState.cardHeight);
      gTableBuffers.request.srcRect.bottom =
          static_cast<int16_t>(gTableBuffers.request.srcRect.bottom + bands * gTableState.cardHeight);
      if (PushCardMaskAt(gTableBuffers.request.destRect)) {
        CopyImage(imageOf(gTableBuffers.images.cardsOffView), 1, gTableBuffers.request.srcRect,
                  gTableBuffers.request.destRect);
        PopMask();
      }
      break;
    }
    case kDrawBackground:
      CopyImage(imageOf(gTableBuffers.images.backgroundOffView), 1, gTableBuffers.request.srcRect,
                gTableBuffers.request.destRect);
      break;
    case kDrawCardBack:
      // A card back is drawn in the normal style only; with either band style this mode draws
      // nothing.
      if (gTableBuffers.request.hiliteMode == kHiliteNormal && PushCardMaskAt(gTableBuffers.request.destRect)) {
        CopyImage(imageOf(gTableBuffers.images.cardBackOffView), 1, gTableBuffers.request.srcRect,
                  gTableBuffers.request.destRect);
        PopMask();
      }
      break;
    case kDrawMovingPile: {
      // cardMaskRgn has the size of one card, so the clip for a pile is made from destRect, with
      // the same corner curve.
      GRVRound round{gTableBuffers.request.destRect, gTableState.cardCurve, gTableState.cardCurve};
      workingRegion.Set(&round);
      PushMask(&workingRegion);
      CopyImage(imageOf(gTableBuffers.images.movingPileOffView), 1, gTableBuffers.request.srcRect,
                gTableBuffers.request.destRect);
      PopMask();
      break;
    }
    case kDrawScore:
      if (gGame) gGame->ReallyDrawScore(gTableBuffers.request.scoreToDraw);
      break;
    case kDrawCentredPicture:
      DrawCentredPicture(0);
      break;
    case kDrawScoreFrame:
      // The ring clip keeps the frame off the inside of the box, so what is drawn there stays.
      if (GRVImage* frame = imageOf(gTableBuffers.images.scoreIndentationOffView);
          frame && PushRingClip(gTableBuffers.request.destRect)) {
        CopyImage(frame, 5, frame->bounds, gTableBuffers.request.destRect);
        PopMask();
      }
      break;
    case kDrawButtonPicture:
      DrawCentredPicture(kThroughMask);
      break;
    case kErase:
      // The background is copied to the place it comes from, so srcRect serves as both rectangles
      // and destRect is not read.
      CopyImage(imageOf(gTableBuffers.images.backgroundOffView), 1, gTableBuffers.request.srcRect,
                gTableBuffers.request.srcRect);
      break;
    case kEraseCardShape:
      if (PushCardMaskAt(gTableBuffers.request.destRect)) {
        CopyImage(imageOf(gTableBuffers.images.backgroundOffView), 1, gTableBuffers.request.srcRect,
                  gTableBuffers.request.destRect);
        PopMask();
      }
      break;
    case kPaintWhite: {
      GRVColor white{0xFFFF, 0xFFFF, 0xFFFF};
      GRVColor black;
      SetForeColor(&white);
      Paint(&gTableBuffers.request.destRect);
      // The foreground colour outlasts the request, so white is replaced before other drawing uses
      // it.
      SetForeColor(&black);
      break;
    }
    case kPaintRect: Paint(&gTableBuffers.request.srcRect); break;
    case kPaintBlendRgn:
      // The region's shape shows only through the clip.
      if (gTableBuffers.request.blendHiliteRgn && !gTableBuffers.request.blendHiliteRgn->IsEmpty()) {
        PushMask(gTableBuffers.request.blendHiliteRgn);
        Paint(gTableBuffers.request.blendHiliteRgn);
        PopMask();
      }
      break;
    case kTintBlendRgn:
      if (gTableBuffers.request.blendHiliteRgn && !gTableBuffers.request.blendHiliteRgn->IsEmpty()) {
        PushMask(gTableBuffers.request.blendHiliteRgn);
        Tint(gTableBuffers.request.blendHiliteRgn, HighlightTint(gTableBuffers.request.hiliteMode));
        PopMask();
      }
      break;
    case kDrawStack:
      // DrawStackInto makes requests of its own, which overwrite the mode and rectangles while
      // this one runs. Nothing after this call reads them.
      DrawStack(1);
      break;
    case kDrawEmptyPile:
      if (GRVImage* pile = imageOf(gTableBuffers.images.pileOffView);
          pile && PushRingClip(gTableBuffers.request.destRect)) {
        CopyImage(pile, 5, gTableBuffers.request.srcRect, gTableBuffers.request.destRect);
        PopMask();
      }
      break;
    case kDrawGreyedCard:
      // A region of its own: the stipple covers the whole mask, and the
      // card drawings' working region stays card-sized.
      gTableBuffers.request.destRect = inset(gTableBuffers.request.destRect, kRingWidth);
      MaskWithin(gTableBuffers.request.destRect, &stippleRegion);
      // This leaves the switch, not the function, so the resets at the end still run.
      if (stippleRegion.IsEmpty()) break;
      stippleRegion.Stipple();
      PushMask(&stippleRegion);
      CopyImage(imageOf(gTableBuffers.images.cardsOffView), 5, gTableBuffers.request.srcRect,
                gTableBuffers.request.destRect);
      PopMask();
      break;
    case kInstallMask:
      // One mask can be saved at a time: a second kInstallMask before kRestoreMask would overwrite
      // the first saved one.
      savedMask.Set(GetMask());
      SetMask(&gTableBuffers.newMask);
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
  // The highlight style lasts for one request, so a caller sets it anew each time. With the mode
  // unset, a draw without a new request is reported instead of repeating the last one.
  gTableBuffers.request.hiliteMode = kHiliteNormal;
  gTableBuffers.request.drawingMode = kModeUnset;
}

GRVErr CreateOffscreen(KVLOffscreen** out) {
  return CreateImageView(out, gTableState.windowWidth, gTableState.windowHeight);
}

namespace {
GRVErr createBuffer(KVLOffscreen** buffer, int16_t number) {
  // The old buffer goes before the new one is made. CreateImageView stores a pointer only on
  // success, so after a failure the buffer is null and not a deleted view.
  delete *buffer;
  *buffer = nullptr;
  GRVErr error = CreateOffscreen(buffer);
  if (error == kGRVNoErr) (*buffer)->bufferNumber = number;
  return error;
}
}  // namespace

GRVErr CreateOffscreen1() { return createBuffer(&gTableBuffers.images.offscreen1, 0); }
GRVErr CreateOffscreen2() { return createBuffer(&gTableBuffers.images.offscreen2, 1); }

// Only the mode and rectangles are set here; other fields a mode reads, such as pictID or
// hiliteMode, must be filled in before the call.
void DrawRequest(GRVView* view, int16_t mode, const GRVRect& src, const GRVRect& dst) {
  if (!view) return;
  gTableBuffers.request.srcRect = src;
  gTableBuffers.request.destRect = dst;
  gTableBuffers.request.drawingMode = mode;
  view->Draw();
}

namespace {
void copyToWindow(int16_t mode, const GRVRect& area) {
  if (area.IsEmpty()) return;
  gTableBuffers.request.srcRect = area;
  gTableBuffers.request.destRect = area;
  gTableBuffers.request.drawingMode = mode;
  if (gGRVWindow) gGRVWindow->Draw();
  // The window has its own drawing code, and there may be no window at all, so the mode is reset
  // here without relying on KVLOffscreen::DoDraw.
  gTableBuffers.request.drawingMode = kModeUnset;
}
}  // namespace

void CopyOffscreen1ToWindow(const GRVRect& area) { copyToWindow(kCopyFromOffscreen1, area); }
void CopyOffscreen2ToWindow(const GRVRect& area) { copyToWindow(kCopyFromOffscreen2, area); }
