// The animation of one hero step: the view scrolls under the hero a few
// pixels a frame at the hero-move speed of the preferences, paced by the
// shell clock.
#include "game/adventure/adv_manager.h"

#include "game/adventure/map_view.h"
#include "game/heroes/hero_record.h"
#include "game/shell/preferences.h"
#include "game/shell/timing.h"
#include "game/state/player.h"
#include "game/state/turn_state.h"
#include "game/ui/window_manager.h"

#include <algorithm>

namespace {

constexpr int kSpeeds = 5;
constexpr heroStepTiming kStepTimings[kSpeeds] = {{2, 100, 16}, {8, 50, 4}, {10, 50, 3}, {16, 50, 2}, {0, 0, 0}};
// At speed 2 the middle frame moves 12 pixels, so three frames make a cell.
constexpr int kSpeedTwoMiddlePixels = 12;
// The screen rectangle a step redraws: the map view with its border.
constexpr int kStepRectX = 0, kStepRectY = 8, kStepRectWidth = 608, kStepRectHeight = 544;

int startOffset(int delta) { return delta < 0 ? -kCellPixels : delta > 0 ? kCellPixels : 0; }

}  // namespace

heroStepTiming HeroStepTiming(int speed) { return kStepTimings[std::clamp(speed, 0, kSpeeds - 1)]; }

// The other players' speed field holds 2-5 where the table ends at 4: the
// fastest setting is taken as no animation, never read past the table.
int HeroMoveSpeed() {
  const bool own = gTurn.IsLocalHumanTurn();
  return std::clamp(own ? gPreferences.ownMoveSpeed : gPreferences.otherMoveSpeed, 0, kSpeeds - 1);
}

void advManager::AnimateHeroStep(hero& h, int direction, int dx, int dy) {
  scrollOffsetX = scrollOffsetY = 0;
  SetHeroMoveFacing(direction);
  busyWalking = 1;
  h.placement.x = static_cast<int16_t>(h.placement.x + dx);
  h.placement.y = static_cast<int16_t>(h.placement.y + dy);
  if (gMapAnimationOn) {
    const heroStepTiming timing = HeroStepTiming(HeroMoveSpeed());
    viewPos = mapPoint::Pack(h.placement.x - kMapViewCentreX, h.placement.y - kMapViewCentreY, h.placement.level);
    if (timing.frames == 0) {
      RedrawMapView(true);
      if (gWindowManager) gWindowManager->UpdateScreenRect(kStepRectX, kStepRectY, kStepRectWidth, kStepRectHeight);
    } else {
      scrollOffsetX = startOffset(dx);
      scrollOffsetY = startOffset(dy);
      for (int frame = 0; frame < timing.frames; ++frame) {
        const uint32_t deadline = static_cast<uint32_t>(GetTickCount()) + timing.milliseconds;
        const int pixels = timing.frames == 3 && frame == 1 ? kSpeedTwoMiddlePixels : timing.pixels;
        scrollOffsetX -= dx * pixels;
        scrollOffsetY -= dy * pixels;
        RedrawMapView(true);
        if (gWindowManager) {
          gWindowManager->UpdateScreenRect(kStepRectX, kStepRectY, kStepRectWidth, kStepRectHeight);
        }
        const int32_t wait = static_cast<int32_t>(deadline - static_cast<uint32_t>(GetTickCount()));
        if (wait > 0) DelayMilliseconds(static_cast<uint32_t>(wait));
      }
    }
  }
  busyWalking = 0;
}
