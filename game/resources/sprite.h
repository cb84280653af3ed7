// DEF sprites: a CSprite holds the groups (animation sequences) of a DEF
// entry as lists of shared, cached frames, the sprite's own 16- and 24-bit
// palettes, and the drawing entry points every screen calls to draw frame
// f of group g into a 16-bit buffer or picture.
//
// Entry points check the group and frame they are given and draw nothing
// for one the sprite does not have.
#pragma once

#include "game/resources/resource.h"

#include <cstdint>
#include <memory>
#include <vector>

class Bitmap16Bit;
class CSpriteFrame;
class TPalette16;
class TPalette24;

// Sprite types: the DEF's first word, and the sprite's resource type code.
enum SpriteType : int {
  kSpriteSprite = 64,
  kSpriteDef = 65,
  kSpriteCreature = 66,
  kSpriteAdvObj = 67,
  kSpriteHero = 68,
  kSpriteTileset = 69,
  kSpritePointer = 70,
  kSpriteInterface = 71,
  kSpriteFrameType = 72,
  kSpriteCombatHero = 73,
  kSpriteAdvObjMask = 79,
  kSpritePalette = 96,
};

class CSprite : public resource {
 public:
  // The frames of one group: at most capacity of them, not owned (frames
  // are cached resources of their own).
  struct FrameList {
    int capacity = 0;
    std::vector<CSpriteFrame*> items;
    int Count() const { return static_cast<int>(items.size()); }
  };

  CSprite();
  CSprite(const char* name, int type, int width, int height);
  ~CSprite() override;

  static const char* TypeName(int type);
  static int TypeFromName(const char* name);
  static const char* GroupName(int type, int index);
  static int GroupFromName(int type, const char* name);
  static int GroupCountOfType(int type);
  // 32 or 16 bytes.
  static int FrameHeaderSize(int type);
  static void SetPixelFormat(uint32_t redMask, uint32_t greenMask, uint32_t blueMask);

  // Ignored for a group outside the type's groups.
  void AddGroup(int group, int capacity);
  // The new count, or 0 when the list is full or the group is missing.
  int AddFrame(int group, CSpriteFrame* frame);
  // These build the frame, enter it in the resource cache and append it.
  int AddFrameNamed(int group, const char* name);
  int AddFrame16(int group, const char* name, int width, int height, const uint8_t* data, int size, int kind);
  int AddFrame32(int group, const char* name, int fullWidth, int fullHeight, const uint8_t* data, int size, int kind,
                 int storedWidth, int storedHeight, int left, int top);
  // Drops every group and both palettes.
  void Clear();

  bool HasGroup(int group) const;
  int FrameCount(int group) const;
  int GetWidth() const { return width_; }
  int GetHeight() const { return height_; }
  int GetGroupCount() const { return groupCount_; }
  // Null for a group or frame the sprite does not have.
  CSpriteFrame* GetFrame(int group, int frame) const;
  int GetStoredWidth(int group, int frame) const;
  int GetStoredHeight(int group, int frame) const;
  int GetLeftMargin(int group, int frame) const;
  int GetTopMargin(int group, int frame) const;

  // Palettes.
  uint16_t GetPaletteColor(int index) const;
  const uint16_t* GetPaletteColors() const;
  const TPalette16* GetPalette16() const { return palette16_.get(); }
  const TPalette24* GetPalette24() const { return palette24_.get(); }
  void SetPalette16(const uint16_t* colors);
  void SetPalette16(const TPalette16& palette);
  void SetPalette24(const TPalette24& palette);
  void RebuildPalette16();
  void RotatePalette(int first, int last, int steps);
  void RefreshColors(bool boosted) override;

  // Drawing entry points. "Source" is (sx, sy, width, height) in the full
  // picture; the buffer is (pixels, dx, dy, buffer width, buffer height,
  // pitch in bytes) with (dx, dy) where the source corner lands. Each has a
  // picture overload.
#define SPRITE_SOURCE int sx, int sy, int width, int height
#define SPRITE_BUFFER uint16_t *pixels, int dx, int dy, int bufferWidth, int bufferHeight, int pitch
#define SPRITE_PICTURE Bitmap16Bit &picture, int dx, int dy
#define SPRITE_ENTRY(name, before, after)                    \
  void name(before, SPRITE_SOURCE, SPRITE_BUFFER after) const; \
  void name(before, SPRITE_SOURCE, SPRITE_PICTURE after) const;
#define COMMA ,
  SPRITE_ENTRY(DrawFrame, int group COMMA int frame, COMMA bool mirror COMMA bool skipSpecials)
  SPRITE_ENTRY(Draw, int frame, COMMA bool mirror)
  SPRITE_ENTRY(DrawFrameShadowed, int group COMMA int frame, COMMA bool mirror COMMA uint16_t outline)
  SPRITE_ENTRY(DrawFrameShadowedPlain, int group COMMA int frame, COMMA bool mirror)
  SPRITE_ENTRY(DrawFrameTranslucent, int group COMMA int frame, COMMA bool mirror COMMA uint16_t outline)
  SPRITE_ENTRY(DrawFrameTranslucentIf, int group COMMA int frame, COMMA bool mirror COMMA bool translucent)
  SPRITE_ENTRY(DrawOutlined, int frame, COMMA bool mirror)
  SPRITE_ENTRY(DrawOutlinedColor, int frame, COMMA uint16_t outline COMMA bool mirror)
  SPRITE_ENTRY(DrawFrameOutlined, int group COMMA int frame, COMMA bool mirror)
  SPRITE_ENTRY(DrawTranslucentOutlined, int frame, COMMA uint16_t outline COMMA bool mirror)
  SPRITE_ENTRY(DrawFrameTranslucentOutlined, int group COMMA int frame, COMMA bool mirror)
  SPRITE_ENTRY(DrawShadow, int frame, COMMA bool mirror)
  SPRITE_ENTRY(DrawFrameShadow, int group COMMA int frame, COMMA bool mirror)
  SPRITE_ENTRY(DrawFlipped, int frame, COMMA bool mirror COMMA bool flip)
  SPRITE_ENTRY(DrawShadowFlipped, int frame, COMMA bool mirror COMMA bool flip)
  SPRITE_ENTRY(DrawFlippedWithShadow, int frame, COMMA bool mirror COMMA bool flip)
  SPRITE_ENTRY(DrawHalf, int frame, COMMA uint16_t outline)
  SPRITE_ENTRY(DrawShadowHalf, int frame, )
  SPRITE_ENTRY(DrawFlippedHalf, int frame, COMMA bool mirror COMMA bool flip)
  SPRITE_ENTRY(DrawQuarter, int frame, COMMA uint16_t outline)
  SPRITE_ENTRY(DrawShadowQuarter, int frame, )
  SPRITE_ENTRY(DrawFlippedQuarter, int frame, COMMA bool mirror COMMA bool flip)
#undef SPRITE_ENTRY
#undef COMMA
#undef SPRITE_PICTURE
#undef SPRITE_BUFFER
#undef SPRITE_SOURCE

  // Frame f of group 0 over its full width and height, skipping specials.
  void DrawWhole(int frame, uint16_t* pixels, int dx, int dy, int bufferWidth, int bufferHeight, int pitch,
                 bool mirror) const;
  void DrawWhole(int frame, Bitmap16Bit& picture, int dx, int dy, bool mirror) const;

  // Never used: they only say so on standard error.
  void DrawTile() const;
  void DrawRiver() const;
  void DrawRoad() const;

 private:
  const TPalette16& Colors() const;

  std::vector<std::unique_ptr<FrameList>> groups_;
  std::unique_ptr<TPalette16> palette16_;
  std::unique_ptr<TPalette24> palette24_;
  int groupCount_ = 0;
  int width_ = 0;
  int height_ = 0;
};

namespace ResourceManager {
// The sprite of a DEF entry of the sprite archive, its frames shared with
// every sprite that names them; "default.def" stands in for a missing or
// damaged entry.
CSprite* GetSprite(const char* name);
// The release of a sprite: the last one also releases its frames.
void ReleaseSprite(CSprite* sprite);
// Gives back the sprite's hold on each of its frames.
void ReleaseSpriteFrames(const CSprite& sprite);
}  // namespace ResourceManager
