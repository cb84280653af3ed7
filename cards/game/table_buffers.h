// The table buffers and the drawing-request protocol. The table is never
// drawn straight into the window: it is composed in images.offscreen1 of
// gTableBuffers and copied to the window rectangle by rectangle;
// images.offscreen2 holds a clean copy while an animation draws over it. A
// caller sets the request's drawingMode, srcRect and destRect (and for some
// modes pictID, theStack, blendHiliteRgn, scoreToDraw, or gTableBuffers'
// newMask) and calls Draw() on a view; KVLOffscreen's DoDraw carries the
// mode out. Callers set both rectangles before every request: some modes
// change them.
#pragma once

#include "cards/framework/grv_image.h"
#include "cards/framework/grv_key_file.h"
#include "cards/framework/grv_region.h"
#include "cards/framework/grv_services.h"
#include "cards/framework/grv_view.h"

#include <cstdint>
#include <new>

class CStack;

// Drawing modes of the table buffers (the window answers some of the same
// numbers with other meanings).
enum KVLDrawingMode : int16_t {
  kModeUnset = 0,
  kCopyFromOffscreen1 = 1,
  kCopyFromOffscreen2 = 2,
  kDrawCardFace = 4,
  kDrawBackground = 5,
  kDrawCardBack = 6,
  kDrawMovingPile = 7,
  kDrawScore = 8,
  kDrawNothing = 13,
  kDrawCentredPicture = 15,
  kDrawScoreFrame = 16,
  kDrawButtonPicture = 19,
  kErase = 20,
  kEraseCardShape = 21,
  kPaintWhite = 22,
  kPaintRect = 26,
  kPaintBlendRgn = 27,
  kDrawStack = 28,
  // What gTableBuffers.request.blendHiliteRgn covers, seen through highlight style gTableBuffers.request.hiliteMode.
  kTintBlendRgn = 29,
  kDrawEmptyPile = 30,
  kDrawGreyedCard = 32,
  kInstallMask = 34,
  kRestoreMask = 35,
};

// Highlight styles of a card (gTableBuffers.request.hiliteMode): the two highlighted bands of
// the face sheet, and normal.
enum : int16_t { kHiliteBand0 = 0, kHiliteBand1 = 1, kHiliteNormal = 2 };

// The view class of both table buffers: an off-screen view with its own
// window-sized image, a saved mask (modes 34 and 35) and a working region
// for the clips the modes build.
class KVLOffscreen : public GRVOffView {
 public:
  KVLOffscreen() = default;
  ~KVLOffscreen() override;

  using GRVView::Draw;
  void DoDraw() override;
  // The stack in gTableBuffers.request.theStack, outlined or not (mode 28), drawn by the stack.
  void DrawStack(unsigned char outline);

  GRVImage image;
  GRVRegion savedMask;
  GRVRegion workingRegion;
  GRVRegion stippleRegion;
  int16_t bufferNumber = 0;

 protected:
  // Pushes the card mask at the destination's top-left corner, cut to the
  // view's mask, as the clip (PopMask takes it off); false (nothing
  // pushed) when nothing of the card would show.
  bool PushCardMaskAt(const GRVRect& dst);
  // Pushes the view's mask less dst inset by 4 (a 4-pixel ring) as the
  // clip, cut to dst (all a ring drawing touches); false (nothing pushed)
  // when nothing of the ring would show.
  bool PushRingClip(const GRVRect& dst);
  // Copies an image's source rectangle into dst, scaled when the sizes differ.
  void CopyImage(GRVImage* image, int16_t transfer, GRVRect src, GRVRect dst);
  // Loads a picture, copies it unscaled centred in gTableBuffers.request.destRect, and makes
  // gTableBuffers.request.destRect the rectangle it covers.
  void DrawCentredPicture(int16_t transfer);
  // The part of the view's mask (or of its own rectangle while no mask is
  // installed) inside area: a drawing confined to area needs no more of a
  // table-sized mask.
  void MaskWithin(const GRVRect& area, GRVRegion* region);
};

// Everything the drawing requests and the table's images keep: the
// request's fields, the two shared regions, and the buffers and images the
// modes draw into and copy from. Reset deletes the images and puts every
// field back as the program starts it (tests start from it).
struct KVLTableBuffers {
  struct Request {
    int16_t drawingMode = kModeUnset;  // back to 0 after every request
    GRVRect srcRect;
    GRVRect destRect;
    GRVView* drawView = nullptr;         // where cards and piles draw, normally gTableBuffers.images.offscreen1
    int16_t hiliteMode = kHiliteNormal;  // back to kHiliteNormal after every request
    int16_t pictID = 0;
    CStack* theStack = nullptr;  // set only while a stack's own request runs
    GRVRegion* blendHiliteRgn = nullptr;
    int16_t scoreToDraw = 0;
  };
  // The table buffers and the other images the modes copy from. The card
  // images and the background are made by their own code; the modes only
  // read them.
  struct Images {
    KVLOffscreen* offscreen1 = nullptr;
    KVLOffscreen* offscreen2 = nullptr;
    KVLOffscreen* movingPileOffView = nullptr;  // a pile being dragged or flown
    GRVOffView* cardsOffView = nullptr;             // the face sheet
    GRVOffView* cardBackOffView = nullptr;          // the card back
    GRVOffView* pileOffView = nullptr;              // the empty-pile outline
    GRVOffView* scoreIndentationOffView = nullptr;  // the score box frame
    GRVOffView* backgroundOffView = nullptr;        // the table background
  };

  Request request;
  GRVRegion newMask;
  // The card-shaped clip: a rounded rectangle of card size, corner
  // gTableState.cardCurve, at the origin.
  GRVRegion cardMaskRgn;
  Images images;

  // Deletes every image and buffer (DisposeAllTheOffscreenStuff).
  void DisposeImages();
  void Reset();
};
extern KVLTableBuffers gTableBuffers;

// Makes a View (which owns its image as the member image) bound to that
// image at width x height and stores it in out: 0, or the recorded error
// code of the first step that failed (-108 when the view could not be
// made), in which case nothing is left behind.
template <class View>
GRVErr CreateImageView(View** out, int16_t width, int16_t height) {
  auto* view = new (std::nothrow) View;
  if (!view) {
    SetErrorCode(kGRVOutOfMemory);
    return kGRVOutOfMemory;
  }
  GRVErr error = InitOffscreenView(view, &view->image, width, height);
  if (error != kGRVNoErr) {
    delete view;
    return error;
  }
  *out = view;
  return kGRVNoErr;
}

// Builds a KVLOffscreen of the window's size, bound to its own image, and
// stores it in out: 0, or the recorded error code of the first step that
// failed (-108 when the view could not be made).
GRVErr CreateOffscreen(KVLOffscreen** out);
GRVErr CreateOffscreen1();
GRVErr CreateOffscreen2();

// One drawing request: mode with its two rectangles, to view (nothing
// without a view).
void DrawRequest(GRVView* view, int16_t mode, const GRVRect& src, const GRVRect& dst);

// Brings a rectangle of gTableBuffers.images.offscreen1 (or gTableBuffers.images.offscreen2) to the same place on
// the screen: the window drawn in mode 1 (or 2).
void CopyOffscreen1ToWindow(const GRVRect& area);
void CopyOffscreen2ToWindow(const GRVRect& area);
