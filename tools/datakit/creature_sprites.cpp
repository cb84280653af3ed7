// The battlefield's sprites: every creature a figure of its own that walks,
// fidgets, winces, defends, dies, turns, strikes and shoots through its
// groups; the shooters' missiles; the spell effects; the heroes on their
// horses with the sides' flags; and the placeholder sprites of each kind.
#include "game/combat/combat_animation.h"
#include "game/combat/hero_combat_sprites.h"
#include "game/combat/missile_sprites.h"
#include "game/heroes/creature_table.h"
#include "game/resources/sprite.h"
#include "game/resources/sprite_frame.h"
#include "tools/datakit/art_primitives.h"
#include "tools/datakit/datakit.h"
#include "tools/datakit/figures.h"
#include "tools/datakit/lod_archives.h"
#include "tools/datakit/sprite_writer.h"
#include "tools/datakit/sprites.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <iterator>
#include <numbers>
#include <set>
#include <string>

namespace datakit {
namespace {

constexpr double kPi = std::numbers::pi;

// A creature's combat sprite: the figure stands with its foot on the hex
// centre, 218 pixels from the picture's left and 267 from its top.
constexpr int kCombatFigureWidth = 300;
constexpr int kCombatFigureHeight = 300;
constexpr int kCombatFootX = 218;
constexpr int kCombatFootY = 267;
// Frames per group: walk, fidget, standing, wince, defend, death, special
// death, four turns, three strikes, three shots, three special strikes,
// the steps before and after a walk.
constexpr int kCreatureGroupFrames[] = {8, 4, 1, 4, 3, 5, 0, 2, 2, 2, 2, 5, 5, 5, 0, 0, 0, 0, 0, 0, 1, 1};
constexpr int kShootingGroupFrames = 4;
// The creatures whose ability is ordered on a hex show it in groups 17-19
// (toward a hex above, level, below).
constexpr int kAbilityGroupFrames = 4;
bool hasAbilityPoses(int creature) { return creature == 13 || creature == 37 || creature == 51 || creature == 91; }
// The two ranges the battlefield cycles to draw highlights in: a warm and
// a cold ramp, so that an outlined stack stands out.
constexpr int kHighlightRampActive = 96;
constexpr int kHighlightRampHover = 112;
constexpr int kHighlightRampLength = 8;

// The part of the picture a figure is drawn in, around its foot.
constexpr int kBoxLeft = kCombatFootX - 150;
constexpr int kBoxTop = kCombatFootY - 170;
constexpr int kBoxWidth = 220;
constexpr int kBoxHeight = 185;

// The pose of a frame of a group.
Pose poseOf(int group, int frame, int frames) {
  const double t = frames > 1 ? static_cast<double>(frame) / (frames - 1) : 0.0;
  Pose pose;
  switch (group) {
    case 0: pose.step = std::sin(frame * 2 * kPi / frames); pose.bob = -0.015 * std::fabs(std::cos(frame * 2 * kPi / frames)); break;
    case 1: pose.bob = -0.01 * std::sin(t * kPi); pose.guard = 0.2 * std::sin(t * kPi); break;
    case 3: pose.wince = std::sin(t * kPi); break;
    case 4: pose.guard = std::sin((t * 0.8 + 0.2) * kPi); break;
    case 5: pose.fall = t; pose.wince = 0.3 * (1 - t); break;
    case 7: case 8: case 9: case 10: pose.turn = 0.5 * (frame + 1) / frames; break;
    case 11: case 12: case 13: pose.strike = t; pose.aimUp = group == 11 ? 1 : group == 13 ? -1 : 0; break;
    case 14: case 15: case 16: pose.strike = t; pose.aimUp = group == 14 ? 1 : group == 16 ? -1 : 0; break;
    // The ability: the arms raised toward the hex, without the blow's lunge.
    case 17: case 18: case 19: pose.guard = t; pose.aimUp = group == 17 ? 1 : group == 19 ? -1 : 0; break;
    case 20: case 21: pose.step = group == 20 ? 0.3 : -0.3; break;
    default: break;
  }
  return pose;
}

double figureHeight(int creature) {
  const creatureTraits& traits = gCreatureTraits[static_cast<size_t>(creature)];
  return 62 + 9 * traits.level + (traits.flags & kCreatureTwoHexes ? 12 : 0);
}

std::vector<uint8_t> buildCreatureCombatDef(int creature, bool shoots) {
  const std::string name = gCreatureTraits[static_cast<size_t>(creature)].spriteName;
  DrawnEntry entry("qzsprite.lod", name);
  const CreatureLook look = LookOfCreature(creature);
  const double height = figureHeight(creature);
  std::vector<std::vector<Canvas>> groups(std::size(kCreatureGroupFrames));
  std::vector<const Canvas*> all;
  for (int group = 0; group < static_cast<int>(std::size(kCreatureGroupFrames)); ++group) {
    int frames = kCreatureGroupFrames[group];
    if (group >= 14 && group <= 16) frames = shoots ? kShootingGroupFrames : 0;
    if (group >= 17 && group <= 19) frames = hasAbilityPoses(creature) ? kAbilityGroupFrames : 0;
    for (int f = 0; f < frames; ++f) {
      Canvas canvas(kBoxWidth, kBoxHeight);
      const double footX = kCombatFootX - kBoxLeft, footY = kCombatFootY - kBoxTop;
      cairo_t* shadow = canvas.shadow();
      cairo_save(shadow);
      cairo_translate(shadow, footX, footY);
      cairo_scale(shadow, height, height);
      drawGroundShadow(shadow, look.plan == BodyPlan::Beast || look.plan == BodyPlan::Dragon ? 0.9 : 0.5);
      cairo_restore(shadow);
      cairo_t* cr = canvas.cr();
      cairo_save(cr);
      cairo_translate(cr, footX, footY);
      cairo_scale(cr, height, height);
      drawCreature(cr, look, poseOf(group, f, frames));
      cairo_restore(cr);
      groups[static_cast<size_t>(group)].push_back(std::move(canvas));
    }
  }
  for (const auto& group : groups) {
    for (const Canvas& canvas : group) all.push_back(&canvas);
  }
  PaletteLayout layout;
  layout.reserved = {{kHighlightRampActive, kHighlightRampActive + kHighlightRampLength - 1},
                     {kHighlightRampHover, kHighlightRampHover + kHighlightRampLength - 1}};
  for (int k = 0; k < kHighlightRampLength; ++k) {
    layout.fixed.push_back({kHighlightRampActive + k, 0xFFB010u + (static_cast<uint32_t>(10 * k) << 8) + 8u * k});
    layout.fixed.push_back({kHighlightRampHover + k, (static_cast<uint32_t>(200 + 6 * k) << 16) | 0xFFFFu});
  }
  IndexedArt art = toIndexed(all, layout);
  // Each frame into the whole picture, with the outline code just outside
  // the figure, which the battlefield draws in a highlighted stack's colour.
  std::vector<std::vector<std::vector<uint8_t>>> frames(groups.size());
  size_t next = 0;
  for (size_t g = 0; g < groups.size(); ++g) {
    for (size_t f = 0; f < groups[g].size(); ++f) {
      const std::vector<uint8_t>& box = art.frames[next++];
      std::vector<uint8_t> whole(static_cast<size_t>(kCombatFigureWidth) * kCombatFigureHeight, 0);
      auto figureAt = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= kBoxWidth || y >= kBoxHeight) return false;
        const uint8_t p = box[static_cast<size_t>(y) * kBoxWidth + x];
        return p >= 10;
      };
      for (int y = 0; y < kBoxHeight; ++y) {
        for (int x = 0; x < kBoxWidth; ++x) {
          uint8_t p = box[static_cast<size_t>(y) * kBoxWidth + x];
          if (p < 10 && (figureAt(x - 1, y) || figureAt(x + 1, y) || figureAt(x, y - 1) || figureAt(x, y + 1))) {
            p = kCodeOutline;
          }
          whole[static_cast<size_t>(y + kBoxTop) * kCombatFigureWidth + x + kBoxLeft] = p;
        }
      }
      frames[g].push_back(std::move(whole));
    }
  }
  return EncodeIndexedSprite(name, kSpriteCreature, kCombatFigureWidth, kCombatFigureHeight, 1, art.palette, frames);
}

// A missile turned to each of its frames' angles, highest first.
void paintMissile(Canvas& canvas, const std::string& name, int frame) {
  cairo_t* cr = canvas.cr();
  const double angle = (90 - frame * 180.0 / 7) * kPi / 180;
  cairo_save(cr);
  cairo_translate(cr, 12, 12);
  cairo_rotate(cr, -angle);
  const bool magic = name[1] == 'm' || name[1] == 'M' || std::tolower(static_cast<unsigned char>(name[3])) == 'z';
  if (magic) {
    cairo_arc(cr, 0, 0, 5, 0, 2 * kPi);
    setColour(cr, rgbOf(0x80E0FF));
    cairo_fill(cr);
    cairo_arc(cr, -5, 0, 3, 0, 2 * kPi);
    setColour(cr, rgbOf(0x4090F0), 0.9);
    cairo_fill(cr);
  } else {
    cairo_set_line_width(cr, 1.6);
    cairo_move_to(cr, -10, 0);
    cairo_line_to(cr, 8, 0);
    strokeWith(cr, rgbOf(0x8A6030), 1.6);
    polygon(cr, {11, 0, 6, -3, 6, 3});
    setColour(cr, rgbOf(0xD0D4DC));
    cairo_fill(cr);
    polygon(cr, {-10, 0, -7, -3, -5, -3, -8, 0, -5, 3, -7, 3});
    setColour(cr, rgbOf(0xE8E0D0));
    cairo_fill(cr);
  }
  cairo_restore(cr);
}

// A spell effect: a burst of sparks that grows and fades, in a colour of
// the effect's own.
void paintEffect(Canvas& canvas, uint32_t seed, int frame) {
  cairo_t* cr = canvas.cr();
  ArtRandom random(seed);
  static constexpr uint32_t kColours[] = {0xFFD040, 0x60C0FF, 0xF05030, 0x80F080, 0xD080FF, 0xFFFFFF};
  const Rgb colour = rgbOf(kColours[random.next() % 6]);
  const double grow = (frame + 1) / 6.0;
  for (int i = 0; i < 12; ++i) {
    const double a = random.range(0, 2 * kPi), r = random.range(6, 26) * grow;
    cairo_arc(cr, 32 + r * std::cos(a), 34 + r * std::sin(a) * 0.8, 3.5 * (1.1 - grow * 0.6), 0, 2 * kPi);
    setColour(cr, mix(colour, rgbOf(0xFFFFFF), random.unit() * 0.5));
    cairo_fill(cr);
  }
}

void paintCombatHero(Canvas& canvas, int index, int group, int frame) {
  cairo_t* cr = canvas.cr();
  ellipse(canvas.shadow(), 80, 166, 40, 6);
  cairo_fill(canvas.shadow());
  cairo_save(cr);
  cairo_translate(cr, 75, 168);
  cairo_scale(cr, 120, 120);
  const Rgb cloak = mix(rgbOf(TownColourHex(index / 2, false)), index % 2 ? rgbOf(0x6040A0) : rgbOf(0x803020), 0.3);
  drawMountedHero(cr, cloak, rgbOf(0x8A6A48), 2, frame / 4.0, group == 1);
  if (group == 4) {
    // Casting: light gathers above the rider through the casting frames,
    // and fades in the frames after them.
    const int casting = gHeroCombatSprites[index].castingFrames;
    const int step = frame < casting ? frame : std::max(0, 2 * casting - 2 - frame);
    cairo_arc(cr, 0.05, -1.15, 0.05 + 0.03 * step, 0, 2 * kPi);
    setColour(cr, rgbOf(0xA0E0FF));
    cairo_fill(cr);
  }
  cairo_restore(cr);
}

// A side's flag in the player-colour entries, which the battlefield fills
// with the owner's colours.
void paintSideFlag(Canvas& canvas, int frame) {
  cairo_t* cr = canvas.cr();
  cairo_rectangle(cr, 3, 2, 3, 37);
  setColour(cr, rgbOf(0x4A3018));
  cairo_fill(cr);
  cairo_t* owner = canvas.owner();
  const double wave = std::sin(frame * kPi / 2) * 2;
  cairo_move_to(owner, 6, 3);
  cairo_curve_to(owner, 14, 1 + wave, 20, 5 - wave, 28, 3 + wave);
  cairo_line_to(owner, 28, 19 + wave);
  cairo_curve_to(owner, 20, 21 - wave, 14, 17 + wave, 6, 19);
  cairo_close_path(owner);
  cairo_set_source_rgba(owner, 0, 0, 0, 0.8);
  cairo_fill(owner);
}

// The frames of a hero's casting group after its casting frames: the pose
// played out once the spell has worked.
constexpr int kCastingFadeFrames = 3;

void addBattleSprites(Kit&) {
  std::set<std::string> missiles;
  for (int creature = 0; creature < kCreatureCount; ++creature) {
    const creatureTraits& traits = gCreatureTraits[static_cast<size_t>(creature)];
    if (!traits.spriteName || !*traits.spriteName) continue;
    const bool shoots = MissileSpriteName(creature) != nullptr;
    addEntry(spriteArchive(), traits.spriteName, buildCreatureCombatDef(creature, shoots));
    if (shoots) missiles.insert(MissileSpriteName(creature));
  }
  for (const std::string& name : missiles) {
    addPaintedSprite(name, kSpriteCreature, 24, 24, 1, {8},
                     [name](Canvas& canvas, int, int frame) { paintMissile(canvas, name, frame); });
  }
  // The spell effects played over stacks and hexes (two names of the table
  // are one entry of the archive).
  std::set<std::string> effects;
  for (int effect = 0; effect < kEffectCount; ++effect) {
    std::string key = EffectSpriteName(effect);
    for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (!effects.insert(key).second) continue;
    addPaintedSprite(EffectSpriteName(effect), kSpriteSprite, 64, 64, 1, {6},
                     [effect](Canvas& canvas, int, int frame) { paintEffect(canvas, static_cast<uint32_t>(effect), frame); });
  }
  // The battlefield's hero figures (standing in group 0, idle and the two
  // poses in groups 1-3, casting in group 4) and the two sides' flags.
  for (int index = 0; index < kHeroCombatSprites; ++index) {
    const heroCombatSprite& figure = gHeroCombatSprites[index];
    addPaintedSprite(figure.spriteName, kSpriteCombatHero, 150, 175, 1,
                     {1, 4, 4, 4, figure.castingFrames + kCastingFadeFrames},
                     [index](Canvas& canvas, int group, int frame) { paintCombatHero(canvas, index, group, frame); });
  }
  PaletteLayout flagLayout;
  flagLayout.last = 223;
  flagLayout.ownerAsPlayerColours = true;
  for (const char* name : {"CmFlagL.def", "CmFlagR.def"}) {
    addPaintedSprite(name, kSpriteCombatHero, 30, 40, 1, {4},
                     [](Canvas& canvas, int, int frame) { paintSideFlag(canvas, frame); }, flagLayout);
  }
  // Placeholders of the creature, hero and combat-hero kinds, every group.
  auto groupsOf = [](int type, int framesEach) { return std::vector<int>(CSprite::GroupCountOfType(type), framesEach); };
  for (int i = 1; i <= 4; ++i) {
    addPaintedSprite("cplace0" + std::to_string(i) + ".def", kSpriteCreature, 96, 96, 1, groupsOf(kSpriteCreature, 3),
                     [i](Canvas& canvas, int group, int frame) {
                       cairo_save(canvas.cr());
                       cairo_translate(canvas.cr(), 48, 92);
                       cairo_scale(canvas.cr(), 80, 80);
                       drawCreature(canvas.cr(), LookOfCreature(i * 7), poseOf(group, frame, 3));
                       cairo_restore(canvas.cr());
                     });
  }
  addPaintedSprite("hplace01.def", kSpriteHero, 96, 64, 3, groupsOf(kSpriteHero, 2), [](Canvas& canvas, int group, int frame) {
    cairo_save(canvas.cr());
    cairo_translate(canvas.cr(), 48, 60);
    cairo_scale(canvas.cr(), 46, 46);
    drawMountedHero(canvas.cr(), rgbOf(0x6A6A6A), rgbOf(0x8A6A48), group % 5, frame / 2.0, group >= 5);
    cairo_restore(canvas.cr());
  });
  addPaintedSprite("chplace1.def", kSpriteCombatHero, 96, 96, 1, groupsOf(kSpriteCombatHero, 3),
                   [](Canvas& canvas, int, int frame) {
                     cairo_save(canvas.cr());
                     cairo_translate(canvas.cr(), 48, 92);
                     cairo_scale(canvas.cr(), 70, 70);
                     drawMountedHero(canvas.cr(), rgbOf(0x6A6A6A), rgbOf(0x8A6A48), 2, frame / 3.0, false);
                     cairo_restore(canvas.cr());
                   });
}
DATAKIT_STEP(133, addBattleSprites);

}  // namespace
}  // namespace datakit
