// The siege targets and what damage does to them: a piece's hit points go
// down, a fallen wall section opens its wall hex, the fallen gate is
// destroyed, and a fallen tower or keep loses its archer's cover.
#include "game/combat/siege_targets.h"

#include "game/combat/combat_manager.h"
#include "game/shell/random.h"

#include <algorithm>
#include <cstdlib>

namespace {

// The cover pieces (with their archers) of the upper tower, the lower tower
// and the keep.
constexpr int kUpperTowerCover = 17;
constexpr int kLowerTowerCover = 16;
constexpr int kKeepCover = 15;
// Farther than any two targets lie apart.
constexpr int kNoCandidateDistance = 50;

}  // namespace

const siegeTarget gSiegeTargets[kSiegeTargets] = {
    {255, -1, 586, 48, 5},  {29, 1, 564, 128, 6},   {62, 4, 520, 212, 8},   {96, 5, 498, 296, 9},
    {130, 7, 520, 380, 10}, {182, 10, 586, 506, 12}, {183, -1, 630, 506, 13}, {254, -1, 762, 212, 14},
};

int combatManager::GetSiegeTargetAtHex(int hex) const {
  for (int target = 0; target < kSiegeTargets; ++target) {
    if (gSiegeTargets[target].hex == hex) return target;
  }
  return -1;
}

int combatManager::GetSiegeTargetHitPoints(int target) const {
  if (target < 0 || target >= kSiegeTargets) return 0;
  return wallHitPoints[gSiegeTargets[target].piece];
}

void combatManager::DamageSiegeTarget(int target, int damage) {
  if (target < 0 || target >= kSiegeTargets || damage < 1) return;
  const siegeTarget& aimed = gSiegeTargets[target];
  const int left = std::max(0, wallHitPoints[aimed.piece] - damage);
  if (left == 0) {
    auto fall = [this](int piece) { wallHitPoints[piece] = wallPictureState[piece] = 0; };
    switch (target) {
      case kUpperTowerTarget: fall(kUpperTowerCover); break;
      case kLowerTowerTarget: fall(kLowerTowerCover); break;
      case kKeepTarget: fall(kKeepCover); break;
      case kGateTarget: gateState = 0; break;
      default:
        if (aimed.wallRow >= 0 && aimed.wallRow < kBattleRows) {
          hexes[gWallHexByRow[aimed.wallRow]].features &= ~kHexBlocked;
        }
        break;
    }
  }
  wallHitPoints[aimed.piece] = left;
  wallPictureState[aimed.piece] = left > 0 ? 1 : 0;
}

int PickNearbyWallTarget(const combatManager* battle, int target, const int* candidates, int count) {
  int best = target;
  int bestDistance = kNoCandidateDistance;
  for (int i = 0; battle && i < count; ++i) {
    const int candidate = candidates[i];
    if (candidate == target || !battle->IsSiegeTargetStanding(candidate)) continue;
    const int distance = std::abs(candidate - target);
    if (distance < bestDistance || (distance == bestDistance && RandomBetween(1, 100) <= 50)) {
      best = candidate;
      bestDistance = distance;
    }
  }
  return best;
}
