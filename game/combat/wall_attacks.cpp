// Attacks on a siege's works by the catapult and the wall-breaking
// creatures: the shots of a wall attack, each shot's damage and aim, and
// the shot as a shown battle shows it. A hidden battle deals the same
// damage with the same rolls.
#include "game/combat/battle_view.h"
#include "game/combat/combat_animation.h"
#include "game/combat/combat_manager.h"
#include "game/combat/siege_targets.h"
#include "game/heroes/hero_record.h"
#include "game/heroes/movement_tables.h"
#include "game/heroes/skill_ids.h"
#include "game/resources/sprite.h"
#include "game/resources/sprite_frame.h"
#include "game/shell/random.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr int kLesserWallBreaker = 94;
constexpr int kGreaterWallBreaker = 95;
// Columns of a wall-attack row: the chances (%) to hit the keep, a tower,
// the gate and a wall section, the number of shots, and the chances of no
// damage and of 1 damage (the rest does 2).
constexpr int kKeepChance = 0;
constexpr int kTowerChance = 1;
constexpr int kGateChance = 2;
constexpr int kWallChance = 3;
constexpr int kShotsColumn = 4;
constexpr int kNoDamageChance = 5;
constexpr int kOneDamageChance = 6;
// The explosion's frame on which a hit takes effect.
constexpr int kImpactFrame = 5;
constexpr int kExplosionFrameDelay = 100;
constexpr int kWallShotSoundTimeout = 10000;
// Where a missed shot may land instead, and where an attack goes on when
// its target falls.
constexpr int kMissTargets[] = {1, 2, 5, 6};
constexpr int kAllTargets[] = {0, 1, 2, 3, 4, 5, 6, 7};

// The wall-attack row of the stack: the wall breakers their own, the
// catapult its hero's ballistics level, anyone else the first.
int wallAttackRow(const combatStack& stack) {
  switch (stack.creatureType) {
    case kLesserWallBreaker: return 1;
    case kGreaterWallBreaker: return 2;
    case kCreatureCatapult: {
      const hero* h = stack.GetControllingHero();
      return h ? std::clamp<int>(h->skillLevel[kSecondarySkillBallistics], 0, kBallisticsRows - 1) : 0;
    }
    default: return 0;
  }
}

}  // namespace

int WallShotImpactFrame(int frames) { return std::min(kImpactFrame, frames - 1); }

void combatStack::AttackWalls(int h) {
  combatManager* battle = battle_;
  if (!battle) return;
  int target = battle->GetSiegeTargetAtHex(h);
  // An order at something that is no part of the works does nothing.
  if (target < 0) return;
  battle->Drawn().SetActiveOutline(false);
  battle->ClearHoverHighlight(true);
  const int row = wallAttackRow(*this);
  const int shots = gBallisticsTable[row][kShotsColumn];
  for (int shot = 0; shot < shots; ++shot) {
    ShootAtWall(target, row);
    if (shot + 1 < shots && !battle->IsSiegeTargetStanding(target)) {
      target = PickNearbyWallTarget(battle, target, kAllTargets, static_cast<int>(std::size(kAllTargets)));
      if (!battle->IsSiegeTargetStanding(target)) break;
    }
  }
  battle->Drawn().SetActiveOutline(true);
}

void combatStack::ShootAtWall(int target, int row) {
  if (target < 0 || target >= kSiegeTargets || row < 0 || row >= kBallisticsRows) return;
  const uint8_t* cells = gBallisticsTable[row];
  int roll = RandomBetween(1, 100) - cells[kNoDamageChance];
  const int damage = roll <= 0 ? 0 : roll - cells[kOneDamageChance] <= 0 ? 1 : 2;
  int chance = cells[kWallChance];
  if (target == kUpperTowerTarget || target == kLowerTowerTarget) chance = cells[kTowerChance];
  if (target == kGateTarget) chance = cells[kGateChance];
  if (target == kKeepTarget) chance = cells[kKeepChance];
  if (chance < RandomBetween(1, 100)) {
    target = PickNearbyWallTarget(battle_, target, kMissTargets, static_cast<int>(std::size(kMissTargets)));
  }
  AnimateWallShot(target, damage);
}

void combatStack::AnimateWallShot(int target, int damage) {
  combatManager* battle = battle_;
  if (!battle || target < 0 || target >= kSiegeTargets) return;
  battleView& view = battle->View();
  // The damage is dealt at the explosion's impact, however many frames it
  // has, so a shown battle ends as the hidden one does.
  view.BeginWallShot(*this, target, damage);
  battle->DamageSiegeTarget(target, damage);
  view.FinishWallShot(*this);
  BreakSpellsOnEvent(1);
}

// --- The shot as a shown battle shows it ---

void combatStack::ShowWallShot(int target, int damage, wallShotShown& shown) {
  shown = wallShotShown{};
  combatManager* battle = battle_;
  if (!battle || !IsValidHex(hex) || target < 0 || target >= kSiegeTargets) return;
  const siegeTarget& aimed = gSiegeTargets[target];
  const combatHex& cell = battle->hexes[hex];
  const missileLaunch launch =
      GetMissileLaunch(creatureType, cell.x, cell.y, FacesRight(), aimed.aimX, aimed.aimY, missileSprite);
  const char* sampleName = damage > 0 ? "WallHit.82m" : "WallMiss.82m";
  battle->ClearRedrawMarks();
  battle->MarkStack(side, index);
  battle->DrawBattlefield(true, true, false, 0, true, false);
  PlaySound(kSoundShoot);
  const int groupFrames = sprite ? sprite->FrameCount(launch.group) : 0;
  const int frames = animation.value23 > 0 ? std::min(animation.value23, groupFrames) : groupFrames;
  stackFigure* figure = Figure();
  if (figure) figure->animGroup = launch.group;
  for (int k = 0; k < frames; ++k) {
    if (figure) figure->animFrame = k;
    battle->ClearRedrawMarks();
    battle->MarkStack(side, index);
    battle->DrawBattlefield(true, true, false, animation.time2 / frames, true, true);
  }
  ShowPose(kGroupStanding, 0);
  battle->ClearRedrawMarks();
  battle->MarkStack(side, index);
  battle->DrawBattlefield(true, true, false, 0, true, false);
  AnimateArcMissile(launch.x, launch.y, aimed.aimX, aimed.aimY, missileSprite);
  shown.sample = PlayNamedSample(sampleName);
  shown.explosion = ResourceManager::GetSprite(damage > 0 ? "SGEXPL.DEF" : "CSGRCK.DEF");
  const CSpriteFrame* first = shown.explosion ? shown.explosion->GetFrame(0, 0) : nullptr;
  if (first) {
    shown.left = aimed.aimX - first->GetFullWidth() / 2;
    shown.top = aimed.aimY - first->GetFullHeight() / 2;
  }
  const int impact = first ? WallShotImpactFrame(shown.explosion->FrameCount(0)) : -1;
  for (; shown.nextFrame <= impact; ++shown.nextFrame) {
    battle->DrawBattlefield(false, false, false, kExplosionFrameDelay, true, true);
    DrawSpriteClipped(battle->Drawn(), shown.explosion, 0, shown.nextFrame, shown.left, shown.top, false);
    battle->ShowBattlefield();
  }
}

void combatStack::FinishWallShot(wallShotShown& shown) {
  combatManager* battle = battle_;
  if (!battle) return;
  const int frames = shown.explosion && shown.explosion->GetFrame(0, 0) ? shown.explosion->FrameCount(0) : 0;
  for (; shown.nextFrame < frames; ++shown.nextFrame) {
    battle->DrawBattlefield(false, false, false, kExplosionFrameDelay, true, true);
    DrawSpriteClipped(battle->Drawn(), shown.explosion, 0, shown.nextFrame, shown.left, shown.top, false);
    battle->ShowBattlefield();
  }
  ResourceManager::ReleaseSprite(shown.explosion);
  shown.explosion = nullptr;
  battle->DrawBattlefield(true, false, false, 0, true, false);
  WaitSound(kSoundShoot);
  WaitAndReleaseSample(shown.sample, kWallShotSoundTimeout);
  shown.sample = gEmptySampleHandle;
}
