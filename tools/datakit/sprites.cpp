// The DEF sprites of the sprite archive: the mouse pointers, the default
// sprite, buttons and other interface sprites with frames 0-3, terrain,
// river and road tiles, map objects, and creature, hero and combat-hero
// placeholders with every group of their types. The frames are
// placeholder art in all four compression kinds.
#include "game/resources/def_entry.h"
#include "game/resources/sprite.h"
#include "game/resources/sprite_frame.h"
#include "tools/datakit/datakit.h"
#include "tools/datakit/lod_archives.h"
#include "tools/datakit/placeholder_art.h"
#include "tools/datakit/sprites.h"
#include "zanthe/byte_io.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <set>
#include <stdexcept>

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
  int shadowCode = recipe.kind == 1 ? kCodeShadow : recipe.kind == 3 ? kCodeOutline : 0;
  for (size_t group = 0; group < recipe.framesPerGroup.size(); ++group) {
    int frames = recipe.framesPerGroup[group];
    if (!frames) continue;
    DefGroup block;
    block.index = static_cast<int>(group);
    for (int f = 0; f < frames; ++f) {
      std::string text = label.empty() ? std::to_string(f) : label;
      Art art = labelled(text, recipe.width, recipe.height, std::fmod(hue + 0.05f * f, 1.0f));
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

// Map objects named by the game's rules and random objects.
const char* const kMapObjects[] = {
    "AVCcast0.def", "AVCcasx0.def", "AVCcasz0.def", "AVCdung0.def", "AVCdunx0.def", "AVCdunz0.def", "AVCforz0.def",
    "AVCftrt0.def", "AVCftrx0.def", "AVCinft0.def", "AVCinfx0.def", "AVCinfz0.def", "AVCnecr0.def", "AVCnecx0.def",
    "AVCnecz0.def", "AVCramp0.def", "AVCramx0.def", "AVCramz0.def", "AVCstro0.def", "AVCstrx0.def", "AVCstrz0.def",
    "AVCtowr0.def", "AVCtowx0.def", "AVCtowz0.def", "avlhlds0.def", "avlhlsn0.def", "avlhold0.def", "avlholg0.def",
    "avlholl0.def", "avlholr0.def", "avlhols0.def", "avlholx0.def", "avtcrys0.def", "avtgems0.def", "avtgold0.def",
    "avtmerc0.def", "avtore0.def", "avtsulf0.def", "avtwood0.def", "AvWAngl.def", "AvWArch.def", "AvWBasl.def",
    "AVWbehl0.def", "AVWbehx0.def", "AVWbhmt0.def", "AVWbhmx0.def", "AVWbkni0.def", "AVWbknx0.def", "AVWbone0.def",
    "AVWbonx0.def", "AVWcent0.def", "AVWcenx0.def", "AVWcvlr0.def", "AVWcvlx0.def", "AVWcycl0.def", "AVWcycx0.def",
    "AVWddrx0.def", "AVWdemn0.def", "AVWdemx0.def", "AVWdevl0.def", "AVWdevx0.def", "AvWDFir.def", "AvWDFly.def",
    "AVWdrag0.def", "AVWdrax0.def", "AVWdwrf0.def", "AVWdwrx0.def", "AVWefre0.def", "AVWefrx0.def", "AVWelfw0.def",
    "AVWelfx0.def", "AVWelma0.def", "AVWelme0.def", "AVWelmf0.def", "AVWelmw0.def", "AVWgarg0.def", "AVWgarx0.def",
    "AvWGBas.def", "AVWgeni0.def", "AVWgenx0.def", "AVWglmd0.def", "AVWglmg0.def", "AVWgnll0.def", "AVWgnlx0.def",
    "AVWgobl0.def", "AVWgobx0.def", "AVWgog0.def", "AVWgogx0.def", "AVWgolm0.def", "AVWgolx0.def", "AvWGorg.def",
    "AVWgorx0.def", "AVWgrem0.def", "AVWgrex0.def", "AvWGrif.def", "AVWgrix0.def", "AVWharp0.def", "AVWharx0.def",
    "AvWHCrs.def", "AVWhoun0.def", "AVWhoux0.def", "AvWHydr.def", "AVWhydx0.def", "AVWimp0.def", "AVWimpx0.def",
    "AvWInfr.def", "AvWLCrs.def", "AVWlich0.def", "AVWlicx0.def", "AvWLizr.def", "AVWlizx0.def", "AVWmage0.def",
    "AVWmagx0.def", "AVWmant0.def", "AVWmanx0.def", "AvWMeds.def", "AVWmedx0.def", "AvWMino.def", "AVWminx0.def",
    "AvWMonk.def", "AVWmonx0.def", "AVWnaga0.def", "AVWnagx0.def", "AVWogre0.def", "AVWogrx0.def", "AVWorc0.def",
    "AVWorcx0.def", "AVWpega0.def", "AVWpegx0.def", "AvWPike.def", "AVWpikx0.def", "AVWpitf0.def", "AVWpitx0.def",
    "AvWRDrg.def", "AVWroc0.def", "AVWrocx0.def", "AVWskel0.def", "AVWskex0.def", "AVWswrd0.def", "AVWswrx0.def",
    "AVWtitn0.def", "AVWtitx0.def", "AVWtree0.def", "AVWtrex0.def", "AVWtrog0.def", "AVWunic0.def", "AVWunix0.def",
    "AVWvamp0.def", "AVWvamx0.def", "AvWWigh.def", "AVWwigx0.def", "AVWwolf0.def", "AVWwolx0.def", "AvWWyvr.def",
    "AVWwyvx0.def", "AVWzomb0.def", "AVWzomx0.def",
};

const char* const kInterfaceSprites[] = {
    "OvButn2.def", "iCancel.def", "iGPCrDiv.def", "iOkay.def",   "muBcanc.def",  "muBhost.def",
    "muBhot.def",  "muBjoin.def", "muBtcp.def",   "muGstat.def", "mubchck.def",  "loadprog.def",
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
};

const char* const kTerrainTiles[] = {"dirttl.def", "sandtl.def", "grastl.def", "snowtl.def", "swmptl.def",
                                     "rougtl.def", "subbtl.def", "lavatl.def", "watrtl.def", "rocktl.def"};
const char* const kOverlays[] = {"clrrvr.def", "icyrvr.def", "mudrvr.def", "lavrvr.def",
                                 "dirtrd.def", "gravrd.def", "cobbrd.def"};

std::vector<int> groupsOf(int type, int framesEach) { return std::vector<int>(CSprite::GroupCountOfType(type), framesEach); }

void addSprites(Kit&) {
  // What a missing DEF is replaced with.
  addSprite("default.def", {kSpriteInterface, 32, 32, 1, {4}}, wholeShape, "?");

  // The pointer sets, in set order; sizes leave room for every hot spot.
  addSprite("crdeflt.DEF", {kSpritePointer, 32, 32, 1, {3}}, arrowShape);
  addSprite("cradvntr.DEF", {kSpritePointer, 32, 32, 1, {43}}, arrowShape);
  addSprite("crcombat.DEF", {kSpritePointer, 40, 40, 1, {20}}, arrowShape);
  addSprite("crspell.DEF", {kSpritePointer, 40, 40, 1, {20}}, blobShape);
  addSprite("artifact.def", {kSpriteInterface, 44, 44, 1, {129}}, blobShape);

  // Buttons: frames 0-3 are normal, pressed, disabled and highlighted.
  for (const char* name : kInterfaceSprites) {
    // The slider's plain arrows carry its knob as frame 4.
    const bool sliderArrows = std::string(name) == "iGPCrDiv.def" || std::string(name) == "OvButn2.def";
    addSprite(name, {kSpriteInterface, 64, 32, 1, {sliderArrows ? 5 : 4}}, wholeShape, stemOf(name));
  }
  for (const PictureSprite& picture : kPictureSprites) {
    addSprite(picture.name, {kSpriteInterface, picture.width, picture.height, 1, {picture.frames}}, wholeShape);
  }
  // Slider arrows: frames 0/1 the first arrow, 2/3 the last, 4 the knob.
  addSprite("SlideBuH.def", {kSpriteInterface, 16, 16, 1, {5}}, wholeShape);
  addSprite("SlideBuV.def", {kSpriteInterface, 16, 16, 1, {5}}, wholeShape);

  // Tiles fill their cell (kind 0); rivers and roads leave the ground
  // around them visible (kind 2).
  for (const char* name : kTerrainTiles) addSprite(name, {kSpriteTileset, 32, 32, 0, {8}}, wholeShape);
  for (const char* name : kOverlays) addSprite(name, {kSpriteTileset, 32, 32, 2, {12}}, bandShape);

  // Map objects: outlined kind-3 frames, monsters animated.
  for (const char* name : kMapObjects) {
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
}
DATAKIT_STEP(130, addSprites);

}  // namespace

void addMapObjectSprite(const std::string& name, int widthCells, int heightCells, int frames) {
  constexpr int kCell = 32;
  addSprite(name, {kSpriteAdvObj, widthCells * kCell, heightCells * kCell, 3, {frames}}, blobShape);
}

}  // namespace datakit
