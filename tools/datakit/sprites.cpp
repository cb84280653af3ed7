// The interface sprites of the sprite archive: the mouse pointers, the
// default sprite, the buttons of the button table, the pictures the
// requester and the screens pick by frame (resources, skills, crests,
// creature portraits, building pictures, conditions), the adventure
// window's bars and town icons, the route arrows, the radar's view frames,
// and the map's heroes, boats, flags and border corners.
#include "game/heroes/creature_table.h"
#include "game/resources/def_entry.h"
#include "game/resources/palette.h"
#include "game/resources/sprite.h"
#include "game/resources/sprite_frame.h"
#include "tools/datakit/art_primitives.h"
#include "tools/datakit/captions.h"
#include "tools/datakit/datakit.h"
#include "tools/datakit/figures.h"
#include "tools/datakit/lod_archives.h"
#include "tools/datakit/sprite_writer.h"
#include "tools/datakit/sprites.h"
#include "tools/datakit/structures.h"
#include "zanthe/byte_io.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

namespace datakit {

// Paints the interface and map sprites with cairo and stores them in the sprite archive. Nearly
// all go through addPaintedSprite, which calls a painter for each group and frame on a fresh
// canvas, then has the finished sprite encoded and added; the radar outlines, whose frames differ
// in size, are built from palette indices instead. addSprites drives the whole run, with loops
// over the button table and the picture table. Frame names are checked across the run, so a sprite
// may be added only once and two sprites need stems that differ within eight characters.
void addPaintedSprite(const std::string& name, int type, int width, int height, int kind,
                      const std::vector<int>& framesPerGroup, const FramePainter& paint, const PaletteLayout& layout) {
  DrawnEntry entry("qzsprite.lod", name);
  DrawnSprite sprite{name, type, width, height, kind, {}};
  sprite.groups.resize(framesPerGroup.size());
  for (size_t group = 0; group < framesPerGroup.size(); ++group) {
    for (int f = 0; f < framesPerGroup[group]; ++f) {
      Canvas canvas(width, height);
      paint(canvas, static_cast<int>(group), f);
      sprite.groups[group].push_back(std::move(canvas));
    }
  }
  AddDrawnSprite(sprite, layout);
}

namespace {

constexpr double kPi = std::numbers::pi;
const Rgb kGold = rgbOf(0xF0D070);

// --- Buttons ---

void paintFace(Canvas& canvas, const ButtonFace& face, int state, std::optional<Icon> icon) {
  const double w = canvas.width(), h = canvas.height();
  PlateLook look;
  // A tint of 0 means the face has none: the plate keeps its default look, and the icon ink below
  // is gold instead of white.
  if (face.tint) look.base = rgbOf(face.tint), look.material = Material::Leather;
  // Comes after the tint on purpose of order: a button of at least 200 x 100 is grey stone even
  // when its face has a tint.
  if (w >= 200 && h >= 100) look.material = Material::Stone, look.base = rgbOf(0x5A5A6A);
  // The last argument depends on the name's length and the width, not on the state, so every state
  // of a button passes the same value. A 12-character name at width 64 gives 12 * 31 + 64 = 436.
  drawPlate(canvas, 0, 0, w, h, look, state, static_cast<uint32_t>(face.sprite.size() * 31 + face.width));
  // In state 1 the icon and the words move one pixel right and down, while the plate stays in
  // place.
  const double shift = state == 1 ? 1 : 0;
  const Rgb ink = stateInk(face.tint ? rgbOf(0xFFFFFF) : kGold, state);
  // A face with screenText set gets the bare plate: neither its caption nor its icon is drawn.
  if (face.screenText) return;
  CaptionStyle style;
  style.ink = stateInk(rgbOf(0xFFF0C0), state);
  // Caption and icon appear together only on a large button. On a smaller one the caption wins,
  // and the icon is drawn only when the caption is empty.
  if (!face.caption.empty() && icon && w >= 200 && h >= 100) {
    // The large menu buttons overlap in their column: in the main menu
    // each covers the one above from its 97th row on, in the game-type
    // menu the multiplayer button, made after the campaign's, covers that
    // one's top 30 rows. Rows 30-96 always show: an emblem above the
    // words there.
    drawIcon(canvas, *icon, w / 2 + shift, 45 + shift, 28, ink);
    style.maxSize = 26;
    // The caption box covers rows 60 to 94, or 61 to 95 in state 1, which keeps it inside the rows
    // that always show.
    drawCaption(canvas, face.caption, 8 + shift, 60 + shift, w - 16, 34, style);
  } else if (!face.caption.empty()) {
    // The type may take 60% of the height but no more than 22: a button 30 high allows 18, one 40
    // high would allow 24 and gets 22.
    style.maxSize = std::min(22.0, h * 0.6);
    drawCaption(canvas, face.caption, 3 + shift, 2 + shift, w - 6, h - 4, style);
  } else if (icon) {
    drawIcon(canvas, *icon, w / 2 + shift, h / 2 + shift, std::min(w, h) * 0.78, ink);
  }
}

void paintButtonFrame(Canvas& canvas, const ButtonFace& face, int frame) {
  switch (face.layout) {
    // The remainder keeps the state within 0-3 when a face has more than four frames, so frame 4
    // repeats state 0.
    case FaceFrames::States: paintFace(canvas, face, frame % 4, face.icon); break;
    case FaceFrames::ArrowPairs: {
      // The fifth frame is the plain metal plate of the knob between the arrows. No icon is drawn
      // on it, so its name is noted by hand.
      if (frame == 4) {
        PlateLook look;
        look.material = Material::Metal;
        look.base = rgbOf(0x9A8A60);
        drawPlate(canvas, 0, 0, canvas.width(), canvas.height(), look, 0, 5);
        noteIcon(IconName(Icon::Knob));
        break;
      }
      // Frames 0 and 1 are the first arrow in states 0 and 1, frames 2 and 3 the second arrow. In
      // a vertical face frame 3 is therefore the down arrow in state 1.
      const bool second = frame >= 2;
      Icon icon = face.vertical ? (second ? Icon::ArrowDown : Icon::ArrowUp) : (second ? Icon::ArrowRight : Icon::ArrowLeft);
      // A face whose own icon is the right arrow overrides the pairing, and all four of its arrow
      // frames point right.
      if (face.icon == Icon::ArrowRight) icon = Icon::ArrowRight;
      paintFace(canvas, face, frame % 2, icon);
      break;
    }
    case FaceFrames::SplitAndLeave:
      // Frames 0-3 are the split button's states (2 the disabled one, which
      // the town shows until a stack is chosen), 4 and 5 the leave button's.
      if (frame >= 4) {
        // The remainder turns frames 4 and 5 into states 0 and 1 of the second button.
        paintFace(canvas, face, frame % 2, Icon::Check);
      } else {
        paintFace(canvas, face, frame, Icon::Split);
      }
      break;
  }
}

}  // namespace

void addButtonSprite(const std::string& name) {
  const ButtonFace* face = FindButtonFace(name);
  // A name the table lacks stops the run here, before anything is painted. Past this point the
  // table's own spelling, size and frame count are used, not the argument.
  if (!face) throw std::runtime_error("the button table has no face for " + name);
  addPaintedSprite(face->sprite, kSpriteInterface, face->width, face->height, 1, {face->frames},
                   [face](Canvas& canvas, int, int frame) { paintButtonFrame(canvas, *face, frame); });
}

namespace {

// --- Pointers ---

void pointerArrow(Canvas& canvas, double x, double y, double size, const Rgb& fill = rgbOf(0xF8F0D8)) {
  cairo_t* cr = canvas.cr();
  // The corners are multiples of the size, with the tip at (x, y). The shape reaches 0.75 sizes
  // right and 1.08 sizes down, so size 20 at (1, 1) ends near column 16 and row 23, inside a 32 x
  // 32 pointer.
  polygon(cr, {x, y, x, y + size, x + size * 0.28, y + size * 0.75, x + size * 0.48, y + size * 1.08,
               x + size * 0.6, y + size * 1.02, x + size * 0.42, y + size * 0.7, x + size * 0.75, y + size * 0.7});
  setColour(cr, fill);
  // The path must survive the fill, since the dark outline is stroked along the same path.
  cairo_fill_preserve(cr);
  strokeWith(cr, rgbOf(0x201408), 1.2);
}

// The adventure pointers by what a click would do.
Icon adventureIcon(int frame) {
  // Frames 0, 41 and 42 never get here, because addPointers draws them itself. Frames 10 to 27 are
  // the horse, 28 goes back to the wave of frame 6, and the numbers not listed fall to the right
  // arrow.
  switch (frame) {
    case 1: return Icon::Hourglass;
    case 2: return Icon::Helm;
    case 3: return Icon::Castle;
    case 5: return Icon::CrossedSwords;
    case 6: case 28: return Icon::Wave;
    case 9: return Icon::Star;
    default: return frame >= 10 && frame < 28 ? Icon::Horse : Icon::ArrowRight;
  }
}

Icon combatIcon(int frame) {
  // The position is the frame number, so an icon put in the middle would shift all the later
  // pointers. Entries 6 to 13 are the swords that addPointers turns; frame 6 itself is drawn there
  // as an arrow, so its sword serves only to keep the count.
  static constexpr Icon kIcons[] = {Icon::Cross, Icon::Horse, Icon::Wave, Icon::Helm, Icon::Info, Icon::Hourglass,
                                    Icon::Sword, Icon::Sword, Icon::Sword, Icon::Sword, Icon::Sword, Icon::Sword,
                                    Icon::Sword, Icon::Sword, Icon::Retreat, Icon::Torch, Icon::Book, Icon::Shield,
                                    Icon::Star, Icon::Question};
  return kIcons[static_cast<size_t>(frame) % std::size(kIcons)];
}

void addPointers() {
  // The default set's frame 1 is the pointer over a control (the windows
  // show it wherever a widget lies under it): the arrow in gold, never a
  // sign of waiting, which is the adventure set's frame 1.
  addPaintedSprite("crdeflt.DEF", kSpritePointer, 32, 32, 1, {3}, [](Canvas& canvas, int, int frame) {
    pointerArrow(canvas, 1, 1, 20, frame == 1 ? kGold : rgbOf(0xF8F0D8));
  });
  addPaintedSprite("cradvntr.DEF", kSpritePointer, 32, 32, 1, {43}, [](Canvas& canvas, int, int frame) {
    if (frame == 0) {
      pointerArrow(canvas, 1, 1, 20);
      return;
    }
    // The spells' target pointers: a door's jump and a boat to sink, each
    // its own so that the waiting pop-up shows what it waits for.
    if (frame == 41) {
      drawIcon(canvas, Icon::Star, 16, 16, 26, rgbOf(0xD070FF));
      return;
    }
    if (frame == 42) {
      drawIcon(canvas, Icon::Wave, 16, 20, 22, rgbOf(0x60A0F0));
      drawIcon(canvas, Icon::Cross, 16, 13, 18, rgbOf(0xF04030));
      return;
    }
    // The test for frames 10 to 27 repeats the horse range of adventureIcon; change the two
    // together, or the green ink and the horse will part.
    drawIcon(canvas, adventureIcon(frame), 16, 16, 24, frame >= 10 && frame < 28 ? rgbOf(0xC0E070) : kGold);
  });
  addPaintedSprite("crcombat.DEF", kSpritePointer, 40, 40, 1, {20}, [](Canvas& canvas, int, int frame) {
    if (frame == 6) {
      pointerArrow(canvas, 1, 1, 24);
      return;
    }
    cairo_save(canvas.cr());
    cairo_translate(canvas.cr(), 20, 20);
    // Frames 7 to 13 share one sword, turned by 45 degrees a frame: frame 7 is upright as drawn,
    // frame 9 turned 90 degrees, frame 13 turned 270. The translations around it make the turn
    // happen about the centre (20, 20) instead of the canvas corner.
    cairo_rotate(canvas.cr(), frame >= 7 && frame <= 13 ? (frame - 7) * kPi / 4 : 0);
    cairo_translate(canvas.cr(), -20, -20);
    drawIcon(canvas, combatIcon(frame), 20, 20, 30, kGold);
    cairo_restore(canvas.cr());
  });
  addPaintedSprite("crspell.DEF", kSpritePointer, 40, 40, 1, {20}, [](Canvas& canvas, int, int frame) {
    cairo_t* cr = canvas.cr();
    // The ring's radius runs 8, 10, 12, 14, 16 and starts again each five frames, while the angle
    // gains 0.3 radians a frame. With dots of radius 2.2 the widest ring reaches 18.2 from the
    // centre, inside the 40 x 40 canvas.
    const double r = 8 + (frame % 5) * 2;
    for (int i = 0; i < 8; ++i) {
      const double a = i * kPi / 4 + frame * 0.3;
      cairo_arc(cr, 20 + r * std::cos(a), 20 + r * std::sin(a), 2.2, 0, 2 * kPi);
      setColour(cr, mix(rgbOf(0x60C0FF), rgbOf(0xFFFFFF), (i % 3) / 3.0));
      cairo_fill(cr);
    }
  });
}

// --- Pictures picked by frame ---

// A framed badge with an icon.
void badge(Canvas& canvas, Icon icon, const Rgb& back, const Rgb& ink, uint32_t seed) {
  const double w = canvas.width(), h = canvas.height();
  // The last argument grows with the smaller side and stays at least 1: 82 x 93 gives about 5.1,
  // 29 x 21 about 1.3.
  drawPanelRect(canvas, 0, 0, w, h, Material::Leather, back, seed, std::max(1.0, std::min(w, h) / 16));
  drawIcon(canvas, icon, w / 2, h / 2, std::min(w, h) * 0.7, ink);
}

void creaturePortrait(Canvas& canvas, int creature) {
  const double w = canvas.width(), h = canvas.height();
  const CreatureLook look = LookOfCreature(creature);
  // The creature's own accent is blended into a common grey blue, so portraits differ in ground
  // colour and still look like one set.
  drawPanelRect(canvas, 0, 0, w, h, Material::Stone, mix(look.accent, rgbOf(0x405060), 0.6),
                static_cast<uint32_t>(creature), 1);
  cairo_t* cr = canvas.cr();
  cairo_save(cr);
  // One unit of the figure becomes this many pixels: a portrait 64 high gives 54.4, or 48 for
  // beasts and dragons, which are also set left of the middle. The origin lies at 95% of the
  // height.
  const double scale = h * (look.plan == BodyPlan::Beast || look.plan == BodyPlan::Dragon ? 0.75 : 0.85);
  cairo_translate(cr, w * (look.plan == BodyPlan::Beast || look.plan == BodyPlan::Dragon ? 0.42 : 0.5), h * 0.95);
  cairo_scale(cr, scale, scale);
  drawCreature(cr, look, Pose{});
  cairo_restore(cr);
}

// Skills, specialties and spells: an icon from a list by the value, in a
// colour of its own.
Icon listedIcon(int value) {
  // The list has 29 icons, one for each secondary skill of the 87-frame sprites at three frames a
  // skill. Larger values wrap round, so 29 is the sword again; removing an entry would give two
  // skills the same icon.
  static constexpr Icon kIcons[] = {Icon::Sword,  Icon::Shield, Icon::Book,  Icon::Star,  Icon::Eye,  Icon::Horse,
                                    Icon::Torch,  Icon::Crown,  Icon::Wave,  Icon::Coin,  Icon::Scroll, Icon::Sun,
                                    Icon::Moon,   Icon::Gear,   Icon::Anvil, Icon::Flag,  Icon::Helm, Icon::Tent,
                                    Icon::Skull,  Icon::People, Icon::Shovel, Icon::Puzzle, Icon::Trophy,
                                    Icon::Network, Icon::CrossedSwords, Icon::Hourglass, Icon::Retreat, Icon::Castle,
                                    Icon::Bars};
  return kIcons[static_cast<size_t>(value) % std::size(kIcons)];
}

Rgb listedColour(int value) {
  // Six colours against 29 icons, which share no factor: stepping both by one repeats a pair only
  // after 174 values, so the 128 frames of un44.def and un32.def all differ in icon or colour.
  static constexpr uint32_t kColours[] = {0xF0D070, 0xA0D0F0, 0xF09070, 0xB0F080, 0xE0A0F0, 0xF0F0F0};
  return rgbOf(kColours[static_cast<size_t>(value) % std::size(kColours)]);
}

void levelPips(Canvas& canvas, int level) {
  const double w = canvas.width(), h = canvas.height();
  for (int i = 0; i < level; ++i) {
    // Centres the row whatever its length: at width 82 three pips sit about 13 pixels apart at
    // -13, 0 and +13 from the middle, and two at about -6.6 and +6.6. Level 0 draws nothing.
    cairo_arc(canvas.cr(), w / 2 + (i - (level - 1) / 2.0) * w * 0.16, h * 0.86, std::max(1.5, w * 0.05), 0, 2 * kPi);
    setColour(canvas.cr(), kGold);
    cairo_fill(canvas.cr());
  }
}

void resourcePicture(Canvas& canvas, int resource) {
  const double w = canvas.width(), h = canvas.height();
  drawPanelRect(canvas, 0, 0, w, h, Material::Parchment, rgbOf(0xB09060), static_cast<uint32_t>(resource), 1);
  // Values 0 to 6 have a heap of their own; the rest take an icon and colour from the lists. Frame
  // 7 is the crown.
  if (resource < 7) {
    drawResourceHeap(canvas, resource, w / 2, h * 0.85, std::min(w, h) * 0.8);
  } else {
    drawIcon(canvas, listedIcon(resource), w / 2, h / 2, std::min(w, h) * 0.6, listedColour(resource));
  }
}

// The least size of a luck or morale picture that says its standing in
// words under the badge ("Normal morale" at the caption's least size).
constexpr double kLuckMoraleCaptionWidth = 50, kLuckMoraleCaptionHeight = 36;

void luckOrMorale(Canvas& canvas, int frame, int frames, bool luck) {
  // Runs from 0 for the first frame to 1 for the last and drives both colour blends. Of seven
  // frames the middle one, 3, gives 0.5; of five, frame 3 gives 0.75. A lone frame counts as 1,
  // which avoids dividing by zero.
  const double good = frames > 1 ? static_cast<double>(frame) / (frames - 1) : 1.0;
  const double w = canvas.width(), h = canvas.height();
  drawPanelRect(canvas, 0, 0, w, h, Material::Leather, mix(rgbOf(0x802020), rgbOf(0x206020), good),
                static_cast<uint32_t>(frame + (luck ? 10 : 20)), std::max(1.0, std::min(w, h) / 16));
  // The small pictures (a row of the kingdom overview, a hero's strip)
  // have no room for words: the badge alone fills them, its colour saying
  // how it stands.
  const bool captioned = w >= kLuckMoraleCaptionWidth && h >= kLuckMoraleCaptionHeight;
  // With a caption the badge moves up and shrinks to leave the bottom rows free; at a height of 42
  // its centre is near row 18 and the words take rows 20 to 40.
  drawIcon(canvas, luck ? Icon::Star : Icon::Flag, w / 2, captioned ? h * 0.42 : h / 2,
           std::min(w, h) * (captioned ? 0.58 : 0.8), mix(rgbOf(0xE07060), rgbOf(0xF0E070), good));
  if (!captioned) return;
  // The requester shows frames 4, 3 and 2 for good, neutral and bad; the
  // picture says which, under the badge.
  const char* standing = frame >= 4 ? "Good" : frame == 3 ? (luck ? "Neutral" : "Normal") : "Bad";
  drawCaption(canvas, std::string(standing) + (luck ? " luck" : " morale"), 2, canvas.height() - 22,
              canvas.width() - 4, 20, CaptionStyle{12});
}

void townPicture(Canvas& canvas, int townType, int fortification) {
  const double w = canvas.width(), h = canvas.height();
  drawPanelRect(canvas, 0, 0, w, h, Material::Night, rgbOf(0x4060A0), static_cast<uint32_t>(townType), 1);
  cairo_rectangle(canvas.cr(), 0, h * 0.75, w, h * 0.25);
  setColour(canvas.cr(), rgbOf(0x3A6A2A));
  cairo_fill(canvas.cr());
  // The castle's box ends at 90% of the height, below the ground's upper edge at 75%, so the
  // castle stands on the grass and not above it. In a picture 64 high that is row 57.6 against row
  // 48.
  drawCastle(canvas, townType, fortification, w * 0.05, h * 0.05, w * 0.9, h * 0.85);
}

// The pictures named by frame, each with a painter of its own.
struct PictureSprite {
  const char* name;
  int width;
  int height;
  int frames;
  // A plain function pointer, so the table takes only functions and lambdas that capture nothing.
  // The last parameter is the sprite's frame count, for painters that grade their picture by its
  // place in the set.
  void (*paint)(Canvas& canvas, int frame, int frames);
};

// The dialog border's pieces: corners 0-3 (top left, top right, bottom
// left, bottom right), then the left, right, top and bottom edges; each a
// carved band along its outer sides, the inside left to the background.
void borderPiece(Canvas& canvas, int frame, int) {
  // One size serves both directions, so the piece must be square, as its 64 x 64 row in the table
  // is.
  const double size = canvas.width(), band = 12;
  // A corner belongs to two sides and an edge to one: frame 0 is left and top, frame 5 right
  // alone. Everything below is drawn for each side that holds.
  const bool left = frame == 0 || frame == 2 || frame == 4, right = frame == 1 || frame == 3 || frame == 5;
  const bool top = frame == 0 || frame == 1 || frame == 6, bottom = frame == 2 || frame == 3 || frame == 7;
  auto strip = [&](double x, double y, double w, double h) {
    drawPanelRect(canvas, x, y, w, h, Material::Wood, rgbOf(0x6A4A2A), static_cast<uint32_t>(frame * 7 + x + y), 3);
  };
  if (top) strip(0, 0, size, band);
  if (bottom) strip(0, size - band, size, band);
  if (left) strip(0, 0, band, size);
  if (right) strip(size - band, 0, band, size);
  cairo_t* cr = canvas.cr();
  cairo_set_line_width(cr, 1.5);
  setColour(cr, rgbOf(0xD8B060));
  // The gold line is 1.5 wide and centred 0.75 inside the band's inner edge, so it covers 10.5 to
  // 12 and does not spill into the open middle.
  if (top) cairo_move_to(cr, 0, band - 0.75), cairo_line_to(cr, size, band - 0.75);
  if (bottom) cairo_move_to(cr, 0, size - band + 0.75), cairo_line_to(cr, size, size - band + 0.75);
  if (left) cairo_move_to(cr, band - 0.75, 0), cairo_line_to(cr, band - 0.75, size);
  if (right) cairo_move_to(cr, size - band + 0.75, 0), cairo_line_to(cr, size - band + 0.75, size);
  cairo_stroke(cr);
  // A stripe along the band in the local player's colours.
  cairo_t* owner = canvas.owner();
  cairo_set_line_width(owner, 3);
  // The stripe goes on the owner canvas, apart from the wood; addSprites gives this sprite alone a
  // layout with ownerAsPlayerColours set.
  cairo_set_source_rgba(owner, 0, 0, 0, 0.8);
  const double middle = band / 2;
  // At a corner the stripe starts from the band's middle, where the other side's stripe begins, so
  // the two turn the corner there. On an edge piece it runs the full length and meets its
  // neighbours.
  if (top) cairo_move_to(owner, left ? middle : 0, middle), cairo_line_to(owner, right ? size - middle : size, middle);
  if (bottom) cairo_move_to(owner, left ? middle : 0, size - middle), cairo_line_to(owner, right ? size - middle : size, size - middle);
  if (left) cairo_move_to(owner, middle, top ? middle : 0), cairo_line_to(owner, middle, bottom ? size - middle : size);
  if (right) cairo_move_to(owner, size - middle, top ? middle : 0), cairo_line_to(owner, size - middle, bottom ? size - middle : size);
  cairo_stroke(owner);
  if (frame < 4) {
    // A stud where the corner's two bands meet.
    cairo_arc(cr, left ? band / 2 : size - band / 2, top ? band / 2 : size - band / 2, band * 0.35, 0, 2 * kPi);
    setColour(cr, rgbOf(0xE8C870));
    cairo_fill(cr);
  }
}

// A building of a town type as the requester and the hall show it.
void buildingPicture(Canvas& canvas, int townType, int building) {
  const double w = canvas.width(), h = canvas.height();
  cairo_rectangle(canvas.cr(), 0, 0, w, h);
  fillVertical(canvas.cr(), rgbOf(0x7AA0D0), rgbOf(0xD8E8F0), 0, h * 0.7);
  cairo_rectangle(canvas.cr(), 0, h * 0.75, w, h * 0.25);
  setColour(canvas.cr(), rgbOf(0x4A7A34));
  cairo_fill(canvas.cr());
  // The building gets the middle 60% of the width and ends below the horizon: at a height of 70
  // the ground starts at row 52.5 and the building's box ends at row 66.4.
  drawTownBuilding(canvas, townType, building, 0, w * 0.2, 2, w * 0.6, h * 0.92);
  // Half-pixel coordinates put the one-pixel outline exactly on the border pixels; on whole
  // numbers cairo would smear it over two.
  cairo_rectangle(canvas.cr(), 0.5, 0.5, w - 1, h - 1);
  strokeWith(canvas.cr(), rgbOf(0x201408), 1);
}

// addSprites turns each row into a sprite of one group coded in kind 1. A new row needs a stem
// whose first eight characters, in any case, no other sprite uses, or UniqueFrameName throws. The
// frame count must cover the highest frame the program asks for by number.
const PictureSprite kPictureSprites[] = {
    {"dialgbox.def", 64, 64, 8, borderPiece},
    {"resour82.def", 82, 93, 40, [](Canvas& c, int f, int) { resourcePicture(c, f); }},
    {"resource.def", 32, 32, 8, [](Canvas& c, int f, int) { resourcePicture(c, f); }},
    // Small resource icons of the hill fort's cost rows and the quick
    // views: resources 0-6.
    {"smalres.def", 22, 18, 7, [](Canvas& c, int f, int) { resourcePicture(c, f); }},
    // Frame 8: no owner.
    {"crest58.def", 58, 64, 9,
     [](Canvas& c, int f, int) {
       drawPanelRect(c, 0, 0, c.width(), c.height(), Material::Stone, rgbOf(0x505060), static_cast<uint32_t>(f), 1);
       drawIcon(c, Icon::Shield, c.width() / 2.0, c.height() / 2.0, c.height() * 0.8,
                f < 8 ? rgbOf(PlayerColourHex(f)) : rgbOf(0x707070));
     }},
    {"ilck82.def", 82, 93, 5, [](Canvas& c, int f, int n) { luckOrMorale(c, f, n, true); }},
    {"imrl82.def", 82, 93, 5, [](Canvas& c, int f, int n) { luckOrMorale(c, f, n, false); }},
    {"pskill.def", 82, 93, 6,
     [](Canvas& c, int f, int) {
       static constexpr Icon kPrimary[] = {Icon::Sword, Icon::Shield, Icon::Torch, Icon::Book, Icon::Star, Icon::Wave};
       badge(c, kPrimary[f % 6], rgbOf(0x3A4A6A), kGold, static_cast<uint32_t>(f));
     }},
    {"secsk82.def", 82, 93, 87,
     [](Canvas& c, int f, int) {
       // Three frames in a row belong to one skill, with one to three pips. Frame 7 is skill 2 at
       // its second level: 7 / 3 = 2 and 7 % 3 + 1 = 2.
       badge(c, listedIcon(f / 3), rgbOf(0x4A3A5A), listedColour(f / 3), static_cast<uint32_t>(f));
       levelPips(c, f % 3 + 1);
     }},
    {"spellScr.def", 83, 61, 70,
     [](Canvas& c, int f, int) { badge(c, listedIcon(f + 3), rgbOf(0x2A3A6A), listedColour(f), static_cast<uint32_t>(f)); }},
    {"twcrport.def", 58, 64, 152,
     [](Canvas& c, int f, int) {
       // The first two frames are no creatures: an empty stone slot, then a yellow outline whose
       // middle stays unpainted. Creatures follow from frame 2, so creature 10 is frame 12 and the
       // last of the 152 frames is creature 149.
       if (f == 0) {
         drawPanelRect(c, 0, 0, c.width(), c.height(), Material::Stone, rgbOf(0x404040), 3, 1);
       } else if (f == 1) {
         cairo_rectangle(c.cr(), 1, 1, c.width() - 2, c.height() - 2);
         strokeWith(c.cr(), rgbOf(0xF0D040), 2);
       } else {
         creaturePortrait(c, f - 2);
       }
     }},
    {"cprsmall.def", 32, 32, 124,
     [](Canvas& c, int f, int) {
       // The creatures begin at frame 2 here as well, which keeps one numbering for the large and
       // the small portraits; both frames before them are plain stone.
       if (f < 2) {
         drawPanelRect(c, 0, 0, c.width(), c.height(), Material::Stone, rgbOf(0x404040), 3, 1);
       } else {
         creaturePortrait(c, f - 2);
       }
     }},
    {"loadprog.def", 18, 16, 20,
     [](Canvas& c, int f, int n) {
       roundedRect(c.cr(), 1, 1, 16, 14, 3);
       // The count is a double in the division, so the blend rises in even steps from 0 at frame 0
       // to 1 at frame 19; whole-number division would leave it at 0 until the last.
       fillVertical(c.cr(), mix(rgbOf(0x406020), rgbOf(0xA0F060), f / (n - 1.0)), rgbOf(0x203010), 1, 15);
     }},
    {"syslb.def", 18, 36, 10,
     [](Canvas& c, int f, int) {
       // The bar grows upwards from row 35: frame 0 is 1 pixel high, and frame 9, with its top at
       // 4.3, is 30.7.
       const double top = 34 - f * 3.3;
       cairo_rectangle(c.cr(), 3, top, 12, 35 - top);
       fillVertical(c.cr(), rgbOf(0xF0D060), rgbOf(0x806020), top, 35);
     }},
    {"sysopchk.def", 32, 24, 2,
     [](Canvas& c, int f, int) {
       cairo_rectangle(c.cr(), 6, 2, 20, 20);
       setColour(c.cr(), rgbOf(0x302418));
       cairo_fill_preserve(c.cr());
       strokeWith(c.cr(), rgbOf(0xC8A050), 2);
       // Frame 0 is the empty box, frame 1 the same box ticked.
       if (f) drawIcon(c, Icon::Check, 16, 12, 18, rgbOf(0x80E060));
     }},
    {"spells.def", 48, 48, 70,
     [](Canvas& c, int f, int) { badge(c, Icon::Book, rgbOf(0x2A3A6A), listedColour(f), static_cast<uint32_t>(f)); }},
    {"secskill.def", 44, 44, 87,
     [](Canvas& c, int f, int) {
       badge(c, listedIcon(f / 3), rgbOf(0x4A3A5A), listedColour(f / 3), static_cast<uint32_t>(f));
       levelPips(c, f % 3 + 1);
     }},
    {"pskil42.def", 42, 42, 6,
     [](Canvas& c, int f, int) {
       static constexpr Icon kPrimary[] = {Icon::Sword, Icon::Shield, Icon::Torch, Icon::Book, Icon::Star, Icon::Wave};
       badge(c, kPrimary[f % 6], rgbOf(0x3A4A6A), kGold, static_cast<uint32_t>(f));
     }},
    {"imrl42.def", 42, 38, 7, [](Canvas& c, int f, int n) { luckOrMorale(c, f, n, false); }},
    {"ilck42.def", 42, 38, 7, [](Canvas& c, int f, int n) { luckOrMorale(c, f, n, true); }},
    // Frame = value + 3 for values -3..+3.
    {"imrlb.def", 58, 42, 7, [](Canvas& c, int f, int n) { luckOrMorale(c, f, n, false); }},
    {"ilckb.def", 58, 42, 7, [](Canvas& c, int f, int n) { luckOrMorale(c, f, n, true); }},
    {"ilck22.def", 22, 12, 7, [](Canvas& c, int f, int n) { luckOrMorale(c, f, n, true); }},
    {"imrl22.def", 22, 12, 7, [](Canvas& c, int f, int n) { luckOrMorale(c, f, n, false); }},
    {"itpt.def", 58, 64, 34, [](Canvas& c, int f, int) { townPicture(c, (f / 2) % 8, f % 2 + (f >= 32 ? 0 : 0)); }},
    {"itmtl.def", 32, 32, 4,
     [](Canvas& c, int f, int) {
       drawPanelRect(c, 0, 0, 32, 32, Material::Parchment, rgbOf(0xB09060), static_cast<uint32_t>(f), 1);
       // Frames 0 to 3 are buildings 10 to 13 of town type 0, whatever town the picture is shown
       // for.
       drawTownBuilding(c, 0, 10 + f, 0, 2, 2, 28, 28);
     }},
    {"itmcl.def", 32, 32, 4,
     [](Canvas& c, int f, int) {
       drawPanelRect(c, 0, 0, 32, 32, Material::Parchment, rgbOf(0xB09060), static_cast<uint32_t>(f), 1);
       // The last of the four frames repeats the castle of frame 2.
       drawCastle(c, 0, std::min(f, 2), 2, 2, 28, 28);
     }},
    {"scnrmpsz.def", 29, 23, 5,
     [](Canvas& c, int f, int) {
       static const char* const kSizes[] = {"S", "M", "L", "XL", "?"};
       drawPanelRect(c, 0, 0, c.width(), c.height(), Material::Leather, rgbOf(0x604020), static_cast<uint32_t>(f), 1);
       drawCaption(c, kSizes[f % 5], 1, 1, c.width() - 2, c.height() - 2, CaptionStyle{14});
     }},
    {"scnrvict.def", 29, 21, 12,
     [](Canvas& c, int f, int) {
       static constexpr Icon kVictories[] = {Icon::Crown,  Icon::People, Icon::Coin,  Icon::Castle,
                                             Icon::Trophy, Icon::Helm,   Icon::Flag,  Icon::CrossedSwords,
                                             Icon::Star,   Icon::Anvil,  Icon::Shield, Icon::Trophy};
       badge(c, kVictories[f % 12], rgbOf(0x305030), kGold, static_cast<uint32_t>(f));
     }},
    {"scnrloss.def", 29, 21, 4,
     [](Canvas& c, int f, int) {
       static constexpr Icon kLosses[] = {Icon::Castle, Icon::Helm, Icon::Hourglass, Icon::Skull};
       badge(c, kLosses[f % 4], rgbOf(0x602020), rgbOf(0xF0A080), static_cast<uint32_t>(f));
     }},
    {"itgflags.def", 15, 20, 8,
     [](Canvas& c, int f, int) { drawIcon(c, Icon::Flag, 7.5, 10, 18, rgbOf(PlayerColourHex(f))); }},
    {"ScnrStar.def", 48, 32, 11,
     [](Canvas& c, int f, int) {
       // Frames 0 to 7 are the town types with their fort; the three after them are the coin, the
       // crown and the question mark.
       if (f < 8) {
         townPicture(c, f, 1);
       } else {
         badge(c, f == 8 ? Icon::Coin : f == 9 ? Icon::Crown : Icon::Question, rgbOf(0x403020), kGold,
               static_cast<uint32_t>(f));
       }
     }},
    {"HALLCSTL.def", 150, 70, 44, [](Canvas& c, int f, int) { buildingPicture(c, 0, f); }},
    {"HALLRAMP.def", 150, 70, 44, [](Canvas& c, int f, int) { buildingPicture(c, 1, f); }},
    {"HALLtowr.def", 150, 70, 44, [](Canvas& c, int f, int) { buildingPicture(c, 2, f); }},
    {"HALLINFR.def", 150, 70, 44, [](Canvas& c, int f, int) { buildingPicture(c, 3, f); }},
    {"HALLNECR.def", 150, 70, 44, [](Canvas& c, int f, int) { buildingPicture(c, 4, f); }},
    {"HALLDUNG.def", 150, 70, 44, [](Canvas& c, int f, int) { buildingPicture(c, 5, f); }},
    {"HALLSTRN.def", 150, 70, 44, [](Canvas& c, int f, int) { buildingPicture(c, 6, f); }},
    {"HALLFORT.def", 150, 70, 44, [](Canvas& c, int f, int) { buildingPicture(c, 7, f); }},
    {"un44.def", 44, 44, 128,
     [](Canvas& c, int f, int) { badge(c, listedIcon(f + 5), rgbOf(0x3A3A2A), listedColour(f + 1), static_cast<uint32_t>(f)); }},
    // The hero exchange's small pictures: specialties, primary skills,
    // secondary skills, morale and luck (frame = value + 3); the quick
    // town view's hall and fort, and its resource kinds.
    {"un32.def", 32, 32, 128,
     [](Canvas& c, int f, int) { badge(c, listedIcon(f + 5), rgbOf(0x3A3A2A), listedColour(f + 1), static_cast<uint32_t>(f)); }},
    {"pskil32.def", 32, 32, 6,
     [](Canvas& c, int f, int) {
       static constexpr Icon kPrimary[] = {Icon::Sword, Icon::Shield, Icon::Torch, Icon::Book, Icon::Star, Icon::Wave};
       badge(c, kPrimary[f % 6], rgbOf(0x3A4A6A), kGold, static_cast<uint32_t>(f));
     }},
    {"secsk32.def", 32, 32, 87,
     [](Canvas& c, int f, int) {
       badge(c, listedIcon(f / 3), rgbOf(0x4A3A5A), listedColour(f / 3), static_cast<uint32_t>(f));
       levelPips(c, f % 3 + 1);
     }},
    {"imrl30.def", 30, 20, 7, [](Canvas& c, int f, int n) { luckOrMorale(c, f, n, false); }},
    {"ilck30.def", 30, 20, 7, [](Canvas& c, int f, int n) { luckOrMorale(c, f, n, true); }},
    {"itmtls.def", 34, 34, 4,
     [](Canvas& c, int f, int) {
       drawPanelRect(c, 0, 0, 34, 34, Material::Parchment, rgbOf(0xB09060), static_cast<uint32_t>(f), 1);
       drawTownBuilding(c, 0, 10 + f, 0, 2, 2, 30, 30);
     }},
    {"itmcls.def", 34, 34, 4,
     [](Canvas& c, int f, int) {
       drawPanelRect(c, 0, 0, 34, 34, Material::Parchment, rgbOf(0xB09060), static_cast<uint32_t>(f), 1);
       // The fourth frame stays bare parchment, with no castle on it.
       if (f < 3) drawCastle(c, 0, f, 2, 2, 30, 30);
     }},
};

// The town list's icons: frame 0 the empty slot, frame 1 the selection
// frame drawn over the current town's icon, then from frame 2 the towns as
// town::GetIconIndex numbers them for the list: 2 x type (+ 16 before the
// fort stands, + 1 built today) + 2.
void townIcon(Canvas& canvas, int, int frame) {
  if (frame == 0) {
    cairo_rectangle(canvas.cr(), 0, 0, canvas.width(), canvas.height());
    setColour(canvas.cr(), rgbOf(0x202830));
    cairo_fill(canvas.cr());
    return;
  }
  if (frame == 1) {
    // Only the outline is painted, so the icon of the town beneath remains visible through the
    // middle.
    cairo_rectangle(canvas.cr(), 1, 1, canvas.width() - 2, canvas.height() - 2);
    strokeWith(canvas.cr(), rgbOf(0xF0D040), 2);
    return;
  }
  const int index = frame - 2;
  // Dividing by two drops the built-today bit, and the remainder drops the 16 for a missing fort.
  // Frame 7 is index 5, type 2 with a fort; frame 19 is index 17, type 0 without one.
  townPicture(canvas, (index / 2) % 8, index < 16 ? 1 : 0);
  noteIcon("town");
}

// --- The adventure map's figures ---

// Groups 0-4 stand, 5-9 walk, by facing.
constexpr int kFacingGroups = 10;

Rgb heroCloak(int heroClass) {
  // Two neighbouring classes share a town's colour, classes 4 and 5 that of town 2. The odd one is
  // tinted towards purple and the even one towards brown, which tells them apart.
  return mix(rgbOf(TownColourHex(heroClass / 2, false)), heroClass % 2 ? rgbOf(0x6040A0) : rgbOf(0x803020), 0.3);
}

void paintHero(Canvas& canvas, int heroClass, int group, int frame) {
  const bool walking = group >= 5;
  const int facing = group % 5;
  // Runs from 0 to 0.875 over the eight frames; the next step would be 1, where the cycle begins
  // again.
  const double phase = frame / 8.0;
  // The shadow has its own canvas, separate from the figure's colours.
  ellipse(canvas.shadow(), 52, 58, 18, 4);
  cairo_fill(canvas.shadow());
  cairo_t* cr = canvas.cr();
  cairo_save(cr);
  // The origin is at (48, 60) and one unit is 46 pixels. paintFlag and paintBoat use the same
  // numbers, because their sprites are separate and must line up with this one; change them
  // together.
  cairo_translate(cr, 48, 60);
  cairo_scale(cr, 46, 46);
  static constexpr uint32_t kCoats[] = {0x8A6A48, 0xD8D0C0, 0x3A2A20, 0x9A5A30};
  drawMountedHero(cr, heroCloak(heroClass), rgbOf(kCoats[heroClass % 4]), facing, phase, walking);
  cairo_restore(cr);
}

void paintFlag(Canvas& canvas, int colour, int group, int frame, bool onBoat) {
  const bool walking = group >= 5;
  const int facing = group % 5;
  double lx = 0, ly = 0;
  // Takes the same facing, phase and gait that paintHero gives drawMountedHero, so the pennant
  // follows the lance from frame to frame.
  lanceTop(facing, frame / 8.0, walking, lx, ly);
  cairo_t* cr = canvas.cr();
  cairo_save(cr);
  if (onBoat) {
    cairo_translate(cr, 48, 60);
    cairo_scale(cr, 46, 46);
    // On a boat the pennant has one fixed place for every facing and frame, 0.95 units above the
    // origin: about x 49, y 16 in pixels.
    cairo_translate(cr, 0.02, -0.95);
  } else {
    cairo_translate(cr, 48, 60);
    cairo_scale(cr, 46, 46);
    // The narrowing for these two facings comes before the move to the lance top, so it shrinks
    // the sideways offset as well as the pennant: 0.2 units becomes 0.17 for facing 1.
    if (facing == 1) cairo_scale(cr, 0.85, 1.0);
    if (facing == 3) cairo_scale(cr, 0.9, 1.0);
    cairo_translate(cr, lx, ly);
  }
  drawPennant(cr, rgbOf(PlayerColourHex(colour)), frame / 8.0, false);
  cairo_restore(cr);
}

void paintBoat(Canvas& canvas, int kind, int group, int frame, bool wake) {
  const int facing = group % 5;
  cairo_t* cr = canvas.cr();
  if (wake) {
    // The wake behind a moving boat.
    cairo_set_line_width(cr, 1.5);
    for (int i = 0; i < 3; ++i) {
      // The rings widen by 1.5 pixels a frame and start over after four, so the wake runs through
      // its cycle twice in the eight frames. Each outer ring is fainter: 0.9, 0.65, 0.4.
      const double r = 8 + i * 6 + (frame % 4) * 1.5;
      cairo_arc(cr, facing == 2 ? 30 : 48, 58, r, kPi * 0.1, kPi * 0.9);
      setColour(cr, rgbOf(0xE0F0FF), 0.9 - i * 0.25);
      cairo_stroke(cr);
    }
    return;
  }
  cairo_save(cr);
  cairo_translate(cr, 48, 60);
  cairo_scale(cr, 46, 46);
  drawBoat(cr, kind, facing, frame / 8.0);
  cairo_restore(cr);
}

void addMapFigures() {
  char name[16];
  for (int i = 0; i < 16; ++i) {
    std::snprintf(name, sizeof name, "ah%02d_.def", i);
    // These figures are coded in kind 3, which keeps the full width, so the 96 must remain a
    // multiple of 32. The loop variable is captured by value.
    addPaintedSprite(name, kSpriteHero, 96, 64, 3, std::vector<int>(kFacingGroups, 8),
                     [i](Canvas& canvas, int group, int frame) { paintHero(canvas, i, group, frame); });
  }
  // The letter at a position names the file for that player colour and becomes part of the frame
  // names: boat 1 with colour 2 is abf01r.def. Reordering the letters would put colours under the
  // wrong names.
  const char colours[] = "lgrdbpwk";
  for (int boat = 1; boat <= 3; ++boat) {
    std::snprintf(name, sizeof name, "ab%02d_.def", boat);
    addPaintedSprite(name, kSpriteHero, 96, 64, 3, std::vector<int>(kFacingGroups, 8),
                     [boat](Canvas& canvas, int group, int frame) { paintBoat(canvas, boat, group, frame, false); });
    std::snprintf(name, sizeof name, "abm%02d_.def", boat);
    addPaintedSprite(name, kSpriteHero, 96, 64, 3, std::vector<int>(kFacingGroups, 8),
                     [boat](Canvas& canvas, int group, int frame) { paintBoat(canvas, boat, group, frame, true); });
    for (int colour = 0; colour < 8; ++colour) {
      std::snprintf(name, sizeof name, "abf%02d%c.def", boat, colours[colour]);
      addPaintedSprite(name, kSpriteHero, 96, 64, 3, std::vector<int>(kFacingGroups, 8),
                       [colour](Canvas& canvas, int group, int frame) { paintFlag(canvas, colour, group, frame, true); });
    }
  }
  for (int colour = 0; colour < 8; ++colour) {
    std::snprintf(name, sizeof name, "af%02d.def", colour);
    addPaintedSprite(name, kSpriteHero, 96, 64, 3, std::vector<int>(kFacingGroups, 8),
                     [colour](Canvas& canvas, int group, int frame) { paintFlag(canvas, colour, group, frame, false); });
  }
  // The border corners, a frame in each player's colour.
  for (const char* corner : {"agemul.def", "agemur.def", "agemll.def", "agemlr.def"}) {
    // Reads the side from the name itself: in agemlr.def character 4 is l for lower and character
    // 5 is r for right.
    const bool right = corner[5] == 'r', lower = corner[4] == 'l';
    addPaintedSprite(corner, kSpriteAdvObj, 46, 46, 3, {8}, [right, lower](Canvas& canvas, int, int frame) {
      cairo_t* cr = canvas.cr();
      // The circles are centred on a corner of the canvas, so only a quarter of each falls inside
      // it.
      const double x = right ? 46 : 0, y = lower ? 46 : 0;
      cairo_arc(cr, x, y, 40, 0, 2 * kPi);
      setColour(cr, rgbOf(PlayerColourHex(frame)));
      cairo_fill_preserve(cr);
      strokeWith(cr, rgbOf(0xE8C860), 3);
      cairo_arc(cr, x, y, 28, 0, 2 * kPi);
      strokeWith(cr, rgbOf(0x201408), 2);
    });
  }
}

// The route: footprints of today in green, beyond today's movement in red;
// frame 0 of each set marks the destination.
constexpr int kRouteArrowSet = 25;
void paintRouteArrow(Canvas& canvas, int, int frame) {
  cairo_t* cr = canvas.cr();
  const int inSet = frame % kRouteArrowSet;
  // The second 25 frames repeat the first in red. Frame 33 is number 8 of the red set, the arrow
  // turned 315 degrees.
  const Rgb colour = frame >= kRouteArrowSet ? rgbOf(0xE04030) : rgbOf(0x50D050);
  if (inSet == 0) {
    cairo_arc(cr, 16, 16, 7, 0, 2 * kPi);
    setColour(cr, colour);
    cairo_set_line_width(cr, 3);
    cairo_stroke_preserve(cr);
    strokeWith(cr, rgbOf(0x102010), 1);
    return;
  }
  static constexpr double kAngles[8] = {0, 45, 90, 135, 180, 225, 270, 315};
  cairo_save(cr);
  cairo_translate(cr, 16, 16);
  // Frames 1 to 24 of a set go three times through the eight directions. The arrow is drawn
  // pointing up and turns clockwise, so frame 3 at 90 degrees points right, and so do frames 11
  // and 19.
  cairo_rotate(cr, kAngles[(inSet - 1) % 8] * kPi / 180);
  polygon(cr, {-2, 9, 2, 9, 2, -2, 6, -2, 0, -10, -6, -2, -2, -2});
  setColour(cr, colour);
  cairo_fill_preserve(cr);
  strokeWith(cr, rgbOf(0x102010), 1);
  cairo_restore(cr);
}

// The radar's view frame: a rectangle outline the size of what the map
// view shows (18.5 x 17 cells) at the radar's scale of each map size, and
// in the view-world window at each zoom. Frame 0 is unused.
std::vector<uint8_t> buildRadarDef() {
  struct Size {
    int width;
    int height;
  };
  // Entries 1 to 4 equal the view at 144 pixels across maps of 144, 108, 72 and 36 cells, rounded
  // up. At 72 cells a cell is 2 pixels, so 18.5 x 17 cells make 37 x 34.
  const Size sizes[] = {{1, 1},    {19, 17},   {25, 23},   {37, 34},  {74, 68},   {37, 34},  {50, 46},
                        {77, 71},  {49, 45},   {67, 61},   {103, 94}, {74, 68},   {100, 92}, {144, 136}};
  std::array<uint8_t, 768> palette{};
  // Only entry 254 gets a colour, the light grey of the outline; pixels inside the rectangle keep
  // index 0.
  palette[254 * 3] = palette[254 * 3 + 1] = palette[254 * 3 + 2] = 0xF0;
  DefEntry def;
  def.type = kSpriteAdvObj;
  def.width = def.height = 144;
  def.palette = palette;
  DefGroup group;
  for (size_t f = 0; f < std::size(sizes); ++f) {
    std::vector<uint8_t> pixels(size_t(sizes[f].width) * sizes[f].height, 0);
    for (int y = 0; y < sizes[f].height; ++y) {
      for (int x = 0; x < sizes[f].width; ++x) {
        const bool edge = x == 0 || y == 0 || x == sizes[f].width - 1 || y == sizes[f].height - 1;
        if (edge) pixels[size_t(y) * sizes[f].width + x] = 254;
      }
    }
    // The frames are built here without EncodeIndexedSprite, which gives all frames one size. They
    // still take their names from UniqueFrameName, so a clash with another sprite is caught.
    const std::string frameName = UniqueFrameName("radar.def", 0, int(f));
    CSpriteFrame frame(frameName.c_str(), sizes[f].width, sizes[f].height, pixels.data(), 0, 0);
    // Trimming comes before coding, the same order as in EncodeIndexedSprite.
    frame.Trim();
    frame.Compress(1);
    group.frames.push_back(DefFrame::Of(frame));
  }
  def.groups.push_back(std::move(group));
  ByteWriter out;
  def.write(out);
  return out.take();
}

// The movement and spell-point bars: frame f fills f / 25 of the height
// from the bottom.
void paintBar(Canvas& canvas, int frame, const Rgb& colour) {
  const double h = canvas.height();
  cairo_rectangle(canvas.cr(), 0, 0, canvas.width(), h);
  setColour(canvas.cr(), rgbOf(0x181410));
  cairo_fill(canvas.cr());
  // At a height of 32, frame 10 fills 12.8 pixels and its top is at 19.2. Frame 0 fills nothing
  // and frame 25 everything, which is why both bars have 26 frames.
  const double top = h - frame * h / 25;
  cairo_rectangle(canvas.cr(), 1, top, canvas.width() - 2, h - top);
  fillVertical(canvas.cr(), shade(colour, 1.3), shade(colour, 0.7), top, h);
}

void addSprites(Kit&) {
  // What a missing DEF is replaced with.
  addPaintedSprite("default.def", kSpriteInterface, 32, 32, 1, {4}, [](Canvas& canvas, int, int frame) {
    PlateLook look;
    // The frame number doubles as the plate's state, so the four frames are the four states of a
    // button.
    drawPlate(canvas, 0, 0, 32, 32, look, frame, 3);
    drawIcon(canvas, Icon::Question, 16, 16, 22, kGold);
  });
  addPointers();
  addPaintedSprite("artifact.def", kSpriteInterface, 44, 44, 1, {129}, [](Canvas& canvas, int, int frame) {
    static constexpr Icon kShapes[] = {Icon::Sword, Icon::Shield, Icon::Helm,  Icon::Crown, Icon::Star,
                                       Icon::Book,  Icon::Torch,  Icon::Coin,  Icon::Scroll, Icon::Moon};
    // Frame 127 is the only one without a panel: just the rim, with its middle unpainted.
    if (frame == 127) {
      // The rim that marks a slot the held artifact may go into.
      cairo_rectangle(canvas.cr(), 2, 2, 40, 40);
      strokeWith(canvas.cr(), rgbOf(0xF0D040), 3);
      return;
    }
    drawPanelRect(canvas, 0, 0, 44, 44, Material::Leather, rgbOf(0x302418), static_cast<uint32_t>(frame), 1);
    // Ten shapes in a row share a colour, then the colour changes: frame 23 is the crown in colour
    // 2. After 60 frames the pairs start again.
    drawIcon(canvas, kShapes[frame % 10], 22, 22, 34, listedColour(frame / 10));
  });
  for (const ButtonFace& face : ButtonFaces()) addButtonSprite(face.sprite);
  // The dialog border is shown in the local player's colours.
  PaletteLayout playerColours;
  // Ends the layout's range one below the first player colour entry, so the border's own colours
  // stay clear of the entries that change with the player.
  playerColours.last = kFirstPlayerColorEntry - 1;
  playerColours.ownerAsPlayerColours = true;
  for (const PictureSprite& picture : kPictureSprites) {
    // The border is found by its name, so renaming its row in the table would silently give it the
    // ordinary layout.
    const bool border = std::string(picture.name) == "dialgbox.def";
    addPaintedSprite(picture.name, kSpriteInterface, picture.width, picture.height, 1, {picture.frames},
                     [&picture](Canvas& canvas, int, int frame) { picture.paint(canvas, frame, picture.frames); },
                     border ? playerColours : PaletteLayout{});
  }
  addPaintedSprite("avwattak.def", kSpriteAdvObj, 64, 64, 3, {244}, [](Canvas& canvas, int, int frame) {
    // Two frames belong to each creature, so frames 20 and 21 are both creature 10. The limit
    // holds the number at the last creature if the frames outrun the table.
    const int creature = std::min(frame / 2, kCreatureCount - 1);
    ellipse(canvas.shadow(), 34, 60, 16, 3);
    cairo_fill(canvas.shadow());
    cairo_t* cr = canvas.cr();
    cairo_save(cr);
    cairo_translate(cr, 32, 61);
    // The negative scale mirrors the even frame, so each creature comes once facing either way.
    cairo_scale(cr, frame % 2 ? 46 : -46, 46);
    drawCreature(cr, LookOfCreature(creature), Pose{0, 0, 0.8});
    cairo_restore(cr);
  });
  addMapFigures();
  addPaintedSprite("adag.def", kSpriteAdvObj, 32, 32, 3, {2 * kRouteArrowSet}, paintRouteArrow);
  // buildRadarDef returns finished DEF bytes, so they go straight into the archive without
  // AddDrawnSprite.
  addEntry(spriteArchive(), "radar.def", buildRadarDef());
  addPaintedSprite("imobil.def", kSpriteInterface, 8, 32, 1, {26},
                   [](Canvas& canvas, int, int frame) { paintBar(canvas, frame, rgbOf(0x40B040)); });
  addPaintedSprite("imana.def", kSpriteInterface, 8, 32, 1, {26},
                   [](Canvas& canvas, int, int frame) { paintBar(canvas, frame, rgbOf(0x4070E0)); });
  // The 34 frames are the empty slot, the selection frame and the 32 town indices.
  addPaintedSprite("itpa.def", kSpriteInterface, 48, 32, 1, {34}, townIcon);
}
// addSprites has internal linkage and no caller in this file, so this registration is what
// connects it to the rest of the kit.
DATAKIT_STEP(130, addSprites);

}  // namespace

}  // namespace datakit
