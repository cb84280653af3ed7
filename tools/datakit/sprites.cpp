// The DEF sprites of the sprite archive: the mouse pointers, the default
// sprite, buttons and other interface sprites with frames 0-3, terrain,
// river and road tiles, map objects, and creature, hero and combat-hero
// placeholders with every group of their types. The frames are
// placeholder art in all four compression kinds.
#include "game/combat/combat_animation.h"
#include "game/combat/missile_sprites.h"
#include "game/combat/hero_combat_sprites.h"
#include "game/heroes/creature_table.h"
#include "game/resources/def_entry.h"
#include "game/resources/sprite.h"
#include "game/resources/sprite_frame.h"
#include "game/state/map_cell.h"
#include "game/state/object_pictures.h"
#include "tools/datakit/datakit.h"
#include "tools/datakit/lod_archives.h"
#include "tools/datakit/placeholder_art.h"
#include "tools/datakit/sprites.h"
#include "zanthe/byte_io.h"

#include <algorithm>
#include <cstdio>
#include <cctype>
#include <cmath>
#include <iterator>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace datakit {
namespace {

// Sprite palettes: 0-9 are the special codes; 10-127 a ramp of the
// sprite's hue, 128-254 ink over it and 255 a light frame (the layout of
// the placeholder pictures, squeezed above the codes).
constexpr int kFirstColour = 10;

struct Art {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;
};

std::array<uint8_t, 768> spritePalette(float hue) {
  IndexedPicture picture = placeholder8("palette", 8, 8, hue);
  std::array<uint8_t, 768> palette{};
  for (int n = kFirstColour; n < 256; ++n) {
    int old = 1 + (n - kFirstColour) * 254 / (255 - kFirstColour);
    for (int c = 0; c < 3; ++c) palette[n * 3 + c] = picture.palette[old * 3 + c];
  }
  // Never the pointer surface's colour key, pure yellow.
  for (int n = 0; n < 256; ++n) {
    if (palette[n * 3] == 255 && palette[n * 3 + 1] == 255 && palette[n * 3 + 2] == 0) palette[n * 3 + 2] = 8;
  }
  return palette;
}

// A placeholder picture of the label with its indices moved above the codes.
Art labelled(const std::string& label, int width, int height, float hue) {
  IndexedPicture picture = placeholder8(label, width, height, hue);
  Art art{width, height, std::vector<uint8_t>(picture.pixels.size())};
  for (size_t i = 0; i < picture.pixels.size(); ++i) {
    art.pixels[i] = static_cast<uint8_t>(kFirstColour + (picture.pixels[i] - 1) * (255 - kFirstColour) / 254);
  }
  return art;
}

// Keeps the art only inside the shape; outside it becomes transparent, and
// a shadow code (or outline code) where the shape casts one.
template <typename Inside>
void cutOut(Art& art, const Inside& inside, int shadowCode) {
  Art cut = art;
  for (int y = 0; y < art.height; ++y) {
    for (int x = 0; x < art.width; ++x) {
      uint8_t& p = cut.pixels[size_t(y) * art.width + x];
      if (inside(x, y)) continue;
      bool shadowed = shadowCode && x >= 2 && y >= 2 && inside(x - 2, y - 2);
      p = shadowed ? static_cast<uint8_t>(shadowCode) : 0;
    }
  }
  art = std::move(cut);
}

// The pixels just outside the shape carry the outline code, which the
// battlefield draws in a highlighted stack's colour.
template <typename Inside>
void outlineAround(Art& art, const Inside& inside) {
  for (int y = 0; y < art.height; ++y) {
    for (int x = 0; x < art.width; ++x) {
      if (inside(x, y)) continue;
      if (inside(x - 1, y) || inside(x + 1, y) || inside(x, y - 1) || inside(x, y + 1)) {
        art.pixels[size_t(y) * art.width + x] = kCodeOutline;
      }
    }
  }
}

DefFrame makeFrame(const std::string& name, const Art& art, int kind) {
  CSpriteFrame frame(name.c_str(), art.width, art.height, art.pixels.data(), 0, 0);
  // Kind-3 frames keep their full width, a multiple of 32.
  if (kind == 1 || kind == 2) frame.Trim();
  if (kind) frame.Compress(kind);
  return DefFrame::Of(frame);
}

std::string stemOf(const std::string& name) { return name.substr(0, std::min<size_t>(name.find('.'), 8)); }

// Frame names are unique across the whole archive: a frame is shared only
// where two sprites mean the same picture.
std::string frameName(const std::string& defName, int group, int frame) {
  static std::set<std::string> used;
  // Eight characters of the stem, the group in base 36 and the frame: 12.
  char suffix[8];
  std::snprintf(suffix, sizeof suffix, "%c%03d", "0123456789abcdefghijklmnopqrstuvwxyz"[group % 36], frame % 1000);
  std::string name = stemOf(defName) + suffix;
  std::string key = name;
  for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (!used.insert(key).second) throw std::runtime_error("two sprites would share the frame name " + name);
  return name;
}

float hueOf(const std::string& name) {
  uint32_t h = 2166136261u;
  for (char c : name) h = (h ^ static_cast<uint8_t>(std::tolower(static_cast<unsigned char>(c)))) * 16777619u;
  return static_cast<float>(h % 1000) / 1000.0f;
}

struct SpriteRecipe {
  int type;
  int width;
  int height;
  int kind;
  std::vector<int> framesPerGroup;  // by group index; 0 leaves the group out
  // Palette entries given a colour of their own (0xRRGGBB), such as the
  // terrain tiles' radar colours.
  std::vector<std::pair<int, uint32_t>> paletteEntries = {};
  // The hue a frame is drawn in, from the sprite's own; null: a little
  // further round the colour wheel with every frame.
  float (*frameHue)(float hue, int frame) = nullptr;
};

using Shape = bool (*)(int x, int y, int w, int h, int frame);

bool wholeShape(int, int, int, int, int) { return true; }

// An arrow pointing up and left, turned a little with each frame.
bool arrowShape(int x, int y, int w, int h, int frame) {
  int size = std::min(w, h) * 3 / 4;
  int shift = frame % 4;
  x -= shift;
  return x >= 0 && y >= 0 && x <= y && y < size && x + y / 3 < size * 2 / 3;
}

// A blob that breathes with the frame number.
bool blobShape(int x, int y, int w, int h, int frame) {
  float cx = w / 2.0f, cy = h / 2.0f;
  float r = std::min(w, h) * (0.30f + 0.03f * (frame % 4));
  float dx = x - cx, dy = (y - cy) * 1.2f;
  return dx * dx + dy * dy <= r * r;
}

// The route arrows: frame 0 (and 25) marks the destination with a ring;
// the others point the way out of the cell, the direction frame % 8 of the
// arrow table (0 north, clockwise). Frames 25-49 are the steps beyond
// today's movement points.
constexpr int kRouteArrowSet = 25;
bool routeArrowShape(int x, int y, int w, int h, int frame) {
  const float px = x - w / 2.0f + 0.5f, py = y - h / 2.0f + 0.5f;
  const int inSet = frame % kRouteArrowSet;
  if (inSet == 0) {
    const float r2 = px * px + py * py;
    return r2 >= 25.0f && r2 <= 64.0f;
  }
  static constexpr int kOffsets[8][2] = {{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}};
  const int direction = (inSet - 1) % 8;
  const float dx = kOffsets[direction][0], dy = kOffsets[direction][1];
  const float length = std::sqrt(dx * dx + dy * dy);
  const float along = (px * dx + py * dy) / length;
  const float across = std::fabs(px * dy - py * dx) / length;
  if (along >= -9.0f && along <= 6.0f && across <= 1.5f) return true;
  return along >= 3.0f && along <= 11.0f && across <= (11.0f - along) * 0.8f;
}
// The second set of route arrows takes the opposite hue.
float routeArrowHue(float hue, int frame) { return std::fmod(hue + (frame >= kRouteArrowSet ? 0.5f : 0.0f), 1.0f); }

// A band across the tile, as rivers and roads run.
bool bandShape(int x, int y, int w, int h, int frame) {
  int centre = w / 2 + (frame % 5) - 2;
  (void)h;
  return std::abs(x - centre + (y - h / 2) / 4) <= w / 6;
}

// Frames 1-3 of a labelled sprite (a button) look pressed (moved down
// and right, darker), disabled (faded) and highlighted (lighter), so each
// state of a button can be told apart on the screen.
void giveStateLook(Art& art, int frame) {
  if (frame < 1 || frame > 3) return;
  Art source = art;
  for (int y = 0; y < art.height; ++y) {
    for (int x = 0; x < art.width; ++x) {
      uint8_t& p = art.pixels[size_t(y) * art.width + x];
      if (frame == 1) {
        int from = x >= 2 && y >= 2 ? source.pixels[size_t(y - 2) * art.width + x - 2] : kFirstColour;
        p = static_cast<uint8_t>(std::max(kFirstColour, from - 40));
      } else if (frame == 2) {
        p = static_cast<uint8_t>(kFirstColour + 40 + (p - kFirstColour) / 4);
      } else {
        p = static_cast<uint8_t>(std::min(254, p + 50));
      }
    }
  }
}

std::vector<uint8_t> buildDef(const std::string& name, const SpriteRecipe& recipe, Shape shape,
                              const std::string& label) {
  DefEntry def;
  def.type = recipe.type;
  def.width = recipe.width;
  def.height = recipe.height;
  float hue = hueOf(name);
  def.palette = spritePalette(hue);
  for (const auto& [entry, rgb] : recipe.paletteEntries) {
    def.palette[entry * 3] = static_cast<uint8_t>(rgb >> 16);
    def.palette[entry * 3 + 1] = static_cast<uint8_t>(rgb >> 8);
    def.palette[entry * 3 + 2] = static_cast<uint8_t>(rgb);
  }
  int shadowCode = recipe.kind == 1 ? kCodeShadow : recipe.kind == 3 ? kCodeOutline : 0;
  for (size_t group = 0; group < recipe.framesPerGroup.size(); ++group) {
    int frames = recipe.framesPerGroup[group];
    if (!frames) continue;
    DefGroup block;
    block.index = static_cast<int>(group);
    for (int f = 0; f < frames; ++f) {
      std::string text = label.empty() ? std::to_string(f) : label;
      const float frameHue = recipe.frameHue ? recipe.frameHue(hue, f) : std::fmod(hue + 0.05f * f, 1.0f);
      Art art = labelled(text, recipe.width, recipe.height, frameHue);
      if (!label.empty()) giveStateLook(art, f);
      cutOut(art, [&](int x, int y) { return shape(x, y, recipe.width, recipe.height, f); }, shadowCode);
      block.frames.push_back(makeFrame(frameName(name, int(group), f), art, recipe.kind));
    }
    def.groups.push_back(std::move(block));
  }
  ByteWriter out;
  def.write(out);
  return out.take();
}

void addSprite(const std::string& name, const SpriteRecipe& recipe, Shape shape, const std::string& label = "") {
  addEntry(spriteArchive(), name, buildDef(name, recipe, shape, label));
}

// A creature's combat sprite: the figure stands with its foot on the hex
// centre, 196 pixels from the picture's left and 267 from its top. The
// groups have frame counts of their own (numbered in each frame's lean),
// so that walks, strikes, winces and deaths of different lengths meet.
constexpr int kCombatFigureWidth = 300;
constexpr int kCombatFigureHeight = 300;
constexpr int kCombatFootX = 218;
constexpr int kCombatFootY = 267;
// Frames per group: walk, fidget, standing, wince, defend, death, special
// death, four turns, three strikes, three shots, three special strikes,
// the steps before and after a walk.
constexpr int kCreatureGroupFrames[] = {8, 4, 1, 4, 3, 5, 0, 2, 2, 2, 2, 5, 5, 5, 0, 0, 0, 0, 0, 0, 1, 1};
constexpr int kShootingGroupFrames = 4;
constexpr int kHighlightRampActive = 96;
constexpr int kHighlightRampHover = 112;

std::vector<uint8_t> buildCreatureCombatDef(const std::string& name, bool shoots) {
  DefEntry def;
  def.type = kSpriteCreature;
  def.width = kCombatFigureWidth;
  def.height = kCombatFigureHeight;
  const float hue = hueOf(name);
  def.palette = spritePalette(hue);
  // The two ranges the battlefield turns and draws highlights in: a warm
  // and a cold ramp, so that an outlined stack stands out.
  for (int k = 0; k < 8; ++k) {
    const uint8_t warm[3] = {255, static_cast<uint8_t>(176 + 10 * k), static_cast<uint8_t>(16 + 8 * k)};
    const uint8_t cold[3] = {static_cast<uint8_t>(200 + 6 * k), 255, 255};
    for (int c = 0; c < 3; ++c) {
      def.palette[(kHighlightRampActive + k) * 3 + c] = warm[c];
      def.palette[(kHighlightRampHover + k) * 3 + c] = cold[c];
    }
  }
  // One picture per creature, cut to a figure that leans with the frame.
  Art base = labelled(stemOf(name), kCombatFigureWidth, kCombatFigureHeight, hue);
  // The figure itself keeps out of the highlight ramps.
  for (uint8_t& p : base.pixels) {
    if (p >= kHighlightRampActive && p < kHighlightRampActive + 8) p = kHighlightRampActive - 1;
    if (p >= kHighlightRampHover && p < kHighlightRampHover + 8) p = kHighlightRampHover - 1;
  }
  for (int group = 0; group < static_cast<int>(std::size(kCreatureGroupFrames)); ++group) {
    int frames = kCreatureGroupFrames[group];
    if (group >= 14 && group <= 16 && shoots) frames = kShootingGroupFrames;
    if (!frames) continue;
    DefGroup block;
    block.index = group;
    for (int f = 0; f < frames; ++f) {
      Art art = base;
      const int lean = (f % 4) * 3 - 4;
      const int height = group == 5 ? 60 - 10 * f : 60;
      auto inside = [&](int x, int y) {
        const float dx = static_cast<float>(x - kCombatFootX - lean) / 22.0f;
        const float dy = static_cast<float>(y - (kCombatFootY - height / 2)) / (height / 2.0f);
        return dx * dx + dy * dy <= 1.0f;
      };
      cutOut(art, inside, kCodeShadow);
      outlineAround(art, inside);
      block.frames.push_back(makeFrame(frameName(name, group, f), art, 1));
    }
    def.groups.push_back(std::move(block));
  }
  ByteWriter out;
  def.write(out);
  return out.take();
}

// Map objects whose pictures the game's rules choose: towns, holes,
// resources and monsters (artifacts come in their own size, with mask
// entries, from the scenario maps' step).
std::vector<std::string> ruleObjectSprites() {
  std::vector<std::string> names;
  for (townPicture state : {townPicture::Plain, townPicture::Fortified, townPicture::Capitol}) {
    for (int type = 0; type < kTownPictureTypes; ++type) names.push_back(TownPictureName(type, state));
  }
  for (int terrain = 0; terrain < kHoleTerrains; ++terrain) {
    if (*HoleSpriteName(terrain)) names.push_back(HoleSpriteName(terrain));
  }
  for (int resource = 0; resource < kResourcePictures; ++resource) names.push_back(ResourceMapSpriteName(resource));
  for (int creature = 0; creature < kCreaturesWithMapSprites; ++creature) {
    names.push_back(CreatureMapSpriteName(creature));
  }
  return names;
}

const char* const kInterfaceSprites[] = {
    "OvButn2.def", "iCancel.def", "iGPCrDiv.def", "iOkay.def",   "muBcanc.def",  "muBhost.def",
    "muBhot.def",  "muBjoin.def", "muBtcp.def",   "muGstat.def", "mubchck.def",
    "iOk6432.def", "iDv6432.def",
};
// The adventure options' buttons, 49 x 51.
const char* const kAdventureOptionButtons[] = {"AdvView.def", "AdvPuz.def", "AdvDig.def", "AdvInfo.def",
                                               "AdvTurn.def"};

// The menus' buttons with their sizes: the main and game-type menus, the
// selection window's start, back, panel, difficulty, size and sort
// buttons.
struct MenuButtonSprite {
  const char* name;
  int width;
  int height;
};
const MenuButtonSprite kMenuButtonSprites[] = {
    {"mmenung.def", 250, 140}, {"mmenulg.def", 250, 140}, {"mmenuhs.def", 250, 140}, {"mmenucr.def", 250, 140},
    {"mmenuqt.def", 250, 140}, {"gtsingl.def", 250, 140}, {"gtcampn.def", 250, 140}, {"gttutor.def", 250, 140},
    {"gtmulti.def", 250, 140}, {"gtback.def", 250, 140},  {"scnrbeg.def", 166, 40},  {"scnrlod.def", 166, 40},
    {"scnrsav.def", 166, 40},  {"scnrback.def", 166, 40}, {"gspbutt.def", 200, 20},  {"gspbut2.def", 128, 20},
    {"gspbut3.def", 30, 46},   {"gspbut4.def", 30, 46},   {"gspbut5.def", 30, 46},   {"gspbut6.def", 30, 46},
    {"gspbut7.def", 30, 46},   {"scsmbut.def", 44, 33},   {"scmdbut.def", 44, 33},   {"sclgbut.def", 44, 33},
    {"scxlbut.def", 44, 33},   {"scalbut.def", 44, 33},   {"scbutt1.def", 31, 28},   {"scbutt2.def", 32, 28},
    {"scbutt3.def", 184, 33},  {"scbutt4.def", 32, 28},   {"scbutt5.def", 32, 28},
    // The system options: the six commands and the option buttons.
    {"soload.def", 100, 48},   {"sosave.def", 100, 48},   {"sorstrt.def", 100, 48},  {"somain.def", 100, 48},
    {"soquit.def", 100, 48},   {"soretrn.def", 100, 48},  {"sysopb1.def", 46, 32},   {"sysopb2.def", 46, 32},
    {"sysopb3.def", 46, 32},   {"sysopb4.def", 46, 32},   {"sysopb5.def", 46, 32},   {"sysopb6.def", 46, 32},
    {"sysopb7.def", 46, 32},   {"sysopb8.def", 46, 32},   {"sysopb9.def", 62, 32},   {"sysob10.def", 62, 32},
    {"sysob11.def", 62, 32},   {"sysob12.def", 94, 32},   {"sysob13.def", 94, 32},
};

// The dialog border and the requester's pictures: sizes of their own and a
// frame for every picture the requester names, each showing its number.
struct PictureSprite {
  const char* name;
  int width;
  int height;
  int frames;
};
const PictureSprite kPictureSprites[] = {
    {"dialgbox.def", 64, 64, 8},   {"resour82.def", 82, 93, 40}, {"resource.def", 32, 32, 8},
    {"crest58.def", 58, 64, 8},    {"ilck82.def", 82, 93, 5},    {"imrl82.def", 82, 93, 5},
    {"pskill.def", 82, 93, 6},     {"secsk82.def", 82, 93, 87},  {"spellScr.def", 83, 61, 70},
    {"twcrport.def", 58, 64, 152}, {"HALLCSTL.def", 150, 70, 44}, {"HALLRAMP.def", 150, 70, 44},
    {"HALLtowr.def", 150, 70, 44}, {"HALLINFR.def", 150, 70, 44}, {"HALLNECR.def", 150, 70, 44},
    {"HALLDUNG.def", 150, 70, 44}, {"HALLSTRN.def", 150, 70, 44}, {"HALLFORT.def", 150, 70, 44},
    // The load bar's steps, one frame for each.
    {"loadprog.def", 18, 16, 20},
    // The system options' volume segments (frame = level) and check box.
    {"syslb.def", 18, 36, 10},     {"sysopchk.def", 32, 24, 2},
    // Pictures the adventure map's dialogs draw from.
    {"spells.def", 48, 48, 4},     {"secskill.def", 44, 44, 4}, {"imrlb.def", 58, 64, 4},
    {"ilckb.def", 58, 64, 4},      {"ilck22.def", 22, 22, 4},   {"imrl22.def", 22, 22, 4},
    {"cprsmall.def", 32, 32, 124},   {"itpt.def", 58, 64, 34},     {"itmtl.def", 32, 32, 4},
    {"itmcl.def", 32, 32, 4},      {"iViewCr.def", 64, 32, 4},  {"iViewCr2.def", 64, 32, 4},
    // The selection window's map sizes, conditions and team flags.
    {"scnrmpsz.def", 29, 23, 5},   {"scnrvict.def", 29, 21, 12}, {"scnrloss.def", 29, 21, 4},
    {"itgflags.def", 15, 20, 8},
    // The set-up's bonus pictures (town types 0-7, gold, artifact, random)
    // and the heroes' specialties.
    {"ScnrStar.def", 48, 32, 11},  {"un44.def", 44, 44, 128},
};

// The adventure map's sprites: the attack, the border corners (a frame per
// player), the heroes, boats and their flags (a group per facing standing:
// 0 north, 1 north-east, 2 east, 3 south-east, 4 south; and 5-9 walking).
struct MapViewSprite {
  std::string name;
  int width;
  int height;
  int frames;
  int groups = 1;
};
std::vector<MapViewSprite> mapViewSprites() {
  std::vector<MapViewSprite> sprites = {
      {"avwattak.def", 64, 64, 244}, {"agemul.def", 46, 46, 8},
      {"agemur.def", 46, 46, 8},     {"agemll.def", 46, 46, 8}, {"agemlr.def", 46, 46, 8},
  };
  // Groups 0-4 stand, 5-9 walk, by facing.
  constexpr int kFacingGroups = 10;
  char name[16];
  for (int i = 0; i < 16; ++i) {
    std::snprintf(name, sizeof name, "ah%02d_.def", i);
    sprites.push_back({name, 96, 64, 8, kFacingGroups});
  }
  const char colours[] = "lgrdbpwk";
  for (int boat = 1; boat <= 3; ++boat) {
    std::snprintf(name, sizeof name, "ab%02d_.def", boat);
    sprites.push_back({name, 96, 64, 8, kFacingGroups});
    std::snprintf(name, sizeof name, "abm%02d_.def", boat);
    sprites.push_back({name, 96, 64, 8, kFacingGroups});
    for (int colour = 0; colour < 8; ++colour) {
      std::snprintf(name, sizeof name, "abf%02d%c.def", boat, colours[colour]);
      sprites.push_back({name, 96, 64, 8, kFacingGroups});
    }
  }
  for (int colour = 0; colour < 8; ++colour) {
    std::snprintf(name, sizeof name, "af%02d.def", colour);
    sprites.push_back({name, 96, 64, 8, kFacingGroups});
  }
  return sprites;
}

// The shroud: its plain tiles leave a strip of shadow at their right and
// bottom edges, its edge pieces a diagonal edge that casts one.
bool shroudShape(int x, int y, int w, int h, int) { return x < w - 4 && y < h - 4; }
bool shroudEdgeShape(int x, int y, int w, int h, int frame) { return x + y < (w + h) / 2 + (frame % 8) * 2; }

// The movement and spell-point bars: frame f fills f / 25 of the height
// from the bottom.
bool barShape(int, int y, int, int h, int frame) { return y >= h - frame * h / 25; }

// The buttons of the adventure window, frames 0-3 normal, pressed,
// disabled and highlighted.
struct AdventureButton {
  const char* name;
  int width;
  int height;
};
const AdventureButton kAdventureButtons[] = {
    {"iam000.def", 64, 32}, {"iam001.def", 64, 32}, {"iam002.def", 32, 32}, {"iam003.def", 32, 32},
    {"iam004.def", 32, 32}, {"iam005.def", 32, 32}, {"iam006.def", 32, 32}, {"iam007.def", 32, 32},
    {"iam008.def", 32, 32}, {"iam009.def", 32, 32}, {"iam010.def", 32, 32}, {"iam011.def", 32, 32},
    {"iam012.def", 64, 16}, {"iam013.def", 64, 16}, {"iam014.def", 48, 16}, {"iam015.def", 48, 16},
};

// The radar's view frame: a rectangle outline the size of what the map
// view shows (18.5 x 17 cells) at the radar's scale of each map size, and
// in the view-world window at each zoom. Frame 0 is unused.
std::vector<uint8_t> buildRadarDef() {
  struct Size {
    int width;
    int height;
  };
  const Size sizes[] = {{1, 1},    {19, 17},   {25, 23},   {37, 34},  {74, 68},   {37, 34},  {50, 46},
                        {77, 71},  {49, 45},   {67, 61},   {103, 94}, {74, 68},   {100, 92}, {144, 136}};
  DefEntry def;
  def.type = kSpriteAdvObj;
  def.width = def.height = 144;
  def.palette = spritePalette(hueOf("radar.def"));
  DefGroup group;
  for (size_t f = 0; f < std::size(sizes); ++f) {
    Art art{sizes[f].width, sizes[f].height, std::vector<uint8_t>(size_t(sizes[f].width) * sizes[f].height, 0)};
    for (int y = 0; y < art.height; ++y) {
      for (int x = 0; x < art.width; ++x) {
        const bool edge = x == 0 || y == 0 || x == art.width - 1 || y == art.height - 1;
        if (edge) art.pixels[size_t(y) * art.width + x] = 254;
      }
    }
    group.frames.push_back(makeFrame(frameName("radar.def", 0, int(f)), art, 1));
  }
  def.groups.push_back(std::move(group));
  ByteWriter out;
  def.write(out);
  return out.take();
}

const char* const kTerrainTiles[] = {"dirttl.def", "sandtl.def", "grastl.def", "snowtl.def", "swmptl.def",
                                     "rougtl.def", "subbtl.def", "lavatl.def", "watrtl.def", "rocktl.def"};
const char* const kOverlays[] = {"clrrvr.def", "icyrvr.def", "mudrvr.def", "lavrvr.def",
                                 "dirtrd.def", "gravrd.def", "cobbrd.def"};

std::vector<int> groupsOf(int type, int framesEach) { return std::vector<int>(CSprite::GroupCountOfType(type), framesEach); }

// The adventure pointers: the arrow and, beside it, the frame's number, so
// that the screen shows which pointer a cell gives.
bool numberedPointerShape(int x, int y, int w, int h, int frame) {
  return arrowShape(x, y, w, h, frame) || (x >= w / 3 && y >= h / 3);
}

void addSprites(Kit&) {
  // What a missing DEF is replaced with.
  addSprite("default.def", {kSpriteInterface, 32, 32, 1, {4}}, wholeShape, "?");

  // The pointer sets, in set order; sizes leave room for every hot spot.
  addSprite("crdeflt.DEF", {kSpritePointer, 32, 32, 1, {3}}, arrowShape);
  addSprite("cradvntr.DEF", {kSpritePointer, 32, 32, 1, {43}}, numberedPointerShape);
  addSprite("crcombat.DEF", {kSpritePointer, 40, 40, 1, {20}}, numberedPointerShape);
  addSprite("crspell.DEF", {kSpritePointer, 40, 40, 1, {20}}, blobShape);
  addSprite("artifact.def", {kSpriteInterface, 44, 44, 1, {129}}, blobShape);

  // Buttons: frames 0-3 are normal, pressed, disabled and highlighted.
  for (const char* name : kInterfaceSprites) {
    // The slider's plain arrows carry its knob as frame 4.
    const bool sliderArrows = std::string(name) == "iGPCrDiv.def" || std::string(name) == "OvButn2.def";
    addSprite(name, {kSpriteInterface, 64, 32, 1, {sliderArrows ? 5 : 4}}, wholeShape, stemOf(name));
  }
  for (const char* name : kAdventureOptionButtons) {
    addSprite(name, {kSpriteInterface, 49, 51, 1, {4}}, wholeShape, stemOf(name));
  }
  for (const MenuButtonSprite& sprite : kMenuButtonSprites) {
    addSprite(sprite.name, {kSpriteInterface, sprite.width, sprite.height, 1, {4}}, wholeShape, stemOf(sprite.name));
  }
  // The set-up panel's buttons: a colour flag and a handicap button per
  // colour letter, and the arrows of the town, hero and bonus choices.
  for (char letter : std::string("rbygopts")) {
    const std::string flag = std::string("AOFLGB") + static_cast<char>(std::toupper(letter)) + ".DEF";
    const std::string handicap = std::string("adopb2") + letter + ".def";
    addSprite(flag, {kSpriteInterface, 42, 50, 1, {4}}, wholeShape, stemOf(flag.c_str()));
    addSprite(handicap, {kSpriteInterface, 50, 24, 1, {4}}, wholeShape);
  }
  addSprite("adoplfa.def", {kSpriteInterface, 11, 24, 1, {4}}, wholeShape);
  addSprite("adoprta.def", {kSpriteInterface, 11, 24, 1, {4}}, wholeShape);
  for (const PictureSprite& picture : kPictureSprites) {
    addSprite(picture.name, {kSpriteInterface, picture.width, picture.height, 1, {picture.frames}}, wholeShape);
  }
  // Slider arrows: frames 0/1 the first arrow, 2/3 the last, 4 the knob.
  addSprite("SlideBuH.def", {kSpriteInterface, 16, 16, 1, {5}}, wholeShape);
  addSprite("SlideBuV.def", {kSpriteInterface, 16, 16, 1, {5}}, wholeShape);

  for (const MapViewSprite& sprite : mapViewSprites()) {
    const int type = sprite.groups > 1 ? kSpriteHero : kSpriteAdvObj;
    addSprite(sprite.name, {type, sprite.width, sprite.height, 3, std::vector<int>(sprite.groups, sprite.frames)},
              blobShape);
  }
  addSprite("adag.def", {kSpriteAdvObj, 32, 32, 3, {2 * kRouteArrowSet}, {}, routeArrowHue}, routeArrowShape);
  addSprite("tshrc.def", {kSpriteAdvObj, 32, 32, 1, {4}}, shroudShape);
  addSprite("tshre.def", {kSpriteAdvObj, 32, 32, 1, {34}}, shroudEdgeShape);
  addSprite("edg.def", {kSpriteTileset, 32, 32, 0, {36}}, wholeShape);
  addEntry(spriteArchive(), "radar.def", buildRadarDef());
  for (const AdventureButton& b : kAdventureButtons) {
    addSprite(b.name, {kSpriteInterface, b.width, b.height, 1, {4}}, wholeShape, stemOf(b.name));
  }
  addSprite("imobil.def", {kSpriteInterface, 8, 32, 1, {26}}, barShape);
  addSprite("imana.def", {kSpriteInterface, 8, 32, 1, {26}}, barShape);
  // The town list's icons: by type, fort and built-today, and the
  // selection frame of the slots.
  addSprite("itpa.def", {kSpriteInterface, 48, 32, 1, {34}}, wholeShape);

  // Tiles fill their cell (kind 0), water with the most frames; entry 8 of
  // each palette is the terrain's radar colour and 9 its blocked colour.
  // Rivers and roads leave the ground around them visible (kind 2).
  static constexpr uint32_t kRadarColours[][2] = {
      {0x7A5A32, 0x4A3620}, {0xD8C878, 0x8C8250}, {0x4A9A3A, 0x2C5E24}, {0xE8ECF0, 0x9AA0A8}, {0x3C6A4A, 0x24402C},
      {0x9A8460, 0x5E503A}, {0x5A4A3A, 0x362C22}, {0x6A3A32, 0x3E221E}, {0x2A5AA8, 0x1A3866}, {0x202020, 0x101010},
  };
  for (size_t t = 0; t < std::size(kTerrainTiles); ++t) {
    const int frames = t == size_t(kTerrainWater) ? 33 : 8;
    addSprite(kTerrainTiles[t],
              {kSpriteTileset, 32, 32, 0, {frames}, {{8, kRadarColours[t][0]}, {9, kRadarColours[t][1]}}},
              wholeShape);
  }
  for (const char* name : kOverlays) addSprite(name, {kSpriteTileset, 32, 32, 2, {12}}, bandShape);

  // Map objects: outlined kind-3 frames, monsters animated.
  for (const std::string& name : ruleObjectSprites()) {
    bool monster = std::tolower(static_cast<unsigned char>(name[2])) == 'w';
    addSprite(name, {kSpriteAdvObj, 64, 64, 3, {monster ? 4 : 1}}, blobShape);
  }

  // Creature, hero and combat-hero placeholders with every group.
  for (int i = 1; i <= 4; ++i) {
    std::string name = "cplace0" + std::to_string(i) + ".def";
    addSprite(name, {kSpriteCreature, 96, 96, 1, groupsOf(kSpriteCreature, 3)}, blobShape);
  }
  addSprite("hplace01.def", {kSpriteHero, 96, 64, 3, groupsOf(kSpriteHero, 2)}, blobShape);
  addSprite("chplace1.def", {kSpriteCombatHero, 96, 96, 1, groupsOf(kSpriteCombatHero, 3)}, blobShape);

  // The battlefield's hero figures (standing in group 0, idle and the two
  // poses in groups 1-3, casting in group 4) and the two sides' flags.
  for (const heroCombatSprite& figure : gHeroCombatSprites) {
    addSprite(figure.spriteName, {kSpriteCombatHero, 150, 175, 1, {1, 4, 4, 4, figure.castingFrames}}, blobShape,
              stemOf(figure.spriteName));
  }
  addSprite("CmFlagL.def", {kSpriteCombatHero, 30, 40, 1, {4}}, wholeShape, "L");
  // The creatures' combat sprites and the shooters' missiles.
  std::set<std::string> missiles;
  for (int creature = 0; creature < kCreatureCount; ++creature) {
    const creatureTraits& traits = gCreatureTraits[static_cast<size_t>(creature)];
    if (!traits.spriteName || !*traits.spriteName) continue;
    const bool shoots = MissileSpriteName(creature) != nullptr;
    addEntry(spriteArchive(), traits.spriteName, buildCreatureCombatDef(traits.spriteName, shoots));
    if (shoots) missiles.insert(MissileSpriteName(creature));
  }
  for (const std::string& name : missiles) addSprite(name, {kSpriteCreature, 24, 24, 1, {8}}, blobShape);
  // The spell effects played over stacks and hexes (two names of the table
  // are one entry of the archive).
  std::set<std::string> effects;
  for (int effect = 0; effect < kEffectCount; ++effect) {
    std::string key = EffectSpriteName(effect);
    for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (!effects.insert(key).second) continue;
    addSprite(EffectSpriteName(effect), {kSpriteSprite, 64, 64, 1, {6}}, blobShape);
  }
  // The combat screen's buttons: the panel's, the placement bar's and the
  // log's scroll arrows (frames 0/1 up, 2/3 down).
  for (const char* name : {"icm001.def", "icm002.def", "icm003.def", "icm004.def", "icm005.def", "icm006.def",
                           "icm007.def"}) {
    addSprite(name, {kSpriteInterface, 48, 36, 1, {4}}, wholeShape, stemOf(name));
  }
  for (const char* name : {"ICM011.def", "ICM012.def"}) {
    addSprite(name, {kSpriteInterface, 198, 36, 1, {4}}, wholeShape, stemOf(name));
  }
  addSprite("ComSlide.def", {kSpriteInterface, 18, 17, 1, {4}}, wholeShape);
  addSprite("CmFlagR.def", {kSpriteCombatHero, 30, 40, 1, {4}}, wholeShape, "R");
}
DATAKIT_STEP(130, addSprites);

}  // namespace

void addMapObjectSprite(const std::string& name, int widthCells, int heightCells, int frames) {
  constexpr int kCell = 32;
  addSprite(name, {kSpriteAdvObj, widthCells * kCell, heightCells * kCell, 3, {frames}}, blobShape);
}

void addInterfaceSprite(const std::string& name, int width, int height, int frames) {
  addSprite(name, {kSpriteInterface, width, height, 1, {frames}}, wholeShape);
}

void addRoundSprite(const std::string& name, int width, int height, int frames) {
  addSprite(name, {kSpriteInterface, width, height, 1, {frames}}, blobShape);
}

}  // namespace datakit
