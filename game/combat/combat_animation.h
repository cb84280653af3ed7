// The animation pieces of combat: the spell effect table, a shooter's
// launch point and pose, and the frame of a missile by its flight's angle.
#pragma once

#include "game/heroes/creature_sprite_groups.h"

class CSprite;
class combatManager;

inline constexpr int kEffectCount = 82;
// The low four bits of an effect's flags place it; this bit mirrors it.
inline constexpr int kEffectMirrored = 0x100;
// A stack's sound slots the sequences play.
inline constexpr int kSoundAttack = 1;
inline constexpr int kSoundWince = 2;
inline constexpr int kSoundShoot = 3;
inline constexpr int kSoundKill = 4;
inline constexpr int kSoundDefend = 5;

inline constexpr const char* kEffectNames[kEffectCount] = {
    "C10spW.def",   "C11spA0.def",  "C01spA0.def",  "C02spA0.def",  "C01spE0.def",  "C02spE0.def",  "C02spF0.def",
    "C04spA0.def",  "C04spE0.def",  "C04spF0.def",  "C05spE0.def",  "C05spF0.def",  "C06spF0.def",  "C07spA0.def",
    "C07spA1.def",  "C07spE0.def",  "C08spE0.def",  "C08spF0.def",  "C09spA0.def",  "C09spE0.def",  "C09spW0.def",
    "C10spA0.def",  "C11spE0.def",  "C11spF0.def",  "C11spW0.def",  "C12spA0.def",  "C13spA0.def",  "C13spE0.def",
    "C13spW0.def",  "C14spA0.def",  "C14spE0.def",  "C15spA0.def",  "C15spE0.def",  "C15spE9.def",  "C18spW0.def",
    "C01spF0.def",  "C01spW0.def",  "C03spA0.def",  "C03spA1.def",  "C03spW0.def",  "C04spW0.def",  "C05spW0.def",
    "C06spW0.def",  "C07spF0.def",  "C07spF9.def",  "C07spW0.def",  "C08spW5.def",  "C09spF0.def",  "C10spF0.def",
    "C11spA1.def",  "C12spE0.def",  "C12spF0.def",  "C12spF1.def",  "C13spF.def",   "C16spE0.def",  "C17spE0.def",
    "C17spW0.def",  "C09spF3.def",  "C17spE2.def",  "C09spF2.def",  "C15spE2.def",  "C15spE11.def", "C07spF2.def",
    "C07spF11.def", "C20SPX.DEF",   "C07spF60.def", "C07spF62.def", "sp11_.def",    "sp02_.def",    "sp05_.def",
    "sp10_.def",    "sp01_.def",    "sp04_.def",    "sp03_.def",    "sp06_.def",    "sp07_A.def",   "sp07_B.def",
    "sp08_.def",    "sp09_.def",    "sp12_.def",    "c07spe0.def",  "poof.def",
};

// The effect's sprite name (the data kit draws them too); null outside
// the table.
inline const char* EffectSpriteName(int effect) {
  return effect >= 0 && effect < kEffectCount ? kEffectNames[effect] : nullptr;
}
int EffectFlags(int effect);

// The angles of a creature's missile frames (and of a tower's arrow).
inline constexpr int kMissileAngleCount = 12;

// The first frame i - 1 whose angle list entries i - 1 and i the angle
// lies above the middle of (the last frame when none).
int ChooseAngleFrame(double angle, const float* angles, int count);

struct missileLaunch {
  int x = 0;
  int y = 0;
  int group = kGroupShootUp + 1;
  int frame = 0;
};
// Where a shot of the creature standing at (x, y) leaves, with its
// shooting group and the missile's frame (0 without a missile sprite).
missileLaunch GetMissileLaunch(int creature, int x, int y, bool facingRight, int targetX, int targetY,
                               const CSprite* missile);

// Flights over the shown battlefield, from one screen point to the other,
// at the combat speed: a boulder thrown in an arc (a throw shorter than
// one step shows nothing), and a tower's arrow, one sprite whose frame
// fits the flight's angle.
void AnimateArcMissile(int fromX, int fromY, int toX, int toY, const CSprite* sprite);
void AnimateTowerMissile(int fromX, int fromY, int toX, int toY, const float* angles, const CSprite* sprite);

// The frame counts of an exchange's reactions: the longest blow, the
// longest death or wince of the others, the effect's, and the frames the
// whole sequence lasts (a victim's reaction starts on the blow's last frame).
struct reactionTiming {
  int effectFrames = 0;
  int strikeFrames = 0;
  int reactionFrames = 0;
  int total = 0;
};
// Over the stacks whose reaction group is chosen.
reactionTiming PlanReactions(const combatManager& battle, int effectFrames);
