// DEF sprites: type and group names, groups of shared frames, palettes, the
// drawing entry points, and the sprite getter and release.
#include "game/resources/sprite.h"

#include "game/resources/bitmap16.h"
#include "game/resources/def_entry.h"
#include "game/resources/palette.h"
#include "game/resources/resource_manager.h"
#include "game/resources/sprite_frame.h"

#include <cstdio>
#include <cstring>
#include <strings.h>

// Keeps a sprite's frames in numbered groups, together with a 24-bit palette and the 16-bit one
// made from it, and draws single frames into 16-bit pixel buffers. GetSprite returns a cached
// sprite or builds one from a DEF entry, whose frames are cached resources of their own, shared by
// name between sprites. A group must be added before its frames. The drawing calls look the frame
// up, do nothing if it is missing, and hand the work to the frame with the sprite's 16-bit
// colours. ReleaseSprite gives the frames back along with the last reference to the sprite.
CSprite::CSprite() : resource(nullptr, 0) {}

// The type fixes the number of group slots. They start out empty, and HasGroup is false for each
// until AddGroup fills it.
CSprite::CSprite(const char* name, int type, int width, int height)
    : resource(name, type), groupCount_(GroupCountOfType(type)), width_(width), height_(height) {
  groups_.resize(static_cast<size_t>(groupCount_));
}

// Frame references are not given back in this body; ReleaseSprite does that beforehand, through
// ReleaseSpriteFrames.
CSprite::~CSprite() = default;

// The call goes to a static method of the frame class, so the format is not tied to this one
// sprite.
void CSprite::SetPixelFormat(uint32_t redMask, uint32_t greenMask, uint32_t blueMask) {
  CSpriteFrame::SetPixelFormat(redMask, greenMask, blueMask);
}

// An index outside the type's range is ignored. A capacity of zero or less makes a group that
// exists but accepts no frames. Adding an index again replaces its list with an empty one.
void CSprite::AddGroup(int group, int capacity) {
  if (group < 0 || group >= groupCount_) return;
  auto list = std::make_unique<FrameList>();
  list->capacity = capacity > 0 ? capacity : 0;
  list->items.reserve(static_cast<size_t>(list->capacity));
  groups_[group] = std::move(list);
}

// Returns the group's new frame count, or 0 when refused, so the new frame's number is one less:
// the third frame returns 3 and is drawn as frame 2.
int CSprite::AddFrame(int group, CSpriteFrame* frame) {
  if (!HasGroup(group) || !frame) return 0;
  FrameList& list = *groups_[group];
  // Capacity is a hard limit, not a hint, so the list stays within the space reserved by AddGroup.
  if (list.Count() >= list.capacity) return 0;
  list.items.push_back(frame);
  return list.Count();
}

namespace {
// A frame made by a sprite is cached like one read from a DEF, so that the
// sprite's release gives it back.
int appendCached(CSprite& sprite, int group, CSpriteFrame* frame) {
  // The frame goes to the manager first, so that the refusal below can be undone with an ordinary
  // Release.
  ResourceManager::Add(frame);
  int count = sprite.AddFrame(group, frame);
  if (!count) ResourceManager::Release(frame);
  return count;
}
}  // namespace

// Gives the frame a name but no size or pixel data; the result is the group's new count, or 0 if
// the group refused the frame.
int CSprite::AddFrameNamed(int group, const char* name) {
  return appendCached(*this, group, new CSpriteFrame(name, 0));
}

// The frame is given one size only, unlike AddFrame32, which passes a stored size and margins as
// well.
int CSprite::AddFrame16(int group, const char* name, int width, int height, const uint8_t* data, int size,
                        int kind) {
  return appendCached(*this, group, new CSpriteFrame(name, width, height, data, size, kind));
}

// Passes the full size and the stored size separately, with the left and top margins of the stored
// part.
int CSprite::AddFrame32(int group, const char* name, int fullWidth, int fullHeight, const uint8_t* data, int size,
                        int kind, int storedWidth, int storedHeight, int left, int top) {
  return appendCached(*this, group,
                      new CSpriteFrame(name, fullWidth, fullHeight, data, size, kind, storedWidth, storedHeight, left,
                                       top));
}

// The frames are forgotten, not released: afterwards ReleaseSpriteFrames finds no groups to walk,
// so cached frames have to be released before this call. With the group count at 0, AddGroup
// refuses every index too.
void CSprite::Clear() {
  groups_.clear();
  groupCount_ = 0;
  palette16_.reset();
  palette24_.reset();
}

bool CSprite::HasGroup(int group) const {
  // The sign is tested before the cast, which would turn a negative index into a huge one. The
  // last term is false for a slot that AddGroup has not filled.
  return group >= 0 && group < groupCount_ && static_cast<size_t>(group) < groups_.size() && groups_[group];
}

// A missing group counts as empty, which lets loops over frames and GetFrame do without a test of
// their own.
int CSprite::FrameCount(int group) const { return HasGroup(group) ? groups_[group]->Count() : 0; }

CSpriteFrame* CSprite::GetFrame(int group, int frame) const {
  // FrameCount is 0 for a missing group, so this one test also protects the group pointer used
  // below.
  if (frame < 0 || frame >= FrameCount(group)) return nullptr;
  return groups_[group]->items[frame];
}

// Like the three getters after it, this answers 0 for a missing frame, so a caller cannot tell
// that from a true value of 0.
int CSprite::GetStoredWidth(int group, int frame) const {
  const CSpriteFrame* f = GetFrame(group, frame);
  return f ? f->GetStoredWidth() : 0;
}

int CSprite::GetStoredHeight(int group, int frame) const {
  const CSpriteFrame* f = GetFrame(group, frame);
  return f ? f->GetStoredHeight() : 0;
}

int CSprite::GetLeftMargin(int group, int frame) const {
  const CSpriteFrame* f = GetFrame(group, frame);
  return f ? f->GetLeftMargin() : 0;
}

int CSprite::GetTopMargin(int group, int frame) const {
  const CSpriteFrame* f = GetFrame(group, frame);
  return f ? f->GetTopMargin() : 0;
}

// 0 stands for a missing palette or a bad index, but it can also be a real colour.
uint16_t CSprite::GetPaletteColor(int index) const {
  if (!palette16_ || index < 0 || index >= TPalette16::kColors) return 0;
  return palette16_->GetColors()[index];
}

const uint16_t* CSprite::GetPaletteColors() const { return palette16_ ? palette16_->GetColors() : nullptr; }

// Null leaves the present palette in place instead of removing it.
void CSprite::SetPalette16(const uint16_t* colors) {
  if (colors) palette16_ = std::make_unique<TPalette16>(colors);
}

void CSprite::SetPalette16(const TPalette16& palette) { palette16_ = std::make_unique<TPalette16>(palette); }

// Drawing uses the 16-bit palette, so the new colours do not show until RebuildPalette16 runs or a
// 16-bit palette is set.
void CSprite::SetPalette24(const TPalette24& palette) { palette24_ = std::make_unique<TPalette24>(palette); }

// Converts anew from the 24-bit palette, so changes made only to the 16-bit one, such as a
// rotation, are lost. Without a 24-bit palette nothing changes.
void CSprite::RebuildPalette16() {
  if (palette24_) palette16_ = std::make_unique<TPalette16>(*palette24_, gScreenPixelFormat);
}

// Only the 16-bit colours turn; the 24-bit palette keeps its order, and the next rebuild returns
// to it.
void CSprite::RotatePalette(int first, int last, int steps) {
  if (palette16_) palette16_->RotateRange(first, last, steps);
}

void CSprite::RefreshColors(bool boosted) {
  // Only the sprite kinds that draw with their own colours are refreshed.
  int type = GetType();
  // The type range relies on the order of the kSprite constants, so a kind added between the two
  // ends is refreshed as well.
  bool refreshed = (type >= kSpriteCreature && type <= kSpriteInterface) || type == kSpriteCombatHero;
  if (!refreshed || !palette24_) return;
  // The boost is written into the stored 24-bit palette, so later rebuilds start from the changed
  // colours.
  if (boosted) palette24_->AdjustHsv(-1.0f, -1.0f, kBoostSaturation, kBoostValue);
  RebuildPalette16();
}

// Returns a reference, so the fallback has to be static to outlive the call. It lets a sprite with
// no palette be drawn without a null test in each drawing method.
const TPalette16& CSprite::Colors() const {
  static const TPalette16 kBlack;
  return palette16_ ? *palette16_ : kBlack;
}

// ---- drawing entry points ----

void CSprite::DrawFrame(int group, int frame, int sx, int sy, int width, int height, uint16_t* pixels, int dx, int dy,
    int bufferWidth, int bufferHeight, int pitch, bool mirror, bool skipSpecials) const {
  // GetFrame returns null for a bad group or frame number, so such a call leaves the buffer
  // untouched. The drawing methods below follow the same pattern.
  if (const CSpriteFrame* f = GetFrame(group, frame)) f->Draw(sx, sy, width, height, pixels, dx, dy, bufferWidth, bufferHeight, pitch, Colors(), mirror, skipSpecials);
}

// Takes the pixels, size and pitch from the bitmap and calls the raw buffer version. The other
// bitmap overloads do the same, so behaviour is changed in the raw buffer versions.
void CSprite::DrawFrame(int group, int frame, int sx, int sy, int width, int height, Bitmap16Bit& picture, int dx, int dy, bool mirror, bool skipSpecials) const {
  DrawFrame(group, frame, sx, sy, width, height, picture.GetPixels(), dx, dy, picture.GetWidth(), picture.GetHeight(), picture.GetPitch(), mirror, skipSpecials);
}

void CSprite::Draw(int frame, int sx, int sy, int width, int height, uint16_t* pixels, int dx, int dy,
    int bufferWidth, int bufferHeight, int pitch, bool mirror) const {
  // Group 0 is fixed here, as in the other methods without a group parameter, and skipSpecials is
  // always true.
  if (const CSpriteFrame* f = GetFrame(0, frame)) f->Draw(sx, sy, width, height, pixels, dx, dy, bufferWidth, bufferHeight, pitch, Colors(), mirror, true);
}

void CSprite::Draw(int frame, int sx, int sy, int width, int height, Bitmap16Bit& picture, int dx, int dy, bool mirror) const {
  Draw(frame, sx, sy, width, height, picture.GetPixels(), dx, dy, picture.GetWidth(), picture.GetHeight(), picture.GetPitch(), mirror);
}

void CSprite::DrawFrameShadowed(int group, int frame, int sx, int sy, int width, int height, uint16_t* pixels, int dx, int dy,
    int bufferWidth, int bufferHeight, int pitch, bool mirror, uint16_t outline) const {
  // The last argument, false, is what separates this from DrawFrameTranslucent, which calls the
  // same frame routine.
  if (const CSpriteFrame* f = GetFrame(group, frame)) f->DrawShadowed(sx, sy, width, height, pixels, dx, dy, bufferWidth, bufferHeight, pitch, Colors(), mirror, outline, false);
}

void CSprite::DrawFrameShadowed(int group, int frame, int sx, int sy, int width, int height, Bitmap16Bit& picture, int dx, int dy, bool mirror, uint16_t outline) const {
  DrawFrameShadowed(group, frame, sx, sy, width, height, picture.GetPixels(), dx, dy, picture.GetWidth(), picture.GetHeight(), picture.GetPitch(), mirror, outline);
}

void CSprite::DrawFrameShadowedPlain(int group, int frame, int sx, int sy, int width, int height, uint16_t* pixels, int dx, int dy,
    int bufferWidth, int bufferHeight, int pitch, bool mirror) const {
  // The same drawing as DrawFrameShadowed with an outline of 0.
  if (const CSpriteFrame* f = GetFrame(group, frame)) f->DrawShadowed(sx, sy, width, height, pixels, dx, dy, bufferWidth, bufferHeight, pitch, Colors(), mirror, 0, false);
}

void CSprite::DrawFrameShadowedPlain(int group, int frame, int sx, int sy, int width, int height, Bitmap16Bit& picture, int dx, int dy, bool mirror) const {
  DrawFrameShadowedPlain(group, frame, sx, sy, width, height, picture.GetPixels(), dx, dy, picture.GetWidth(), picture.GetHeight(), picture.GetPitch(), mirror);
}

void CSprite::DrawFrameTranslucent(int group, int frame, int sx, int sy, int width, int height, uint16_t* pixels, int dx, int dy,
    int bufferWidth, int bufferHeight, int pitch, bool mirror, uint16_t outline) const {
  // The same frame routine as DrawFrameShadowed, with the final flag true.
  if (const CSpriteFrame* f = GetFrame(group, frame)) f->DrawShadowed(sx, sy, width, height, pixels, dx, dy, bufferWidth, bufferHeight, pitch, Colors(), mirror, outline, true);
}

void CSprite::DrawFrameTranslucent(int group, int frame, int sx, int sy, int width, int height, Bitmap16Bit& picture, int dx, int dy, bool mirror, uint16_t outline) const {
  DrawFrameTranslucent(group, frame, sx, sy, width, height, picture.GetPixels(), dx, dy, picture.GetWidth(), picture.GetHeight(), picture.GetPitch(), mirror, outline);
}

void CSprite::DrawFrameTranslucentIf(int group, int frame, int sx, int sy, int width, int height, uint16_t* pixels, int dx, int dy,
    int bufferWidth, int bufferHeight, int pitch, bool mirror, bool translucent) const {
  // The caller's flag goes through to the frame, so one call site can switch translucency on and
  // off.
  if (const CSpriteFrame* f = GetFrame(group, frame)) f->DrawTranslucentIf(sx, sy, width, height, pixels, dx, dy, bufferWidth, bufferHeight, pitch, Colors(), mirror, translucent);
}

void CSprite::DrawFrameTranslucentIf(int group, int frame, int sx, int sy, int width, int height, Bitmap16Bit& picture, int dx, int dy, bool mirror, bool translucent) const {
  DrawFrameTranslucentIf(group, frame, sx, sy, width, height, picture.GetPixels(), dx, dy, picture.GetWidth(), picture.GetHeight(), picture.GetPitch(), mirror, translucent);
}

void CSprite::DrawOutlined(int frame, int sx, int sy, int width, int height, uint16_t* pixels, int dx, int dy,
    int bufferWidth, int bufferHeight, int pitch, bool mirror) const {
  // The outline is fixed at 0; DrawOutlinedColor is the version that lets the caller choose it.
  if (const CSpriteFrame* f = GetFrame(0, frame)) f->DrawOutlined(sx, sy, width, height, pixels, dx, dy, bufferWidth, bufferHeight, pitch, Colors(), mirror, 0);
}

void CSprite::DrawOutlined(int frame, int sx, int sy, int width, int height, Bitmap16Bit& picture, int dx, int dy, bool mirror) const {
  DrawOutlined(frame, sx, sy, width, height, picture.GetPixels(), dx, dy, picture.GetWidth(), picture.GetHeight(), picture.GetPitch(), mirror);
}

void CSprite::DrawOutlinedColor(int frame, int sx, int sy, int width, int height, uint16_t* pixels, int dx, int dy,
    int bufferWidth, int bufferHeight, int pitch, uint16_t outline, bool mirror) const {
  // This method takes outline before mirror, but the frame takes mirror first. The compiler
  // converts between bool and uint16_t without an error, so swapped arguments would go unnoticed.
  if (const CSpriteFrame* f = GetFrame(0, frame)) f->DrawOutlined(sx, sy, width, height, pixels, dx, dy, bufferWidth, bufferHeight, pitch, Colors(), mirror, outline);
}

void CSprite::DrawOutlinedColor(int frame, int sx, int sy, int width, int height, Bitmap16Bit& picture, int dx, int dy, uint16_t outline, bool mirror) const {
  DrawOutlinedColor(frame, sx, sy, width, height, picture.GetPixels(), dx, dy, picture.GetWidth(), picture.GetHeight(), picture.GetPitch(), outline, mirror);
}

void CSprite::DrawFrameOutlined(int group, int frame, int sx, int sy, int width, int height, uint16_t* pixels, int dx, int dy,
    int bufferWidth, int bufferHeight, int pitch, bool mirror) const {
  // DrawOutlined for any group, again with an outline of 0.
  if (const CSpriteFrame* f = GetFrame(group, frame)) f->DrawOutlined(sx, sy, width, height, pixels, dx, dy, bufferWidth, bufferHeight, pitch, Colors(), mirror, 0);
}

void CSprite::DrawFrameOutlined(int group, int frame, int sx, int sy, int width, int height, Bitmap16Bit& picture, int dx, int dy, bool mirror) const {
  DrawFrameOutlined(group, frame, sx, sy, width, height, picture.GetPixels(), dx, dy, picture.GetWidth(), picture.GetHeight(), picture.GetPitch(), mirror);
}

void CSprite::DrawTranslucentOutlined(int frame, int sx, int sy, int width, int height, uint16_t* pixels, int dx, int dy,
    int bufferWidth, int bufferHeight, int pitch, uint16_t outline, bool mirror) const {
  // The frame's DrawTranslucent takes outline before mirror, the reverse of its DrawOutlined, so
  // the two calls cannot be copied from each other.
  if (const CSpriteFrame* f = GetFrame(0, frame)) f->DrawTranslucent(sx, sy, width, height, pixels, dx, dy, bufferWidth, bufferHeight, pitch, Colors(), outline, mirror);
}

void CSprite::DrawTranslucentOutlined(int frame, int sx, int sy, int width, int height, Bitmap16Bit& picture, int dx, int dy, uint16_t outline, bool mirror) const {
  DrawTranslucentOutlined(frame, sx, sy, width, height, picture.GetPixels(), dx, dy, picture.GetWidth(), picture.GetHeight(), picture.GetPitch(), outline, mirror);
}

void CSprite::DrawFrameTranslucentOutlined(int group, int frame, int sx, int sy, int width, int height, uint16_t* pixels, int dx, int dy,
    int bufferWidth, int bufferHeight, int pitch, bool mirror) const {
  // The 0 is the outline, which comes before mirror in this frame routine.
  if (const CSpriteFrame* f = GetFrame(group, frame)) f->DrawTranslucent(sx, sy, width, height, pixels, dx, dy, bufferWidth, bufferHeight, pitch, Colors(), 0, mirror);
}

void CSprite::DrawFrameTranslucentOutlined(int group, int frame, int sx, int sy, int width, int height, Bitmap16Bit& picture, int dx, int dy, bool mirror) const {
  DrawFrameTranslucentOutlined(group, frame, sx, sy, width, height, picture.GetPixels(), dx, dy, picture.GetWidth(), picture.GetHeight(), picture.GetPitch(), mirror);
}

void CSprite::DrawShadow(int frame, int sx, int sy, int width, int height, uint16_t* pixels, int dx, int dy,
    int bufferWidth, int bufferHeight, int pitch, bool mirror) const {
  // Goes to the frame's shadow routine alone; the picture itself needs a separate call.
  if (const CSpriteFrame* f = GetFrame(0, frame)) f->DrawShadow(sx, sy, width, height, pixels, dx, dy, bufferWidth, bufferHeight, pitch, Colors(), mirror);
}

void CSprite::DrawShadow(int frame, int sx, int sy, int width, int height, Bitmap16Bit& picture, int dx, int dy, bool mirror) const {
  DrawShadow(frame, sx, sy, width, height, picture.GetPixels(), dx, dy, picture.GetWidth(), picture.GetHeight(), picture.GetPitch(), mirror);
}

void CSprite::DrawFrameShadow(int group, int frame, int sx, int sy, int width, int height, uint16_t* pixels, int dx, int dy,
    int bufferWidth, int bufferHeight, int pitch, bool mirror) const {
  // The same shadow routine as DrawShadow, for a group of the caller's choice.
  if (const CSpriteFrame* f = GetFrame(group, frame)) f->DrawShadow(sx, sy, width, height, pixels, dx, dy, bufferWidth, bufferHeight, pitch, Colors(), mirror);
}

void CSprite::DrawFrameShadow(int group, int frame, int sx, int sy, int width, int height, Bitmap16Bit& picture, int dx, int dy, bool mirror) const {
  DrawFrameShadow(group, frame, sx, sy, width, height, picture.GetPixels(), dx, dy, picture.GetWidth(), picture.GetHeight(), picture.GetPitch(), mirror);
}

void CSprite::DrawFlipped(int frame, int sx, int sy, int width, int height, uint16_t* pixels, int dx, int dy,
    int bufferWidth, int bufferHeight, int pitch, bool mirror, bool flip) const {
  // Mirror and flip are neighbouring bools passed by position, so keep their order the same in
  // each call of the chain.
  if (const CSpriteFrame* f = GetFrame(0, frame)) f->DrawFlipped(sx, sy, width, height, pixels, dx, dy, bufferWidth, bufferHeight, pitch, Colors(), mirror, flip);
}

void CSprite::DrawFlipped(int frame, int sx, int sy, int width, int height, Bitmap16Bit& picture, int dx, int dy, bool mirror, bool flip) const {
  DrawFlipped(frame, sx, sy, width, height, picture.GetPixels(), dx, dy, picture.GetWidth(), picture.GetHeight(), picture.GetPitch(), mirror, flip);
}

void CSprite::DrawShadowFlipped(int frame, int sx, int sy, int width, int height, uint16_t* pixels, int dx, int dy,
    int bufferWidth, int bufferHeight, int pitch, bool mirror, bool flip) const {
  // Takes the same arguments as DrawFlipped, which lets DrawFlippedWithShadow call both with one
  // set of values.
  if (const CSpriteFrame* f = GetFrame(0, frame)) f->DrawShadowFlipped(sx, sy, width, height, pixels, dx, dy, bufferWidth, bufferHeight, pitch, Colors(), mirror, flip);
}

void CSprite::DrawShadowFlipped(int frame, int sx, int sy, int width, int height, Bitmap16Bit& picture, int dx, int dy, bool mirror, bool flip) const {
  DrawShadowFlipped(frame, sx, sy, width, height, picture.GetPixels(), dx, dy, picture.GetWidth(), picture.GetHeight(), picture.GetPitch(), mirror, flip);
}

void CSprite::DrawHalf(int frame, int sx, int sy, int width, int height, uint16_t* pixels, int dx, int dy,
    int bufferWidth, int bufferHeight, int pitch, uint16_t outline) const {
  // The half-size routine has no mirror argument; the outline comes last, after the colours.
  if (const CSpriteFrame* f = GetFrame(0, frame)) f->DrawHalf(sx, sy, width, height, pixels, dx, dy, bufferWidth, bufferHeight, pitch, Colors(), outline);
}

void CSprite::DrawHalf(int frame, int sx, int sy, int width, int height, Bitmap16Bit& picture, int dx, int dy, uint16_t outline) const {
  DrawHalf(frame, sx, sy, width, height, picture.GetPixels(), dx, dy, picture.GetWidth(), picture.GetHeight(), picture.GetPitch(), outline);
}

void CSprite::DrawShadowHalf(int frame, int sx, int sy, int width, int height, uint16_t* pixels, int dx, int dy,
    int bufferWidth, int bufferHeight, int pitch) const {
  // Takes neither mirror nor outline, unlike DrawHalf, which has an outline.
  if (const CSpriteFrame* f = GetFrame(0, frame)) f->DrawShadowHalf(sx, sy, width, height, pixels, dx, dy, bufferWidth, bufferHeight, pitch, Colors());
}

void CSprite::DrawShadowHalf(int frame, int sx, int sy, int width, int height, Bitmap16Bit& picture, int dx, int dy) const {
  DrawShadowHalf(frame, sx, sy, width, height, picture.GetPixels(), dx, dy, picture.GetWidth(), picture.GetHeight(), picture.GetPitch());
}

void CSprite::DrawFlippedHalf(int frame, int sx, int sy, int width, int height, uint16_t* pixels, int dx, int dy,
    int bufferWidth, int bufferHeight, int pitch, bool mirror, bool flip) const {
  // The half-size version for mirrored or flipped frames; it has no outline argument.
  if (const CSpriteFrame* f = GetFrame(0, frame)) f->DrawFlippedHalf(sx, sy, width, height, pixels, dx, dy, bufferWidth, bufferHeight, pitch, Colors(), mirror, flip);
}

void CSprite::DrawFlippedHalf(int frame, int sx, int sy, int width, int height, Bitmap16Bit& picture, int dx, int dy, bool mirror, bool flip) const {
  DrawFlippedHalf(frame, sx, sy, width, height, picture.GetPixels(), dx, dy, picture.GetWidth(), picture.GetHeight(), picture.GetPitch(), mirror, flip);
}

void CSprite::DrawQuarter(int frame, int sx, int sy, int width, int height, uint16_t* pixels, int dx, int dy,
    int bufferWidth, int bufferHeight, int pitch, uint16_t outline) const {
  // Has the same parameters as DrawHalf, so a caller can change scale by changing the method name.
  if (const CSpriteFrame* f = GetFrame(0, frame)) f->DrawQuarter(sx, sy, width, height, pixels, dx, dy, bufferWidth, bufferHeight, pitch, Colors(), outline);
}

void CSprite::DrawQuarter(int frame, int sx, int sy, int width, int height, Bitmap16Bit& picture, int dx, int dy, uint16_t outline) const {
  DrawQuarter(frame, sx, sy, width, height, picture.GetPixels(), dx, dy, picture.GetWidth(), picture.GetHeight(), picture.GetPitch(), outline);
}

void CSprite::DrawShadowQuarter(int frame, int sx, int sy, int width, int height, uint16_t* pixels, int dx, int dy,
    int bufferWidth, int bufferHeight, int pitch) const {
  // The counterpart of DrawShadowHalf, with the same parameters.
  if (const CSpriteFrame* f = GetFrame(0, frame)) f->DrawShadowQuarter(sx, sy, width, height, pixels, dx, dy, bufferWidth, bufferHeight, pitch, Colors());
}

void CSprite::DrawShadowQuarter(int frame, int sx, int sy, int width, int height, Bitmap16Bit& picture, int dx, int dy) const {
  DrawShadowQuarter(frame, sx, sy, width, height, picture.GetPixels(), dx, dy, picture.GetWidth(), picture.GetHeight(), picture.GetPitch());
}

void CSprite::DrawFlippedQuarter(int frame, int sx, int sy, int width, int height, uint16_t* pixels, int dx, int dy,
    int bufferWidth, int bufferHeight, int pitch, bool mirror, bool flip) const {
  // Has the same parameters as DrawFlippedHalf; here too mirror comes before flip.
  if (const CSpriteFrame* f = GetFrame(0, frame)) f->DrawFlippedQuarter(sx, sy, width, height, pixels, dx, dy, bufferWidth, bufferHeight, pitch, Colors(), mirror, flip);
}

void CSprite::DrawFlippedQuarter(int frame, int sx, int sy, int width, int height, Bitmap16Bit& picture, int dx, int dy, bool mirror, bool flip) const {
  DrawFlippedQuarter(frame, sx, sy, width, height, picture.GetPixels(), dx, dy, picture.GetWidth(), picture.GetHeight(), picture.GetPitch(), mirror, flip);
}

void CSprite::DrawFlippedWithShadow(int frame, int sx, int sy, int width, int height, uint16_t* pixels, int dx, int dy,
                                    int bufferWidth, int bufferHeight, int pitch, bool mirror, bool flip) const {
  // Two passes over the same rectangle, the picture first and the shadow second. Identical
  // arguments keep them aligned, and each pass looks the frame up itself, so a missing frame skips
  // both.
  DrawFlipped(frame, sx, sy, width, height, pixels, dx, dy, bufferWidth, bufferHeight, pitch, mirror, flip);
  DrawShadowFlipped(frame, sx, sy, width, height, pixels, dx, dy, bufferWidth, bufferHeight, pitch, mirror, flip);
}
void CSprite::DrawFlippedWithShadow(int frame, int sx, int sy, int width, int height, Bitmap16Bit& picture, int dx,
                                    int dy, bool mirror, bool flip) const {
  DrawFlippedWithShadow(frame, sx, sy, width, height, picture.GetPixels(), dx, dy, picture.GetWidth(),
                        picture.GetHeight(), picture.GetPitch(), mirror, flip);
}

void CSprite::DrawWhole(int frame, uint16_t* pixels, int dx, int dy, int bufferWidth, int bufferHeight, int pitch,
                        bool mirror) const {
  // No source rectangle is passed: the frame gets just a position and the buffer's limits.
  if (const CSpriteFrame* f = GetFrame(0, frame)) {
    f->DrawWhole(pixels, dx, dy, bufferWidth, bufferHeight, pitch, Colors(), mirror);
  }
}
void CSprite::DrawWhole(int frame, Bitmap16Bit& picture, int dx, int dy, bool mirror) const {
  DrawWhole(frame, picture.GetPixels(), dx, dy, picture.GetWidth(), picture.GetHeight(), picture.GetPitch(), mirror);
}

// This and the next two take no arguments and draw nothing; they only report the call on stderr.
void CSprite::DrawTile() const { std::fputs("Call to DrawTile !\n", stderr); }
void CSprite::DrawRiver() const { std::fputs("Call to DrawRiver!\n", stderr); }
void CSprite::DrawRoad() const { std::fputs("Call to DrawRoad !\n", stderr); }

// ---- the getter ----

namespace {

// Both lookups below pass this name to the manager, for frames as well as for whole sprites.
constexpr const char* kGetter = "GetSprite";

// The cached frame of the name, or a new one built from the DEF's frame;
// null when the name is cached as something else.
CSpriteFrame* frameFor(const DefFrame& source) {
  resource* found = nullptr;
  // Sprites may name the same frame, and a hit returns the cached object without using this DEF's
  // pixels. The kind test is what makes the cast below valid.
  switch (ResourceManager::FindForGetter(source.name.c_str(), kGetter, kResourceSprite,
                                         ResourceManager::IsKind<CSpriteFrame>, found)) {
    case ResourceManager::CacheLookup::Hit: return static_cast<CSpriteFrame*>(found);
    case ResourceManager::CacheLookup::WrongKind: return nullptr;
    case ResourceManager::CacheLookup::Miss: break;
  }
  auto* frame = new CSpriteFrame(source.name.c_str(), source.fullWidth, source.fullHeight, source.data.data(),
                                 static_cast<int>(source.data.size()), source.kind, source.storedWidth,
                                 source.storedHeight, source.left, source.top);
  // Once in the cache, the frame is found by the next sprite that names it.
  ResourceManager::Add(frame);
  return frame;
}

// The builder that GetSprite hands to LoadEntry. It returns an object the caller must take over,
// or null if the entry cannot be read or a frame name belongs to another kind of resource. The
// last parameter is not used.
resource* buildSprite(const char* cacheName, const std::vector<uint8_t>& bytes, void*) {
  DefEntry def;
  if (!def.read(bytes)) return nullptr;
  auto sprite = std::make_unique<CSprite>(cacheName, def.type, def.width, def.height);
  for (const DefGroup& group : def.groups) {
    // The capacity is exactly the group's frame count, because AddFrame refuses anything beyond
    // it.
    sprite->AddGroup(group.index, static_cast<int>(group.frames.size()));
    for (const DefFrame& source : group.frames) {
      CSpriteFrame* frame = frameFor(source);
      if (!frame) {
        // The unique_ptr destroys the sprite but does not give back its frames, so those gathered
        // so far, earlier groups included, are released by hand.
        ResourceManager::ReleaseSpriteFrames(*sprite);
        return nullptr;
      }
      sprite->AddFrame(group.index, frame);
    }
  }
  TPalette24 palette24(def.palette.data());
  // The boost comes before both palettes are stored, so they agree and a later RebuildPalette16
  // keeps it.
  if (gColorBoost) palette24.AdjustHsv(-1.0f, -1.0f, kBoostSaturation, kBoostValue);
  sprite->SetPalette24(palette24);
  // The conversion uses the screen format of this moment; if that changes, RebuildPalette16 has to
  // run.
  sprite->SetPalette16(TPalette16(palette24, gScreenPixelFormat));
  // Ownership passes to the caller as a plain pointer, so no step that can fail may follow.
  return sprite.release();
}

}  // namespace

namespace ResourceManager {

// Returns null for a null name, for a name cached as another kind of resource, and for an entry
// that could not be built.
CSprite* GetSprite(const char* name) {
  if (!name) return nullptr;
  resource* found = nullptr;
  switch (FindForGetter(name, kGetter, kResourceSprite, IsKind<CSprite>, found)) {
    case CacheLookup::Hit: return static_cast<CSprite*>(found);
    case CacheLookup::WrongKind: return nullptr;
    case CacheLookup::Miss: break;
  }
  resource* made = LoadEntry(gSpriteArchive, kSpriteArchiveName, name, "default.def", kGetter, kResourceSprite,
                             buildSprite);
  // Only a finished sprite is cached, so after a failure the next call tries to load it again.
  if (made) Add(made);
  return static_cast<CSprite*>(made);
}

// Releases once for each place in the groups, matching buildSprite, which asks for a frame once
// per place; a frame listed twice is released twice. The lists keep their pointers, so the sprite
// must not be drawn afterwards.
void ReleaseSpriteFrames(const CSprite& sprite) {
  for (int group = 0; group < sprite.GetGroupCount(); ++group) {
    for (int frame = 0; frame < sprite.FrameCount(group); ++frame) Release(sprite.GetFrame(group, frame));
  }
}

// While others hold the sprite only its count goes down and its frames stay. The count has to be
// read before Release, after which the sprite may no longer exist. A sprite the manager does not
// know keeps its frames here.
void ReleaseSprite(CSprite* sprite) {
  if (!sprite) return;
  // The last release of a sprite of the manager's gives its frames back
  // first.
  if (sprite->GetRefCount() == 1 && IsManaged(sprite)) ReleaseSpriteFrames(*sprite);
  Release(sprite);
}

}  // namespace ResourceManager
