// The damage spells and their geometry: the axial pairs the spell areas
// are measured in, the bolt's drawing, and the casts of the spells that
// deal damage (one stack, a chain, an area, the whole field) as the spell
// table's records name them. The battle's own members (GetSpellDamage,
// AdjustSpellDamage, ApplyProtectionSpells, the area collections, the
// chain's search, the marked stacks' animation and the bolt) are declared
// with the combat manager; their bodies are in damage_spells.cpp,
// spell_areas.cpp and chain_lightning.cpp.
#pragma once

#include <utility>

class combatManager;
struct spellCast;

// A hex as an axial pair (a, b): a = column - (row + 1) / 2,
// b = column + row / 2.
struct axialPair {
  int a = 0;
  int b = 0;
  bool operator==(const axialPair&) const = default;
};
axialPair HexToAxial(int hex);
// The hex of the pair; -1 unless its column is 1-15 and its row 0-10
// (the edge columns belong to no area).
int AxialToHex(axialPair pair);
// Steps between two pairs: |da| + |db| when exactly one of them is
// negative, else the larger of the two.
int AxialDistance(axialPair from, axialPair to);

// What a bolt looks like and how it moves: branches split off while the
// branch length is above 0; the stroke narrows from widest to narrowest
// as a walker nears its target; its heading wanders by a deviation between
// the jitter bounds (hundredths of a radian), the larger the farther off;
// each frame every walker takes stepsPerFrame steps, and the frame lasts
// frameTime ms times the combat speed factor. With hidePointer the mouse
// pointer is hidden while it is drawn and the battlefield redrawn after.
struct boltDrawing {
  int branchLength = 0;
  int widestStroke = 9;
  int narrowestStroke = 2;
  int colour = 305;
  int jitterLow = 10;
  int jitterHigh = 80;
  int stepsPerFrame = 8;
  int frameTime = 0;
  bool hidePointer = false;
};
// The bolt between two stacks of a chain: no branches, stroke 9 to 2,
// colour 305, jitter 10-80, no frame time.
boltDrawing ChainBoltDrawing(int stepsPerFrame);

// The screen point the side's hero casts from: the casting hand of its
// figure, mirrored for side 1; (0, 0) for a side without a hero.
std::pair<int, int> HeroCastPoint(const combatManager& battle, int side);

// The casts of the damage spells, as the spell table's records name them:
// 15-18 on the cast's target, 19 from the target's hex, 20-23 around the
// hex, 24 and 25 on every stack, 26 on every stack with the storm over the
// field.
void CastTargetDamageSpell(const spellCast& cast);
void CastChainLightningSpell(const spellCast& cast);
void CastAreaDamage(const spellCast& cast);
void CastFieldDamageSpell(const spellCast& cast);
void CastFireStorm(const spellCast& cast);
