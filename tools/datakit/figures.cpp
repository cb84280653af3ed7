// Creatures, mounted heroes, pennants and boats.
#include "tools/datakit/figures.h"

#include "game/heroes/creature_identity.h"
#include "game/heroes/creature_table.h"
#include "tools/datakit/art_primitives.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

namespace datakit {
namespace {

// Draws creatures, mounted heroes, pennants and boats with cairo, in units where a standing figure
// is about one high, its feet at y 0 and up being negative. A creature takes two stages:
// LookOfCreature turns its id into a repeatable look, then drawCreature passes look and pose to
// the routine for its body plan. Heroes skip the look and take plain colours, a facing and a
// phase. Shapes are painted from the far side to the near one, because later ones cover earlier
// ones, so the order of calls within a routine matters.
constexpr double kPi = std::numbers::pi;

// Works on the path the caller has just built. The fill preserves that path so the darker outline
// can follow it, and the stroke then clears it, leaving the next shape to start afresh.
void fillShaded(cairo_t* cr, const Rgb& colour, double outline = 0.012) {
  setColour(cr, colour);
  cairo_fill_preserve(cr);
  setColour(cr, shade(colour, 0.35));
  cairo_set_line_width(cr, outline);
  cairo_stroke(cr);
}

// A limb from one point to another, as a thick rounded line.
void limb(cairo_t* cr, double x0, double y0, double x1, double y1, double width, const Rgb& colour) {
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  setColour(cr, shade(colour, 0.35));
  // The dark line goes first and is 0.024 wider, so the coloured line over it leaves a rim of
  // 0.012 on either side.
  cairo_set_line_width(cr, width + 0.024);
  cairo_move_to(cr, x0, y0);
  cairo_line_to(cr, x1, y1);
  cairo_stroke(cr);
  setColour(cr, colour);
  cairo_set_line_width(cr, width);
  cairo_move_to(cr, x0, y0);
  cairo_line_to(cr, x1, y1);
  cairo_stroke(cr);
}

// A bent leg: hip, knee pushed forward, foot.
void leg(cairo_t* cr, double hipX, double hipY, double footX, double footY, double width, const Rgb& colour,
         double bend = 0.05) {
  // The knee sits halfway between hip and foot, moved sideways by the bend, and a negative bend
  // moves it backwards. With the hip at 0.2, the foot at 0.3 and a bend of -0.02 the knee is at
  // 0.23.
  const double kneeX = (hipX + footX) / 2 + bend, kneeY = (hipY + footY) / 2;
  limb(cr, hipX, hipY, kneeX, kneeY, width, colour);
  limb(cr, kneeX, kneeY, footX, footY, width * 0.85, colour);
}

// Moves the origin to the hand and turns it, so each weapon is drawn round its own grip. Sword,
// spear and staff point up at angle 0, while bow and claws face right, and callers must choose the
// angle with that in mind. The save and restore keep the turn from reaching later shapes.
void weaponInHand(cairo_t* cr, Weapon weapon, double hx, double hy, double angle, const Rgb& metal) {
  cairo_save(cr);
  cairo_translate(cr, hx, hy);
  cairo_rotate(cr, angle);
  const Rgb wood = rgbOf(0x6A4420);
  switch (weapon) {
    case Weapon::Sword:
      polygon(cr, {-0.018, 0.0, 0.018, 0.0, 0.016, -0.34, 0.0, -0.38, -0.016, -0.34});
      fillShaded(cr, metal, 0.008);
      cairo_rectangle(cr, -0.06, -0.01, 0.12, 0.03);
      fillShaded(cr, rgbOf(0xB08A30), 0.006);
      break;
    case Weapon::Spear:
      limb(cr, 0, 0.18, 0, -0.5, 0.022, wood);
      polygon(cr, {-0.03, -0.48, 0.03, -0.48, 0.0, -0.6});
      fillShaded(cr, metal, 0.006);
      break;
    case Weapon::Staff:
      limb(cr, 0, 0.3, 0, -0.4, 0.026, wood);
      cairo_arc(cr, 0, -0.43, 0.05, 0, 2 * kPi);
      fillShaded(cr, rgbOf(0x60D0F0), 0.006);
      break;
    case Weapon::Bow:
      cairo_set_line_width(cr, 0.028);
      setColour(cr, wood);
      cairo_arc(cr, -0.12, 0, 0.2, -kPi / 2.6, kPi / 2.6);
      cairo_stroke(cr);
      cairo_set_line_width(cr, 0.006);
      setColour(cr, rgbOf(0xE8E0D0));
      // The string joins the two ends of the bow's arc, so its points repeat the arc's centre,
      // radius and angles and must change with them.
      cairo_move_to(cr, -0.12 + 0.2 * std::cos(-kPi / 2.6), 0.2 * std::sin(-kPi / 2.6));
      cairo_line_to(cr, -0.12 + 0.2 * std::cos(kPi / 2.6), 0.2 * std::sin(kPi / 2.6));
      cairo_stroke(cr);
      break;
    case Weapon::Claws:
      for (int i = -1; i <= 1; ++i) {
        polygon(cr, {0.0, i * 0.02, 0.09, i * 0.03 - 0.01, 0.0, i * 0.02 + 0.015});
      }
      fillShaded(cr, rgbOf(0xE8E0C8), 0.004);
      break;
    case Weapon::None: break;
  }
  cairo_restore(cr);
}

// Since y grows downward, a sweep from pi to two pi is the upper half of a circle, which makes the
// cap. The hood sweeps further at both ends and covers the face, so the eye has to be drawn after
// it.
void head(cairo_t* cr, double x, double y, double r, const CreatureLook& look) {
  cairo_arc(cr, x, y, r, 0, 2 * kPi);
  fillShaded(cr, look.skin);
  if (look.hood) {
    cairo_arc(cr, x - r * 0.2, y - r * 0.1, r * 1.25, kPi * 0.9, kPi * 2.15);
    cairo_close_path(cr);
    fillShaded(cr, look.body);
  } else {
    // A helmet or a cap in the accent colour.
    cairo_arc(cr, x, y - r * 0.15, r * 1.05, kPi, 2 * kPi);
    cairo_close_path(cr);
    fillShaded(cr, look.accent);
  }
  // The eye, looking forward.
  cairo_arc(cr, x + r * 0.45, y, r * 0.16, 0, 2 * kPi);
  setColour(cr, rgbOf(0x101010));
  cairo_fill(cr);
  if (look.horns) {
    for (double side : {-0.5, 0.4}) {
      polygon(cr, {x + side * r, y - r * 0.7, x + side * r + 0.04, y - r * 0.8, x + side * r + 0.02, y - r * 1.9});
      fillShaded(cr, rgbOf(0xE8DCC0), 0.006);
    }
  }
}

void drawWalker(cairo_t* cr, const CreatureLook& look, const Pose& pose) {
  const double w = 0.15 * look.bulk;
  const double hipY = -0.46 + pose.bob;
  const double stride = 0.13 * pose.step;
  const Rgb legs = shade(look.body, 0.75);
  // Back leg and back arm first.
  leg(cr, -0.03, hipY, -stride, 0, 0.075 * look.bulk, shade(legs, 0.8));
  if (look.shield) {
    // The shield takes the place of the back arm. A full guard moves its centre from -0.02 to 0.08
    // and lifts it by 0.08.
    const double sx = -0.02 + 0.1 * pose.guard, sy = -0.62 + pose.bob - 0.08 * pose.guard;
    ellipse(cr, sx, sy, 0.11, 0.15);
    fillShaded(cr, look.accent, 0.014);
    ellipse(cr, sx, sy, 0.04, 0.05);
    fillShaded(cr, rgbOf(0xD8C070), 0.006);
  } else {
    limb(cr, -0.04, -0.75 + pose.bob, -0.1 + 0.1 * pose.guard, -0.52 + pose.bob - 0.15 * pose.guard, 0.06,
         shade(look.body, 0.8));
  }
  leg(cr, 0.03, hipY, stride, 0, 0.075 * look.bulk, legs);
  // The body: a tunic widening to the hips.
  polygon(cr, {-w, hipY + 0.06, w, hipY + 0.06, w * 0.85, -0.8 + pose.bob, -w * 0.85, -0.8 + pose.bob});
  fillShaded(cr, look.body);
  cairo_rectangle(cr, -w, hipY - 0.02, 2 * w, 0.04);
  fillShaded(cr, look.accent, 0.008);
  head(cr, 0.02, -0.9 + pose.bob, 0.1, look);
  // The weapon arm: from rest, raised back, then swung forward.
  const double swing = pose.strike;
  // Past a strike of 0.6 the added term slows the turn: without aiming, the angle is 0.25 at rest,
  // -0.89 at 0.6 and -1.15 at 1. The hand follows a different curve, rising by up to 0.22 at half
  // strike and coming down again by the end.
  double angle = 0.25 - swing * 1.9 + 0.5 * (swing > 0.6 ? (swing - 0.6) * 2.5 : 0);
  angle -= pose.aimUp * 0.5;
  const double shoulderX = 0.04, shoulderY = -0.76 + pose.bob;
  double handX = shoulderX + 0.22 * std::sin(kPi / 2 - angle * 0.6) * 0.6 + 0.1 * swing;
  double handY = shoulderY + 0.22 * std::cos(kPi / 2 - angle * 0.6) * 0.6 + 0.12 - 0.22 * std::sin(swing * kPi);
  // An archer's hand is held straight out and ignores the strike. Only aiming moves it, by up to
  // 0.15 upward for an aimUp of 1, with the bow tilting half a radian.
  if (look.weapon == Weapon::Bow) {
    handX = shoulderX + 0.22;
    handY = shoulderY + 0.02 - 0.15 * pose.aimUp;
    angle = -pose.aimUp * 0.5;
  }
  limb(cr, shoulderX, shoulderY, handX, handY, 0.06, look.body);
  // The long weapons are drawn upright, so about a quarter turn lays them forward: at rest 0.25 +
  // 1.37 gives 1.62 radians, just past level. The bow already faces forward and takes its angle
  // unchanged.
  const double weaponAngle = look.weapon == Weapon::Bow ? angle : angle + kPi / 2 - 0.2;
  weaponInHand(cr, look.weapon, handX, handY, weaponAngle, rgbOf(0xD0D4DC));
  cairo_arc(cr, handX, handY, 0.03, 0, 2 * kPi);
  fillShaded(cr, look.skin, 0.006);
}

// Serves both the beast and the dragon, which differ here only in the wings. Bulk lengthens the
// body but leaves its height at 0.17, and legs, neck and mane are placed from that length, so they
// stay attached at any bulk.
void drawBeast(cairo_t* cr, const CreatureLook& look, const Pose& pose, bool wings) {
  const double bodyY = -0.5 + pose.bob;
  const double rx = 0.36 * look.bulk, ry = 0.17;
  const double swing = 0.1 * pose.step;
  const Rgb far = shade(look.body, 0.7);
  // Tail.
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  setColour(cr, shade(look.body, 0.6));
  cairo_set_line_width(cr, 0.04);
  cairo_move_to(cr, -rx * 0.9, bodyY - 0.05);
  cairo_curve_to(cr, -rx * 1.3, bodyY - 0.1, -rx * 1.35, bodyY + 0.15 + 0.05 * pose.step, -rx * 1.5,
                 bodyY + 0.25);
  cairo_stroke(cr);
  // Far legs, the body, near legs.
  leg(cr, rx * 0.6, bodyY + 0.05, rx * 0.6 - swing, 0, 0.07, far, -0.03);
  leg(cr, -rx * 0.6, bodyY + 0.05, -rx * 0.6 + swing, 0, 0.08, far, 0.04);
  if (wings) {
    const double flap = 0.35 * std::sin(pose.step * kPi / 2) + 0.2;
    polygon(cr, {-0.1, bodyY - 0.1, -0.45, bodyY - 0.55 - flap * 0.4, 0.05, bodyY - 0.75 - flap * 0.3, 0.15,
                 bodyY - 0.12});
    fillShaded(cr, shade(look.accent, 0.8));
  }
  ellipse(cr, 0, bodyY, rx, ry);
  fillShaded(cr, look.body);
  leg(cr, rx * 0.55, bodyY + 0.05, rx * 0.55 + swing, 0, 0.075, look.body, -0.03);
  leg(cr, -rx * 0.55, bodyY + 0.05, -rx * 0.55 - swing, 0, 0.085, look.body, 0.04);
  // Neck and head, lunging forward with a strike.
  const double lunge = pose.strike * 0.18;
  // A full strike carries the head 0.18 forward and 0.144 down, and aiming up lifts it by 0.12.
  // The neck, mane and horn are placed from the head, so they follow it.
  const double headX = rx + 0.08 + lunge, headY = bodyY - 0.28 + lunge * 0.8 - pose.aimUp * 0.12;
  limb(cr, rx * 0.6, bodyY - 0.05, headX - 0.04, headY + 0.04, 0.11, look.body);
  ellipse(cr, headX + 0.05, headY, 0.11, 0.07);
  fillShaded(cr, look.body);
  cairo_arc(cr, headX + 0.07, headY - 0.02, 0.014, 0, 2 * kPi);
  setColour(cr, rgbOf(0x101010));
  cairo_fill(cr);
  // Mane or crest.
  polygon(cr, {rx * 0.55, bodyY - 0.12, headX - 0.05, headY - 0.07, headX - 0.02, headY - 0.02, rx * 0.7,
               bodyY - 0.02});
  fillShaded(cr, look.accent, 0.008);
  if (look.horns) {
    polygon(cr, {headX + 0.02, headY - 0.05, headX + 0.06, headY - 0.06, headX + 0.0, headY - 0.2});
    fillShaded(cr, rgbOf(0xE8DCC0), 0.006);
  }
  if (wings) {
    // The 0.6 radian offset keeps the two wings from beating as one: at step 0 this one is raised
    // by about 0.45, the far one by 0.2.
    const double flap = 0.35 * std::sin(pose.step * kPi / 2 + 0.6) + 0.25;
    polygon(cr, {-0.05, bodyY - 0.08, -0.35, bodyY - 0.62 - flap * 0.5, 0.12, bodyY - 0.8 - flap * 0.3, 0.2,
                 bodyY - 0.1});
    fillShaded(cr, look.accent);
  }
}

void drawFlyer(cairo_t* cr, const CreatureLook& look, const Pose& pose) {
  const double hover = -0.25 + pose.bob;
  const double flap = std::sin(pose.step * kPi / 2);
  cairo_save(cr);
  cairo_translate(cr, 0, hover);
  // Far wing, the body, the head, near wing.
  polygon(cr, {-0.05, -0.55, -0.42, -0.85 - 0.25 * flap, -0.28, -0.5, -0.45, -0.45 + 0.2 * flap});
  fillShaded(cr, shade(look.accent, 0.75));
  // The walker's drawing serves as the body between the two wings, its stride cut to 0.3 so the
  // legs barely swing. Bob is left out because the hover offset already holds it, and fall and
  // wince because drawCreature has already tilted the canvas. The values go by position, so they
  // depend on the order of the fields in Pose.
  drawWalker(cr, look, Pose{pose.step * 0.3, 0, pose.strike, pose.aimUp, 0, 0, pose.guard, 0});
  polygon(cr, {0.0, -0.6, -0.3, -1.0 - 0.3 * flap, -0.1, -0.62, -0.38, -0.35 + 0.25 * flap});
  fillShaded(cr, look.accent);
  cairo_restore(cr);
}

void drawSpirit(cairo_t* cr, const CreatureLook& look, const Pose& pose) {
  // A robed shape that floats, its hem waving.
  const double y = pose.bob - 0.05;
  // The outer corners of the hem move in opposite directions: at step 1 the left one drops by 0.04
  // and the right one rises by as much.
  const double wave = 0.04 * pose.step;
  cairo_move_to(cr, -0.18, y + wave);
  cairo_curve_to(cr, -0.2, y - 0.4, -0.16, y - 0.75, 0.0, y - 0.8);
  cairo_curve_to(cr, 0.16, y - 0.75, 0.2, y - 0.4, 0.18, y - wave);
  cairo_line_to(cr, 0.08, y - 0.06 + wave);
  cairo_line_to(cr, 0.0, y - wave);
  cairo_line_to(cr, -0.08, y - 0.06 - wave);
  cairo_close_path(cr);
  fillShaded(cr, look.body);
  head(cr, 0.02, y - 0.86, 0.1, look);
  const double reach = 0.1 + 0.2 * pose.strike;
  limb(cr, 0.05, y - 0.7, 0.05 + reach, y - 0.55 - 0.2 * pose.strike, 0.06, look.body);
  weaponInHand(cr, look.weapon, 0.05 + reach, y - 0.55 - 0.2 * pose.strike, 0.3, rgbOf(0xC8D0E0));
}

// Strike and aimUp are all it reads from the pose, so a machine neither walks nor bobs. The look
// gives only its colours.
void drawMachine(cairo_t* cr, const CreatureLook& look, const Pose& pose) {
  const Rgb wood = look.body;
  cairo_rectangle(cr, -0.4, -0.38, 0.8, 0.14);
  fillShaded(cr, wood);
  for (double x : {-0.26, 0.26}) {
    cairo_arc(cr, x, -0.14, 0.14, 0, 2 * kPi);
    fillShaded(cr, shade(wood, 0.8));
    cairo_arc(cr, x, -0.14, 0.03, 0, 2 * kPi);
    fillShaded(cr, rgbOf(0x505050), 0.006);
  }
  // The throwing arm swings up with a shot.
  cairo_save(cr);
  cairo_translate(cr, -0.1, -0.38);
  // The arm lies along positive x from its pivot, so a negative turn lifts it: 0.4 radians above
  // level at rest, 1.4 at full strike.
  cairo_rotate(cr, -0.4 - 1.0 * pose.strike + 0.3 * pose.aimUp);
  cairo_rectangle(cr, 0, -0.03, 0.55, 0.06);
  fillShaded(cr, shade(wood, 1.15));
  cairo_arc(cr, 0.55, 0, 0.06, 0, 2 * kPi);
  fillShaded(cr, look.accent);
  cairo_restore(cr);
}

}  // namespace

uint32_t TownColourHex(int townType, bool accent) {
  // Each town kind's own pair: a cloth colour and a trim.
  static constexpr uint32_t kCloth[] = {0x3A5AB0, 0x3C8A3A, 0xD8D0B8, 0xA02818,
                                        0x504860, 0x5A3070, 0x9A6030, 0x2E7A70};
  static constexpr uint32_t kTrim[] = {0xE0C050, 0xC8A060, 0x4090D0, 0x302020,
                                       0xA8C0A0, 0xC06080, 0x503020, 0xC0B060};
  // Town types from 0 up wrap round after eight, so 9 shares the colours of 1. A negative type
  // becomes 8, which is past the end of both tables and must be caught before they are read.
  const size_t index = static_cast<size_t>(townType >= 0 ? townType % 8 : 8);
  if (index >= 8) return accent ? 0xB0A080 : 0x807060;  // neutral creatures
  return accent ? kTrim[index] : kCloth[index];
}

// The random numbers are seeded from the creature's code, so a creature looks the same however
// often and in whatever order looks are asked for. They are drawn in sequence, and adding,
// removing or moving a draw changes the later choices. An id out of range gets the default look.
CreatureLook LookOfCreature(int id) {
  CreatureLook look;
  if (id < 0 || id >= kCreatureCount) return look;
  const creatureIdentity& identity = kCreatureIdentities[static_cast<size_t>(id)];
  const uint32_t flags = identity.flags;
  ArtRandom random(std::string(identity.code));
  const bool flies = flags & kCreatureFlies;
  const bool large = flags & kCreatureTwoHexes;
  // The order of the tests matters: a war machine stays a machine whatever its other flags, and
  // large flyers must be picked out before the plain test for large.
  if (flags & kCreatureWarMachine) {
    look.plan = BodyPlan::Machine;
  } else if (flies && large) {
    look.plan = BodyPlan::Dragon;
  } else if (large) {
    look.plan = BodyPlan::Beast;
  } else if (flies) {
    look.plan = (flags & kCreatureUndead) ? BodyPlan::Spirit : BodyPlan::Flyer;
  } else {
    look.plan = BodyPlan::Walker;
  }
  if (flags & kCreatureShoots) {
    look.weapon = random.unit() < 0.6 ? Weapon::Bow : Weapon::Staff;
  } else {
    // The sword is listed twice, which gives it half of the draws.
    static constexpr Weapon kMelee[] = {Weapon::Sword, Weapon::Spear, Weapon::Claws, Weapon::Sword};
    look.weapon = kMelee[random.next() % 4];
  }
  // The town's cloth and trim, each creature turned a little its own way;
  // the upgrade (the second of a pair) a shade richer.
  Rgb cloth = rgbOf(TownColourHex(identity.faction, false));
  Rgb trim = rgbOf(TownColourHex(identity.faction, true));
  // Each channel gets 0x20 plus at most 0x3F, so it lies between 0x20 and 0x5F and cannot carry
  // into its neighbour.
  const Rgb variety = rgbOf(0x202020u + (random.next() & 0x3F3F3Fu));
  cloth = mix(cloth, variety, 0.35 + 0.1 * (identity.level % 3));
  if (id % 2 == 1) cloth = shade(cloth, 1.15), trim = shade(trim, 1.2);
  look.body = cloth;
  look.accent = trim;
  look.skin = (flags & kCreatureUndead) ? rgbOf(0xD8D8C8) : mix(rgbOf(0xE0B090), variety, 0.2);
  look.ghostly = flags & kCreatureUndead;
  // Runs from 0.85 for a small creature of level 0 to 1.53 for a large one of level 6, where 0.85
  // + 0.48 + 0.2 are added up.
  look.bulk = 0.85 + 0.08 * identity.level + (large ? 0.2 : 0);
  // For faction 3 the test ends before the random draw, so the shield and hood below use earlier
  // numbers of the sequence than they would otherwise.
  look.horns = identity.faction == 3 || random.unit() < 0.15;
  look.shield = look.plan == BodyPlan::Walker && look.weapon != Weapon::Bow && random.unit() < 0.5;
  look.hood = look.weapon == Weapon::Staff || random.unit() < 0.2;
  // Mixes from the cloth colour again and replaces the body set above, so it has to come after
  // that assignment.
  if (look.plan == BodyPlan::Beast || look.plan == BodyPlan::Dragon) look.body = mix(cloth, rgbOf(0x806040), 0.3);
  return look;
}

void drawCreature(cairo_t* cr, const CreatureLook& look, const Pose& pose) {
  cairo_save(cr);
  // Falling turns the figure about its feet onto its back; a wince throws
  // it back a little.
  const double tilt = -pose.fall * kPi / 2 * 0.95 - pose.wince * 0.3;
  // Shifting before turning keeps the slide level with the ground whatever the tilt.
  cairo_translate(cr, -pose.fall * 0.1, 0);
  cairo_rotate(cr, tilt);
  switch (look.plan) {
    case BodyPlan::Walker: drawWalker(cr, look, pose); break;
    case BodyPlan::Beast: drawBeast(cr, look, pose, false); break;
    case BodyPlan::Dragon: drawBeast(cr, look, pose, true); break;
    case BodyPlan::Flyer: drawFlyer(cr, look, pose); break;
    case BodyPlan::Spirit: drawSpirit(cr, look, pose); break;
    case BodyPlan::Machine: drawMachine(cr, look, pose); break;
  }
  cairo_restore(cr);
}

// Sets no colour, so the shadow is filled with whatever source the caller has set on that context.
void drawGroundShadow(cairo_t* shadow, double width) {
  ellipse(shadow, 0.02, -0.01, width / 2, 0.05);
  cairo_fill(shadow);
}

// --- Heroes ---

namespace {

// A horse side on, facing right, hooves on the ground; its saddle at
// about (0, -0.5).
void sideHorse(cairo_t* cr, const Rgb& coat, double phase, bool walking) {
  // The legs go through one cycle for each unit of phase and the body through two, so it rises
  // once for every step. A horse that is not walking stands still whatever the phase.
  const double swing = walking ? 0.09 * std::sin(phase * 2 * kPi) : 0.0;
  const double bob = walking ? 0.015 * std::cos(phase * 4 * kPi) : 0.0;
  const double bodyY = -0.42 + bob;
  const Rgb far = shade(coat, 0.7);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  setColour(cr, shade(coat, 0.4));
  cairo_set_line_width(cr, 0.05);
  cairo_move_to(cr, -0.3, bodyY - 0.04);
  cairo_curve_to(cr, -0.42, bodyY, -0.42, bodyY + 0.15, -0.44, bodyY + 0.25);
  cairo_stroke(cr);
  leg(cr, 0.22, bodyY + 0.05, 0.22 - swing, 0, 0.05, far, -0.02);
  leg(cr, -0.22, bodyY + 0.05, -0.22 + swing, 0, 0.055, far, 0.03);
  ellipse(cr, 0, bodyY, 0.32, 0.13);
  fillShaded(cr, coat);
  leg(cr, 0.2, bodyY + 0.05, 0.2 + swing, 0, 0.05, coat, -0.02);
  leg(cr, -0.2, bodyY + 0.05, -0.2 - swing, 0, 0.055, coat, 0.03);
  // Neck and head.
  polygon(cr, {0.18, bodyY - 0.08, 0.3, bodyY - 0.34, 0.38, bodyY - 0.32, 0.3, bodyY + 0.02});
  fillShaded(cr, coat);
  polygon(cr, {0.3, bodyY - 0.36, 0.46, bodyY - 0.26, 0.44, bodyY - 0.2, 0.32, bodyY - 0.26});
  fillShaded(cr, coat);
  polygon(cr, {0.17, bodyY - 0.1, 0.29, bodyY - 0.36, 0.31, bodyY - 0.3, 0.21, bodyY - 0.06});
  fillShaded(cr, shade(coat, 0.45), 0.006);
}

// The front flag means a view along the horse, from ahead or from behind, and leaves out the leg
// that shows only from the side.
void rider(cairo_t* cr, const Rgb& cloak, double bob, bool front) {
  const Rgb skin = rgbOf(0xE4B890);
  const double seat = -0.55 + bob;
  // Cloak and body.
  polygon(cr, {-0.1, seat + 0.02, 0.08, seat + 0.02, 0.06, seat - 0.28, -0.06, seat - 0.28});
  fillShaded(cr, cloak);
  polygon(cr, {-0.06, seat - 0.26, -0.2, seat + 0.06, -0.1, seat + 0.06});
  fillShaded(cr, shade(cloak, 0.7));
  // The leg over the horse's side.
  if (!front) limb(cr, 0.0, seat, 0.08, seat + 0.16, 0.05, shade(cloak, 0.6));
  cairo_arc(cr, 0.0, seat - 0.35, 0.075, 0, 2 * kPi);
  fillShaded(cr, skin);
  cairo_arc(cr, 0.0, seat - 0.37, 0.08, kPi, 2 * kPi);
  cairo_close_path(cr);
  fillShaded(cr, rgbOf(0xB8BCC4));
}

}  // namespace

void lanceTop(int facing, double phase, bool walking, double& x, double& y) {
  // The same bob formula is used in sideHorse and drawMountedHero. The three must stay equal, or
  // lance, rider and horse drift apart while walking.
  const double bob = walking ? 0.015 * std::cos(phase * 4 * kPi) : 0.0;
  switch (facing) {
    case 0: x = 0.12, y = -1.15 + bob; break;
    case 4: x = -0.12, y = -1.15 + bob; break;
    default: x = -0.14, y = -1.18 + bob; break;
  }
}

void drawMountedHero(cairo_t* cr, const Rgb& cloak, const Rgb& coat, int facing, double phase, bool walking) {
  const double bob = walking ? 0.015 * std::cos(phase * 4 * kPi) : 0.0;
  double lx, ly;
  lanceTop(facing, phase, walking, lx, ly);
  const Rgb wood = rgbOf(0x5A3A1C);
  // Facings 0 and 4 look along the horse and return early. Any other value gets the side view
  // facing right, which is narrowed for 1 and 3.
  if (facing == 0 || facing == 4) {
    // Towards or away from the viewer: a narrow horse, the rider above.
    const bool front = facing == 4;
    const double swing = walking ? 0.04 * std::sin(phase * 2 * kPi) : 0.0;
    // The feet swing towards each other and apart again: when walking they stand at -0.04 and 0.04
    // at phase 0.25, and at -0.12 and 0.12 at phase 0.75.
    for (double x : {-0.08, 0.08}) limb(cr, x, -0.35, x + (x < 0 ? swing : -swing), 0, 0.055, shade(coat, 0.8));
    ellipse(cr, 0, -0.42 + bob, 0.13, 0.15);
    fillShaded(cr, coat);
    if (front) {
      polygon(cr, {-0.06, -0.5 + bob, 0.06, -0.5 + bob, 0.05, -0.72 + bob, -0.05, -0.72 + bob});
      fillShaded(cr, coat);
    }
    limb(cr, lx, ly, lx, -0.3, 0.02, wood);
    rider(cr, cloak, bob, true);
    // Seen from behind, the tail is nearest to the viewer, so it goes on after the rider.
    if (!front) {
      polygon(cr, {-0.04, -0.3 + bob, 0.04, -0.3 + bob, 0.0, -0.2 + bob});
      fillShaded(cr, shade(coat, 0.45), 0.006);
    }
    return;
  }
  cairo_save(cr);
  // North-east and south-east are the side view turned a little.
  if (facing == 1) cairo_scale(cr, 0.85, 1.0);
  if (facing == 3) cairo_scale(cr, 0.9, 1.0);
  sideHorse(cr, coat, phase, walking);
  limb(cr, lx, ly, lx + 0.02, -0.3, 0.02, wood);
  rider(cr, cloak, bob, false);
  cairo_restore(cr);
}

// The edge at x 0, from y 0 to 0.14, does not wave, so the cloth stays fixed there while the rest
// ripples to the left. For the owner plane the colour argument is ignored: the shape is filled
// with the caller's source and gets no outline.
void drawPennant(cairo_t* cr, const Rgb& colour, double wave, bool ownerPlane) {
  const double w = std::sin(wave * 2 * kPi) * 0.04;
  cairo_move_to(cr, 0, 0);
  cairo_curve_to(cr, -0.1, -0.02 + w, -0.18, 0.03 - w, -0.3, 0.05 + w);
  cairo_line_to(cr, -0.18, 0.09);
  cairo_curve_to(cr, -0.12, 0.12 + w, -0.06, 0.1 - w, 0, 0.14);
  cairo_close_path(cr);
  if (ownerPlane) {
    cairo_fill(cr);
  } else {
    fillShaded(cr, colour, 0.01);
  }
}

void drawBoat(cairo_t* cr, int kind, int facing, double phase) {
  const double rock = 0.02 * std::sin(phase * 2 * kPi);
  static constexpr uint32_t kHulls[] = {0x7A4A22, 0x5C3A1E, 0x8A6A40};
  // Adding 3 before the remainder keeps the index from going negative for kind 0, which gets the
  // third hull. Kinds 1 to 3 get the hulls in order.
  const Rgb hull = rgbOf(kHulls[static_cast<size_t>((kind - 1 + 3) % 3)]);
  const Rgb sail = kind == 2 ? rgbOf(0xB04040) : kind == 3 ? rgbOf(0x40407A) : rgbOf(0xEEE6D0);
  cairo_save(cr);
  // The boat rocks about the origin at the bottom of its hull, by at most 0.02 radians, so the
  // masthead sways more than the hull.
  cairo_rotate(cr, rock);
  const bool along = facing == 0 || facing == 4;
  // Seen end on, the hull shrinks to 0.28. Facing 2 shows its full 0.7, and the remaining facings
  // use 0.55.
  const double length = along ? 0.28 : (facing == 2 ? 0.7 : 0.55);
  cairo_move_to(cr, -length / 2, -0.2);
  cairo_line_to(cr, length / 2 + 0.08, -0.22);
  cairo_curve_to(cr, length / 2, -0.02, length / 2 - 0.1, 0.0, 0, 0.0);
  cairo_curve_to(cr, -length / 2 + 0.05, 0.0, -length / 2, -0.1, -length / 2, -0.2);
  cairo_close_path(cr);
  fillShaded(cr, hull, 0.015);
  limb(cr, 0, -0.2, 0, -0.95, 0.025, rgbOf(0x4A3018));
  const double sailWidth = along ? 0.22 : 0.3;
  polygon(cr, {-sailWidth, -0.88, sailWidth, -0.88, sailWidth * 0.9, -0.32, -sailWidth * 0.9, -0.32});
  fillShaded(cr, sail, 0.012);
  cairo_restore(cr);
}

}  // namespace datakit
