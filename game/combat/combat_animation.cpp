// The animation pieces of combat: the effect table and the one effect
// sprite kept loaded, a shooter's launch point and pose, the flights of
// missiles (a stack's shot, a thrown boulder, a spell's missile, a tower's
// arrow) and the effects played over a stack or at a hex.
#include "game/combat/combat_animation.h"

#include "game/combat/combat_manager.h"
#include "game/heroes/creature_table.h"
#include "game/resources/bitmap16.h"
#include "game/resources/sprite.h"
#include "game/resources/sprite_frame.h"
#include "game/shell/display.h"
#include "game/shell/preferences.h"
#include "game/shell/timing.h"
#include "game/ui/window_manager.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <numbers>
#include <utility>

namespace {

// Placements fill the low four bits of EffectFlags, read back with & 0xF, so a new one must stay
// within 0-15 and clear of kEffectMirrored.
constexpr int kPlacementCentreBottom = 0;
constexpr int kPlacementCentre = 1;
constexpr int kPlacementStackBase = 2;
constexpr int kPlacementStackFront = 3;
constexpr int kPlacementLeftEdge = 4;
constexpr int kPlacementWholeField = 15;
// Delays are in milliseconds. Those passed through scaledDelay are multiplied by the player's
// combat speed factor.
constexpr int kArcStepDelay = 100;
constexpr int kFlightStepDelay = 33;
constexpr int kRayDelay = 115;
constexpr int kEffectFrameDelay = 100;
constexpr int kHexCentreLift = 37;
constexpr int kCreatureRedRay = 35;

// Effects not listed are centred, so a new effect needs an entry only if it is placed otherwise.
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

// PlayEffectAtHex flips these effects whatever the side; DrawStackOverlay flips them only over a
// stack that faces left.
bool mirroredEffect(int effect) {
  static constexpr int kMirrored[] = {0, 14, 15, 29, 46, 50, 52, 72, 74, 79};
  return std::find(std::begin(kMirrored), std::end(kMirrored), effect) != std::end(kMirrored);
}

int scaledDelay(int ms) { return static_cast<int>(ms * CombatSpeedFactor(gPreferences.combatSpeed)); }

// Degrees above the horizontal, positive upwards although screen y grows downwards. Left and right
// give the same angle: dx -100, dy -100 gives 45. Callers handle dx 0 themselves, as 0 / 0 has no
// angle.
double elevation(int dx, int dy) { return std::atan(-static_cast<double>(dy) / std::abs(dx)) * 180 / std::numbers::pi; }

// The sprite or frame (0 to last) of a flight by its angle: a vertical
// flight takes the first going up (or level) and the last going down.
int flightChoice(int dx, int dy, const float* angles, int angleCount, int last) {
  if (dx == 0) return dy <= 0 ? 0 : last;
  // The angle table may have more entries than there are pictures, hence the limit. Without a
  // table the first picture is used.
  return angles ? std::min(ChooseAngleFrame(elevation(dx, dy), angles, angleCount), last) : 0;
}

int truncatedDistance(int dx, int dy) {
  return static_cast<int>(std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy));
}

// A picture moved across the battlefield step by step: the pixels under it
// are kept and put back before it moves on, and each step shows the union
// of where it was and where it is now.
class flyingPicture {
 public:
  // saved_ has the picture's full size, so it can hold the background of any clipped part.
  flyingPicture(int width, int height) : saved_(width, height), width_(width), height_(height) {}
  // Leaving the scope erases the picture, so a flight needs no cleanup of its own. Copying is
  // deleted because a copy would put the same pixels back again.
  ~flyingPicture() { Finish(); }
  flyingPicture(const flyingPicture&) = delete;
  flyingPicture& operator=(const flyingPicture&) = delete;

  void MoveTo(const CSprite& sprite, int group, int frame, int x, int y, bool mirror) {
    Bitmap16Bit* screen = gWindowManager ? gWindowManager->GetBackBuffer() : nullptr;
    if (!screen) return;
    // Read before Restore, which clears placed_. On the first step there is no earlier place, so
    // the new one stands in for it.
    const rect old = placed_ ? last_ : clip(x, y);
    // The old background goes back before the new one is saved. Otherwise, where the two places
    // overlap, the picture itself would be saved as background and leave a trail.
    Restore(*screen);
    last_ = clip(x, y);
    placed_ = true;
    if (last_.width > 0 && last_.height > 0) {
      // The offset into the picture is above 0 when its left or top is cut off: a 40 wide picture
      // at x -10 has last_.x 0 and offset 10, and 30 columns are saved and drawn.
      screen->DrawToBitmap(last_.x, last_.y, last_.width, last_.height, saved_, last_.x - x, last_.y - y, false);
      sprite.DrawFrame(group, frame, last_.x - x, last_.y - y, last_.width, last_.height, *screen, last_.x, last_.y,
                       mirror, true);
    }
    // The unclipped origin is kept because Restore needs the same offsets into saved_ as were used
    // for saving.
    lastOrigin_[0] = x;
    lastOrigin_[1] = y;
    Show(old, last_);
  }
  // Puts back what lies under the picture and shows it.
  void Finish() {
    Bitmap16Bit* screen = gWindowManager ? gWindowManager->GetBackBuffer() : nullptr;
    if (!placed_ || !screen) return;
    Restore(*screen);
    Show(last_, last_);
  }

 private:
  struct rect {
    int x = 0, y = 0, width = 0, height = 0;
  };
  // The part of the picture that lies on the battlefield. Entirely outside, the width or height
  // comes out zero or negative, so it must be tested before drawing.
  rect clip(int x, int y) const {
    rect r;
    r.x = std::max(0, x);
    r.y = std::max(0, y);
    r.width = std::min(x + width_, BattlefieldWidth()) - r.x;
    r.height = std::min(y + height_, kFieldBottom + 1) - r.y;
    return r;
  }
  void Restore(Bitmap16Bit& screen) {
    if (!placed_) return;
    // Cleared even when nothing was visible, so a second Finish, such as the destructor's, does
    // nothing.
    placed_ = false;
    if (last_.width <= 0 || last_.height <= 0) return;
    saved_.DrawToBitmap(last_.x - lastOrigin_[0], last_.y - lastOrigin_[1], last_.width, last_.height, screen, last_.x,
                        last_.y, false);
  }
  // One update covers both places, so the erased and the new picture appear together: 40 wide and
  // moved from x 100 to 131, it updates 71 columns. Callers have already got the back buffer from
  // gWindowManager, so it is not null here.
  static void Show(const rect& a, const rect& b) {
    const int left = std::min(a.x, b.x);
    const int top = std::min(a.y, b.y);
    const int right = std::max(a.x + a.width, b.x + b.width);
    const int bottom = std::max(a.y + a.height, b.y + b.height);
    if (right > left && bottom > top) gWindowManager->UpdateScreenRect(left, top, right - left, bottom - top);
  }

  Bitmap16Bit saved_;
  int width_;
  int height_;
  bool placed_ = false;
  rect last_;
  int lastOrigin_[2] = {};
};

// The full size of a sprite's first frame of group 0.
std::pair<int, int> frameSize(const CSprite& sprite) {
  const CSpriteFrame* first = sprite.GetFrame(0, 0);
  // A sprite without frames gives 0 by 0, which the flights take as nothing to show.
  return first ? std::pair{first->GetFullWidth(), first->GetFullHeight()} : std::pair{0, 0};
}

// A straight flight in steps of the way from the start to the end, the
// picture centred on the line; the frame of each step comes from frameOf.
template <typename FrameOf>
void flyStraight(const CSprite& sprite, int fromX, int fromY, int toX, int toY, int steps, bool mirror,
                 const FrameOf& frameOf) {
  const auto [width, height] = frameSize(sprite);
  // Zero steps means a flight too short to show, and the test also guards the divisions below.
  if (width <= 0 || height <= 0 || steps <= 0) return;
  flyingPicture flight(width, height);
  const int dx = toX - fromX;
  const int dy = toY - fromY;
  // Each deadline is added to the last one rather than to the current time, so slow drawing does
  // not lengthen the whole flight.
  int deadline = GetTickCount();
  // Starts at 1 and includes the last step, so the picture ends exactly on the target: from 100 to
  // 220 in 3 steps its centre is at 140, 180 and 220. Multiplying before dividing keeps rounding
  // errors from adding up.
  for (int j = 1; j <= steps; ++j) {
    deadline += scaledDelay(kFlightStepDelay);
    WaitUntilTick(deadline);
    flight.MoveTo(sprite, 0, frameOf(j - 1), fromX + j * dx / steps - width / 2, fromY + j * dy / steps - height / 2,
                  mirror);
  }
}

}  // namespace

int EffectFlags(int effect) {
  // 0 also reads as kPlacementCentreBottom without mirroring, so it does not tell the caller that
  // the effect is unknown.
  if (effect < 0 || effect >= kEffectCount) return 0;
  return placementOf(effect) | (mirroredEffect(effect) ? kEffectMirrored : 0);
}

// Picks the entry nearest to the angle by comparing with the midpoints between neighbours, so the
// table must run from high to low. With 90, 45, 0 the midpoints are 67.5 and 22.5, and an angle of
// 50 picks index 1.
int ChooseAngleFrame(double angle, const float* angles, int count) {
  for (int i = 1; i < count; ++i) {
    if (angle > (static_cast<double>(angles[i]) + angles[i - 1]) / 2) return i - 1;
  }
  return std::max(0, count - 1);
}

// The angle decides the pose, but the launch point depends on the pose. So the angle is measured
// from the middle pose first, and the point is then set again for the pose chosen.
missileLaunch GetMissileLaunch(int creature, int x, int y, bool facingRight, int targetX, int targetY,
                               const CSprite* missile) {
  // Stands in for a creature number outside the table, so the reference below stays valid.
  creatureAnimation none;
  const creatureAnimation& a =
      creature >= 0 && creature < kCreatureCount ? gCreatureAnimations[static_cast<size_t>(creature)] : none;
  missileLaunch launch;
  auto from = [&](int pose) {
    // Offsets are stored as x, y pairs for a figure facing right; facing left only x is reversed.
    // Pose 1 uses entries 2 and 3.
    launch.x = facingRight ? x + a.missileOffsets[pose * 2] : x - a.missileOffsets[pose * 2];
    launch.y = y + a.missileOffsets[pose * 2 + 1];
  };
  from(1);
  double angle = 0;
  if (targetX == launch.x) {
    angle = targetY <= launch.y ? 90 : -90;
  } else {
    angle = elevation(targetX - launch.x, targetY - launch.y);
  }
  const int frames = missile ? missile->FrameCount(0) : 0;
  launch.frame = frames > 0 ? std::min(ChooseAngleFrame(angle, a.missileAngles, kMissileAngleCount), frames - 1) : 0;
  // Above 25 degrees is pose 0, above -25 is pose 1, the rest pose 2; exactly -25 gives 2. The
  // three shooting groups must therefore be numbered in a row from kGroupShootUp.
  const int pose = angle > 25 ? 0 : angle > -25 ? 1 : 2;
  launch.group = kGroupShootUp + pose;
  from(pose);
  return launch;
}

// The canvas owns a single effect sprite. Asking for another effect releases the previous one, so
// a pointer from an earlier call must not be used after that.
CSprite* GetEffectSprite(battleDrawing& canvas, int effect) {
  const char* name = EffectSpriteName(effect);
  if (!name) return nullptr;
  if (canvas.effectIndex == effect && canvas.effectSprite) return canvas.effectSprite;
  ResourceManager::ReleaseSprite(canvas.effectSprite);
  canvas.effectSprite = ResourceManager::GetSprite(name);
  // After a failed load the index is -1, so the next request tries again and DrawStackOverlay
  // draws nothing.
  canvas.effectIndex = canvas.effectSprite ? effect : -1;
  canvas.effectFrame = 0;
  return canvas.effectSprite;
}

void AnimateArcMissile(int fromX, int fromY, int toX, int toY, const CSprite* sprite) {
  if (!sprite || !gWindowManager) return;
  const int dx = toX - fromX;
  const int dy = toY - fromY;
  // About one step per 20 pixels, rounded: a distance of 105 gives 115 / 20 = 5 steps.
  const int n = (truncatedDistance(dx, dy) + 10) / 20;
  // A throw too short for one step shows nothing.
  if (n <= 0) return;
  const int frames = sprite->FrameCount(0);
  const auto [width, height] = frameSize(*sprite);
  if (frames <= 0 || width <= 0 || height <= 0) return;
  // Sets the height of the arc, which on level ground peaks at about half the horizontal distance.
  // For dx 200, dy 0: n is 10, k is 40, and at j 5 the lift is 5 * (5 * 40) / 10 = 100 pixels.
  const int k = 2 * std::abs(dx) / n;
  const int startX = fromX - width / 2;
  const int startY = fromY - height / 2;
  flyingPicture flight(width, height);
  int frame = 0;
  int deadline = GetTickCount();
  // Draws first and waits after, so the start position is seen. The last picture is one step short
  // of the target, at 180 of 200 in ten steps, and is erased as flight goes out of scope.
  for (int j = 0; j < n; ++j) {
    const int x = j == 0 ? startX : startX + (j * dx) / n;
    const int y = j == 0 ? startY : startY + j * (dy - (n - j) * k) / n;
    flight.MoveTo(*sprite, 0, frame, x, y, false);
    frame = (frame + 1) % frames;
    deadline += scaledDelay(kArcStepDelay);
    WaitUntilTick(deadline);
  }
}

void combatManager::AnimateSpellMissile(int fromX, int fromY, int toX, int toY, int spriteCount, const float* angles,
                                        const char* const* names) {
  if (spriteCount <= 0 || !names || !gWindowManager) return;
  const int dx = toX - fromX;
  const int dy = toY - fromY;
  // Here the angle chooses among whole sprites, and the frames of the chosen one cycle during the
  // flight. names must hold spriteCount entries.
  const int choice = flightChoice(dx, dy, angles, spriteCount, spriteCount - 1);
  CSprite* sprite = ResourceManager::GetSprite(names[std::clamp(choice, 0, spriteCount - 1)]);
  if (!sprite) return;
  // The flight saves its background from the back buffer, so the field is drawn afresh first.
  DrawBattlefield(false, false, false, 0, true, false);
  const int frames = sprite->FrameCount(0);
  // Too short for a step, the missile lands at once.
  const int steps = std::max(1, (truncatedDistance(dx, dy) + 15) / 31);
  // Guards the remainder by frames in the lambda; the sprite is still released below.
  if (frames > 0) {
    flyStraight(*sprite, fromX, fromY, toX, toY, steps, dx < 0, [frames](int j) { return j % frames; });
  }
  ResourceManager::ReleaseSprite(sprite);
}

void AnimateTowerMissile(int fromX, int fromY, int toX, int toY, const float* angles, const CSprite* sprite) {
  if (!sprite || !gWindowManager) return;
  const int frames = sprite->FrameCount(0);
  if (frames <= 0) return;
  const int dx = toX - fromX;
  const int dy = toY - fromY;
  // The angle chooses one frame, which is kept for the whole flight and not mirrored.
  const int frame = flightChoice(dx, dy, angles, kMissileAngleCount, frames - 1);
  // One step per 40 pixels, rounded: 130 pixels give 3 steps, while a shot under 20 pixels gives 0
  // and shows nothing.
  const int steps = (truncatedDistance(dx, dy) + 20) / 40;
  flyStraight(*sprite, fromX, fromY, toX, toY, steps, false, [frame](int) { return frame; });
}

// Plays the shooting pose first and only then sends off the ray or missile, from the launch point
// of that pose. The figure is left in the last frame of the pose.
void combatStack::AnimateMissile(const combatStack& target) {
  combatManager* battle = battle_;
  if (!battle || !IsValidHex(hex)) return;
  const int targetX = target.GetCentreX();
  const int targetY = target.GetCentreY();
  battle->ClearRedrawMarks();
  battle->MarkStack(side, index);
  battle->DrawBattlefield(true, true, false, 0, true, false);
  const combatHex& cell = battle->hexes[hex];
  const missileLaunch launch =
      GetMissileLaunch(creatureType, cell.x, cell.y, FacesRight(), targetX, targetY, missileSprite);
  PlaySound(kSoundShoot);
  const int groupFrames = sprite ? sprite->FrameCount(launch.group) : 0;
  // A positive value23 limits how many frames of the pose are played before the missile leaves.
  const int frames = animation.value23 > 0 ? std::min(animation.value23, groupFrames) : groupFrames;
  stackFigure* figure = Figure();
  if (figure) figure->animGroup = launch.group;
  for (int k = 0; k < frames; ++k) {
    if (figure) figure->animFrame = k;
    battle->ClearRedrawMarks();
    battle->MarkStack(side, index);
    // The pose takes about time2 in all, shared among its frames. With no frames the loop does not
    // run, so the division is never by zero.
    battle->DrawBattlefield(true, true, false, animation.time2 / frames, true, true);
  }
  const int d = truncatedDistance(targetX - launch.x, targetY - launch.y);
  if (TestFlags(kStackRay)) {
    WaitMilliseconds(scaledDelay(kRayDelay));
    battle->DrawMagicRay(launch.x, launch.y, targetX, targetY, creatureType);
    return;
  }
  if (!missileSprite || missileSprite->FrameCount(0) <= 0) return;
  const int steps = (d + 20) / 40;
  const int frame = std::min(launch.frame, missileSprite->FrameCount(0) - 1);
  flyStraight(*missileSprite, launch.x, launch.y, targetX, targetY, steps, targetX < launch.x,
              [frame](int) { return frame; });
}

void combatManager::DrawMagicRay(int fromX, int fromY, int toX, int toY, int creature) {
  Bitmap16Bit* screen = gWindowManager ? gWindowManager->GetBackBuffer() : nullptr;
  if (!screen) return;
  // The ray's colour by the caster: one creature's is red, the others' blue.
  const uint16_t colour = creature == kCreatureRedRay ? 0xF8A0 : 0x5DFF;
  // The longer axis sets the number of steps, so neighbouring dots leave no gap: 100 across and 40
  // down gives 101 dots, each up to 4 by 4 pixels.
  const int steps = std::max(std::abs(toX - fromX), std::abs(toY - fromY));
  for (int s = 0; s <= steps; ++s) {
    // Steps is 0 when start and end are the same point, which still gets one dot.
    const int x = steps ? fromX + (toX - fromX) * s / steps : fromX;
    const int y = steps ? fromY + (toY - fromY) * s / steps : fromY;
    const int left = std::max(0, x - 2);
    const int top = std::max(0, y - 2);
    const int right = std::min(BattlefieldWidth(), x + 2);
    const int bottom = std::min(kFieldBottom + 1, y + 2);
    if (right > left && bottom > top) screen->FillRect(left, top, right - left, bottom - top, colour);
  }
  ShowBattlefield();
  WaitMilliseconds(scaledDelay(kEffectFrameDelay));
  // The ray was painted straight onto the back buffer, so it takes a redraw of the field to remove
  // it.
  DrawBattlefield(true, false, false, 0, true, false);
}

// --- Effects over a stack or at a hex ---

void combatManager::PlayEffectOnStack(int effect, combatStack& stack, int delay, bool withWince) {
  // Only sets effectFrame and redraws the marked stack; the picture itself is placed by
  // DrawStackOverlay.
  battleDrawing& canvas = Drawn();
  if (!EffectSpriteName(effect)) return;
  CSprite* sprite = GetEffectSprite(Drawn(), effect);
  if (!sprite) return;
  stack.SetSpellOverlay(true);
  const int effectFrames = sprite->FrameCount(0);
  int played = 0;
  ClearRedrawMarks();
  MarkStack(stack.side, stack.index);
  const int winceFrames = stack.sprite ? stack.sprite->FrameCount(kGroupWince) : 0;
  // A stack already shown wincing is not made to start again; the effect then plays without the
  // pose.
  if (withWince && stack.ShownFigure().animGroup != kGroupWince && winceFrames > 0) {
    for (int k = 0; k < winceFrames; ++k) {
      stack.ShowPose(kGroupWince, k);
      // The effect runs along with the wince and holds its last frame if the wince is longer. With
      // 4 wince and 10 effect frames, frames 0-3 play here and 4-9 in the loop below; with 6 and
      // 4, nothing is left for that loop.
      canvas.effectFrame = std::min(k, std::max(0, effectFrames - 1));
      played = canvas.effectFrame + 1;
      DrawBattlefield(true, true, false, kEffectFrameDelay, true, true);
    }
    stack.ShowPose(kGroupStanding, 0);
  }
  for (int k = played; k < effectFrames; ++k) {
    canvas.effectFrame = k;
    DrawBattlefield(true, true, false, delay, true, true);
  }
  stack.SetSpellOverlay(false);
  // One past the last frame, which DrawStackOverlay refuses, so the final redraw shows the stack
  // without the effect.
  canvas.effectFrame = effectFrames;
  DrawBattlefield(true, true, false, 0, true, false);
}

void combatManager::PlayEffectAtHex(int effect, int hex, int delay, bool noFinalRedraw) {
  if (!EffectSpriteName(effect) || !IsValidHex(hex)) return;
  CSprite* sprite = GetEffectSprite(Drawn(), effect);
  if (!sprite) return;
  const int frames = sprite->FrameCount(0);
  const auto [width, height] = frameSize(*sprite);
  const combatHex& cell = hexes[hex];
  int x = 0, y = 0;
  switch (EffectFlags(effect) & 0xF) {
    case kPlacementCentreBottom:
      x = cell.x - width / 2;
      y = cell.top + kHexPictureHeight - height;
      break;
    case kPlacementCentre:
      x = cell.x - width / 2;
      y = cell.y - kHexCentreLift - height / 2;
      break;
    case kPlacementLeftEdge:
      x = cell.left;
      y = cell.top + kHexPictureHeight - height;
      break;
    // An effect that covers the whole field keeps x and y at 0 and is drawn from the top left
    // corner.
    default: break;
  }
  const bool mirror = (EffectFlags(effect) & kEffectMirrored) != 0;
  for (int k = 0; k < frames; ++k) {
    // Redrawing the field removes the previous frame. It must come before the effect is drawn, and
    // ShowBattlefield after, or the effect would not be seen.
    DrawBattlefield(false, false, false, delay, true, true);
    DrawSpriteClipped(Drawn(), sprite, 0, k, x, y, mirror);
    ShowBattlefield();
  }
  // With noFinalRedraw the last frame of the effect stays on the screen until something else
  // redraws the field.
  if (!noFinalRedraw) DrawBattlefield(true, false, false, 0, true, false);
}

void combatManager::DrawStackOverlay(const combatStack& stack, int x, int y) {
  battleDrawing& canvas = Drawn();
  // The frame may be out of range on purpose, as PlayEffectOnStack leaves it when the effect is
  // over.
  if (!canvas.effectSprite || canvas.effectIndex < 0 || canvas.effectFrame < 0 ||
      canvas.effectFrame >= canvas.effectSprite->FrameCount(0))
    return;
  const CSpriteFrame* picture = canvas.effectSprite->GetFrame(0, canvas.effectFrame);
  if (!picture) return;
  const int width = picture->GetFullWidth();
  const int height = picture->GetFullHeight();
  const int flags = EffectFlags(canvas.effectIndex);
  // A two-hex creature's middle lies 22 pixels from x, towards the side it faces.
  const int centreX = stack.TestFlags(kStackTwoHex) ? x + (stack.FacesRight() ? 22 : -22) : x;
  const int centreY = y - stack.spriteBaseline / 2;
  int left = centreX - width / 2;
  int top = centreY - height / 2;
  switch (flags & 0xF) {
    case kPlacementCentreBottom:
      left = x - width / 2;
      top = y - height;
      break;
    case kPlacementStackBase:
      left = x - width / 2;
      top = y - stack.spriteBaseline - height;
      break;
    case kPlacementStackFront: {
      // GetFrontX is turned into an offset from the hex's own x, so the picture follows the x
      // passed in. It then extends away from the stack: rightwards if it faces right, otherwise
      // ending at the front.
      const int front = x + stack.GetFrontX() - (IsValidHex(stack.hex) ? hexes[stack.hex].x : 0);
      left = stack.FacesRight() ? front : front - width;
      break;
    }
    default: break;
  }
  DrawSpriteClipped(canvas, canvas.effectSprite, 0, canvas.effectFrame, left, top,
                    (flags & kEffectMirrored) && !stack.FacesRight());
}
