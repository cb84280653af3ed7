// The animation pieces of combat that stand on their own: the effect table
// and the one effect sprite kept loaded, a shooter's launch point and pose,
// and the arc of a thrown boulder.
#include "game/combat/combat_animation.h"

#include "game/combat/combat_manager.h"
#include "game/heroes/creature_table.h"
#include "game/resources/bitmap16.h"
#include "game/resources/sprite.h"
#include "game/resources/sprite_frame.h"
#include "game/shell/preferences.h"
#include "game/shell/timing.h"
#include "game/ui/window_manager.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <numbers>

namespace {

constexpr int kPlacementCentreBottom = 0;
constexpr int kPlacementCentre = 1;
constexpr int kPlacementStackBase = 2;
constexpr int kPlacementStackFront = 3;
constexpr int kPlacementLeftEdge = 4;
constexpr int kPlacementWholeField = 15;
constexpr int kArcStepDelay = 100;
constexpr int kFieldBottom = 555;

int placementOf(int effect) {
  static constexpr int kWhole[] = {12, 13, 72};
  static constexpr int kStackBase[] = {1, 37};
  static constexpr int kLeftEdge[] = {43, 44, 47, 55, 58, 59, 60, 61, 62, 63, 65, 66};
  static constexpr int kBottom[] = {0, 10, 19, 22, 23, 24, 26, 31, 32, 33, 34, 49, 57, 68, 70, 77, 81};
  auto in = [effect](const auto& list) { return std::find(std::begin(list), std::end(list), effect) != std::end(list); };
  if (in(kWhole)) return kPlacementWholeField;
  if (in(kStackBase)) return kPlacementStackBase;
  if (effect == 78) return kPlacementStackFront;
  if (in(kLeftEdge)) return kPlacementLeftEdge;
  if (in(kBottom)) return kPlacementCentreBottom;
  return kPlacementCentre;
}

bool mirroredEffect(int effect) {
  static constexpr int kMirrored[] = {0, 14, 15, 29, 46, 50, 52, 72, 74, 79};
  return std::find(std::begin(kMirrored), std::end(kMirrored), effect) != std::end(kMirrored);
}

}  // namespace

int EffectFlags(int effect) {
  if (effect < 0 || effect >= kEffectCount) return 0;
  return placementOf(effect) | (mirroredEffect(effect) ? kEffectMirrored : 0);
}

int ChooseAngleFrame(double angle, const float* angles, int count) {
  for (int i = 1; i < count; ++i) {
    if (angle > (static_cast<double>(angles[i]) + angles[i - 1]) / 2) return i - 1;
  }
  return std::max(0, count - 1);
}

missileLaunch GetMissileLaunch(int creature, int x, int y, bool facingRight, int targetX, int targetY,
                               const CSprite* missile) {
  creatureAnimation none;
  const creatureAnimation& a =
      creature >= 0 && creature < kCreatureCount ? gCreatureAnimations[static_cast<size_t>(creature)] : none;
  missileLaunch launch;
  auto from = [&](int pose) {
    launch.x = facingRight ? x + a.missileOffsets[pose * 2] : x - a.missileOffsets[pose * 2];
    launch.y = y + a.missileOffsets[pose * 2 + 1];
  };
  from(1);
  double angle = 0;
  if (targetX == launch.x) {
    angle = targetY <= launch.y ? 90 : -90;
  } else {
    angle = std::atan(-static_cast<double>(targetY - launch.y) / std::abs(targetX - launch.x)) * 180 /
            std::numbers::pi;
  }
  const int frames = missile ? missile->FrameCount(0) : 0;
  launch.frame = frames > 0 ? std::min(ChooseAngleFrame(angle, a.missileAngles, static_cast<int>(std::size(a.missileAngles))), frames - 1) : 0;
  const int pose = angle > 25 ? 0 : angle > -25 ? 1 : 2;
  launch.group = kGroupShootUp + pose;
  from(pose);
  return launch;
}

CSprite* combatManager::GetEffectSprite(int effect) {
  const char* name = EffectSpriteName(effect);
  if (!name) return nullptr;
  if (effectIndex == effect && effectSprite) return effectSprite;
  ResourceManager::ReleaseSprite(effectSprite);
  effectSprite = ResourceManager::GetSprite(name);
  effectIndex = effectSprite ? effect : -1;
  effectFrame = 0;
  return effectSprite;
}

void combatManager::AnimateArcMissile(int fromX, int fromY, int toX, int toY, const CSprite* sprite) {
  if (IsBattleHidden() || !sprite || !gWindowManager) return;
  const int dx = toX - fromX;
  const int dy = toY - fromY;
  const int n = (static_cast<int>(std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy)) + 10) / 20;
  // A throw too short for one step shows nothing.
  if (n <= 0) return;
  const int frames = sprite->FrameCount(0);
  if (frames <= 0) return;
  const CSpriteFrame* first = sprite->GetFrame(0, 0);
  const int width = first ? first->GetFullWidth() : 0;
  const int height = first ? first->GetFullHeight() : 0;
  const int k = 2 * std::abs(dx) / n;
  const int startX = fromX - width / 2;
  const int startY = fromY - height / 2;
  Bitmap16Bit* screen = gWindowManager->GetBackBuffer();
  if (!screen) return;
  Bitmap16Bit saved(width, height);
  int frame = 0;
  int lastX = startX, lastY = startY;
  int deadline = GetTickCount();
  for (int j = 0; j < n; ++j) {
    const int x = j == 0 ? startX : startX + (j * dx) / n;
    const int y = j == 0 ? startY : startY + j * (dy - (n - j) * k) / n;
    saved.FillRect(0, 0, width, height, 0);
    screen->DrawToBitmap(std::max(0, x), std::max(0, y), width, height, saved, std::max(0, x) - x, std::max(0, y) - y,
                         false);
    sprite->DrawFrame(0, frame, 0, 0, width, height, *screen, x, y, false, true);
    const int left = std::max(0, std::min(x, lastX));
    const int top = std::max(0, std::min(y, lastY));
    const int right = std::max(x, lastX) + width;
    const int bottom = std::min(kFieldBottom + 1, std::max(y, lastY) + height);
    if (right > left && bottom > top) gWindowManager->UpdateScreenRect(left, top, right - left, bottom - top);
    saved.DrawToBitmap(std::max(0, x) - x, std::max(0, y) - y, width, height, *screen, std::max(0, x), std::max(0, y),
                       false);
    frame = (frame + 1) % frames;
    lastX = x;
    lastY = y;
    deadline += static_cast<int>(kArcStepDelay * CombatSpeedFactor(gPreferences.combatSpeed));
    WaitUntilTick(deadline);
  }
}
