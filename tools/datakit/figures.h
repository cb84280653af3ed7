// The kit's figures: creatures (a body plan and colours from the creature's
// table row) in every pose of their animations, heroes on horseback, boats,
// and the shadows they cast. Each is drawn facing right with its feet at
// the origin, in units of its own height; the caller translates and scales.
#pragma once

#include "tools/datakit/canvas.h"

#include <cstdint>

namespace datakit {

enum class BodyPlan { Walker, Beast, Flyer, Dragon, Spirit, Machine };
enum class Weapon { Sword, Spear, Bow, Staff, Claws, None };

struct CreatureLook {
  BodyPlan plan = BodyPlan::Walker;
  Weapon weapon = Weapon::Sword;
  Rgb body;    // clothing, hide or armour
  Rgb accent;  // trim, crest, wings
  Rgb skin;    // face, hands, bare parts
  double bulk = 1.0;  // width against height
  bool horns = false;
  bool shield = false;
  bool hood = false;
  bool ghostly = false;
};

// The look of a creature of the table, from its town, level, flags and code.
CreatureLook LookOfCreature(int id);
// A town type's two colours (0xRRGGBB).
uint32_t TownColourHex(int townType, bool accent);

// One moment of an animation.
struct Pose {
  double step = 0;    // walking: -1..1, the legs' swing
  double bob = 0;     // up and down, in units
  double strike = 0;  // 0 rest, 1 the blow landing
  double aimUp = 0;   // shots and strikes: -1 down .. 1 up
  double wince = 0;   // 0..1 thrown back
  double fall = 0;    // dying: 0 standing .. 1 lying
  double guard = 0;   // 0..1 shield or arms raised
  double turn = 0;    // 0 side on .. 1 facing the viewer
};

void drawCreature(cairo_t* cr, const CreatureLook& look, const Pose& pose);
// The ground shadow under a figure of that width (in units).
void drawGroundShadow(cairo_t* shadow, double width);

// A hero on horseback facing 0 north, 1 north-east, 2 east, 3 south-east or
// 4 south; phase 0..1 through a stride (walking) or idle.
void drawMountedHero(cairo_t* cr, const Rgb& cloak, const Rgb& horse, int facing, double phase, bool walking);
// The pennant a hero carries: its pole top is at the origin of the rider's
// lance; wave 0..1.
void drawPennant(cairo_t* cr, const Rgb& colour, double wave, bool ownerPlane);
// Where the lance's top is, for a facing, in the hero's units.
void lanceTop(int facing, double phase, bool walking, double& x, double& y);
// A boat of a kind (1-3) facing like a hero; phase rocks it.
void drawBoat(cairo_t* cr, int kind, int facing, double phase);

}  // namespace datakit
