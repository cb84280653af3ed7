// Stack movement: the move order, the route request to the path finder,
// walking step by step (drawbridge, stop hexes, hidden quicksand), flying
// in a straight line, teleporting, turning around, the animation player
// and the hex effects a stack meets where it stands.
#include "game/combat/battle_view.h"
#include "game/combat/combat_manager.h"
#include "game/heroes/creature_sprite_groups.h"
#include "game/pathfind/path_finder.h"
#include "game/resources/sprite.h"
#include "game/shell/preferences.h"
#include "game/shell/timing.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Creatures that teleport instead of walking.
constexpr int kTeleporterA = 54;
constexpr int kTeleporterB = 55;
// The range of a search that is not limited by the stack's speed.
constexpr int kUnlimitedRange = 99;
// Animation groups of a creature sprite.
constexpr int kGroupMoving = 0;
constexpr int kGroupTurnRightToLeftA = 7;
constexpr int kGroupTurnLeftToRightB = 8;
constexpr int kGroupTurnLeftToRightA = 9;
constexpr int kGroupTurnRightToLeftB = 10;
constexpr int kGroupMoveStart = 20;
constexpr int kGroupMoveEnd = 21;
// stackFigure::drawState values of a step.
constexpr int kDrawStepUp = 3;
constexpr int kDrawStepDown = 7;

}  // namespace

bool combatStack::MoveTo(int h, bool turnBack) {
  targetSide = targetIndex = -1;
  if (!battle_ || !IsValidHex(h) || !CanOccupyHex(h, false, nullptr)) return false;
  combatManager& battle = *battle_;
  battle.Drawn().SetActiveOutline(false);
  battle.ClearHoverHighlight(true);
  bool result = false;
  if (TestFlags(kStackFlies) || creatureType == kTeleporterA || creatureType == kTeleporterB) {
    targetHex = h;
    if (CanFlyTo(h, false)) {
      if (TestFlags(kStackFlies)) {
        Fly(h, turnBack);
      } else {
        Teleport(h, turnBack);
      }
      result = true;
    }
  } else {
    result = Walk(h, turnBack);
  }
  battle.Drawn().SetActiveOutline(true);
  return result;
}

bool combatStack::FindPath(int h, bool ignoreRange) {
  if (!IsValidHex(h) || !battle_ || !gPathFinder) return false;
  const combatManager& battle = *battle_;
  const int side = GetControllingSide();
  bool unlimited = battle.placementPhase || ignoreRange;
  // Stacks are placed only inside their side's zone.
  if (battle.placementPhase && battle.IsBeyondPlacementZone(side, h)) return false;
  int range = unlimited ? kUnlimitedRange : GetSpeed();
  if (CannotMove()) {
    unlimited = false;
    range = 0;
  }
  return gPathFinder->SearchCombatHexes(*this, side, h, unlimited, range, unlimited ? -1 : range);
}

bool combatStack::SetMoveTarget(int h) {
  if (!FindPath(h, false)) return false;
  targetHex = h;
  return true;
}

bool combatStack::Walk(int h, bool turnBack) {
  targetSide = targetIndex = -1;
  if (!FindPath(h, false)) return false;
  combatManager& battle = *battle_;
  // The route is kept destination first; the stop marks belong to this
  // search, so both are copied before anything else asks the path finder.
  std::vector<int> directions;
  const auto& route = gPathFinder->Route();
  for (auto step = route.rbegin(); step != route.rend(); ++step) directions.push_back((*step)->direction);
  std::vector<uint8_t> stops(gPathFinder->CombatReach(), gPathFinder->CombatReach() + kBattleHexes);

  const int startFacing = facing;
  DetachAuras();
  ReleaseBindings();
  const int planned = static_cast<int>(directions.size());
  const int steps = battle.placementPhase ? planned : std::min(planned, std::max(0, GetSpeed()));
  hexesWalked = steps;
  stackFigure* figure = Figure();
  if (figure) figure->moving = 1;
  bool first = true;
  bool cutShort = steps < planned;
  // Whether a walk must end on the cell: a known stop, or quicksand that
  // nobody saw, which is revealed now.
  auto endsWalk = [&](int cell) {
    if (!IsValidHex(cell)) return false;
    if (stops[cell] == 1) return true;
    if (!(battle.hexes[cell].features & kHexQuicksand)) return false;
    if (obstacleEntry* trap = battle.GetHexObstacle(cell)) trap->revealed = 1;
    return true;
  };
  for (int k = 0; k < steps; ++k) {
    const int d = directions[k];
    const int next = GetAdjacentHex(hex, d);
    if (!IsValidHex(next)) {
      cutShort = true;
      break;
    }
    if (battle.MustLowerDrawbridgeFor(*this, next)) {
      if (!first) {
        EndWalk();
        ShowPose(kGroupStanding, 0);
      }
      battle.LowerDrawbridge();
      first = true;
    }
    bool last = k == steps - 1;
    const bool twoHex = TestFlags(kStackTwoHex);
    if (endsWalk(next) || (twoHex && endsWalk(next + (FacesRight() ? 1 : -1)))) {
      if (!last) cutShort = true;
      last = true;
    }
    WalkStep(d, last, first);
    CheckHexEffects(!last);
    first = false;
    if (count <= 0) {
      cutShort = true;
      break;
    }
    if (last) break;
  }
  if (count > 0) {
    if (turnBack && facing != startFacing) TurnAround(true);
    AttachAuras();
    ShowPose(kGroupStanding, 0);
  }
  if (figure) figure->moving = 0;
  battle.RaiseDrawbridgeIfClear();
  return !cutShort;
}

void combatStack::WalkStep(int direction, bool last, bool first) {
  if (!battle_) return;
  combatManager& battle = *battle_;
  if (first) PrepareRedraw();
  const bool behind = direction >= 0 && direction <= 5 && (FacesRight() ? direction >= 3 : direction <= 2);
  if (behind) TurnAround(first);
  const int next = GetAdjacentHex(hex, direction);
  if (!IsValidHex(next)) return;
  stackFigure* figure = Figure();
  if (figure) {
    figure->stepDirection = direction;
    if (direction == 0 || direction == 5) figure->drawState = kDrawStepUp;
    if (direction == 2 || direction == 3) figure->drawState = kDrawStepDown;
  }
  battleView& view = battle.View();
  if (first) view.PlayStackAnimation(*this, kGroupMoveStart, -1, 0);
  view.PlayStackAnimation(*this, kGroupMoving, -1, 0);
  battle.RemoveStackFromHexes(*this);
  hex = next;
  battle.PlaceStackOnHexes(*this, hex);
  if (figure) figure->drawState = kDrawStanding;
  if (last) EndWalk();
}

void combatStack::EndWalk() {
  battleView& view = View();
  view.PlayStackAnimation(*this, kGroupMoveEnd, -1, 0);
  view.PlayStackAnimation(*this, kGroupStanding, 1, 0);
}

bool combatStack::CanFlyTo(int h, bool ignoreTarget) const {
  if (!IsValidHex(h) || !battle_) return false;
  combatManager& battle = *battle_;
  if (!ignoreTarget && HasTargetStack()) {
    const combatStack* target = battle.GetStack(targetSide, targetIndex);
    if (!target) return false;
    if (CanFlyNextTo(target->hex)) return true;
    return target->TestFlags(kStackTwoHex) && CanFlyNextTo(target->GetSecondHex());
  }
  const bool inRange = battle.placementPhase || GetHexDistance(hex, h) <= GetSpeed();
  return inRange && CanOccupyHex(h, false, nullptr);
}

bool combatStack::CanFlyNextTo(int t) const {
  const int speed = GetSpeed();
  const int references[2] = {hex, GetSecondHex()};
  const int referenceCount = TestFlags(kStackTwoHex) ? 2 : 1;
  for (int r = 0; r < referenceCount; ++r) {
    const int reference = references[r];
    for (int d = 0; d < 6; ++d) {
      const int n = GetNeighbourHex(t, d);
      if (n < 0) continue;
      const int candidate = hex + n - reference;
      if (IsValidHex(candidate) && GetHexDistance(reference, n) <= speed && CanOccupyHex(candidate, false, nullptr)) {
        return true;
      }
    }
  }
  return false;
}

namespace {

// Where a flight or teleport to h ends and whether the stack turns: a
// two-hex stack that turns aims one cell further, so that after turning
// it stands on the cells the order pointed at.
struct flightPlan {
  bool turn;
  int destination;
};

flightPlan planFlight(const combatStack& stack, int h) {
  const int from = ColumnOfHex(stack.hex);
  const int to = ColumnOfHex(h);
  const bool turn = stack.FacesRight() ? to < from : to > from;
  int destination = h;
  if (turn && stack.TestFlags(kStackTwoHex)) destination = stack.FacesRight() ? h + 1 : h - 1;
  return {turn, destination};
}

// A flight, or a teleport, which has no drawbridge to lower and no way
// through the air to show. The stack always leaves its old cells before
// it is put on the new ones, also in a hidden battle.
void travel(combatStack& stack, int h, bool turnBack, bool teleport) {
  if (!IsValidHex(h) || !stack.Battle()) return;
  combatManager& battle = *stack.Battle();
  const int startFacing = stack.facing;
  stack.DetachAuras();
  stack.ReleaseBindings();
  const flightPlan plan = planFlight(stack, h);
  if (!teleport && battle.MustLowerDrawbridgeFor(stack, h)) {
    stack.ShowPose(kGroupStanding, 0);
    battle.LowerDrawbridge();
  }
  stack.PrepareRedraw();
  if (plan.turn) stack.TurnAround(true);
  battle.View().AnimateTakeOff(stack, plan.destination, teleport);
  if (IsValidHex(plan.destination)) {
    battle.RemoveStackFromHexes(stack);
    stack.hex = plan.destination;
    battle.PlaceStackOnHexes(stack, stack.hex);
  }
  battle.View().AnimateLanding(stack);
  stack.AttachAuras();
  if (turnBack && stack.facing != startFacing) stack.TurnAround(true);
  battle.View().PlayStackAnimation(stack, kGroupStanding, 1, 0);
  stack.CheckHexEffects(false);
  battle.RaiseDrawbridgeIfClear();
}

}  // namespace

void combatStack::Fly(int h, bool turnBack) { travel(*this, h, turnBack, false); }

void combatStack::Teleport(int h, bool turnBack) { travel(*this, h, turnBack, true); }

void combatStack::AnimateTakeOff(int destination, bool teleport) {
  if (stackFigure* figure = Figure()) figure->moving = teleport ? 0 : 1;
  PlayAnimation(kGroupMoveStart, -1, 0);
  if (teleport || !battle_) return;
  const combatHex& a = battle_->hexes[hex];
  const combatHex& b = IsValidHex(destination) ? battle_->hexes[destination] : a;
  const double distance = std::hypot(double(b.x - a.x), double(b.y - a.y));
  const int step = animation.time3 > 0 ? animation.time3 : 1;
  const int segments = static_cast<int>((distance + step / 2) / step);
  for (int segment = 0; segment < segments; ++segment) PlayAnimation(kGroupMoving, -1, 0);
}

void combatStack::AnimateLanding() {
  PlayAnimation(kGroupMoveEnd, -1, 0);
  PlayAnimation(kGroupStanding, 1, 0);
  if (stackFigure* figure = Figure()) figure->moving = 0;
}

void combatStack::TurnAround(bool animate) {
  const bool twoHex = TestFlags(kStackTwoHex);
  battleView& view = View();
  // The stack keeps its two cells: only its reference cell moves to the
  // other one.
  if (FacesRight()) {
    if (animate) view.PlayStackAnimation(*this, kGroupTurnRightToLeftA, -1, 0);
    facing = 0;
    if (twoHex) hex += 1;
    if (animate) view.PlayStackAnimation(*this, kGroupTurnRightToLeftB, -1, 0);
  } else {
    if (animate) view.PlayStackAnimation(*this, kGroupTurnLeftToRightA, -1, 0);
    facing = 1;
    if (twoHex) hex -= 1;
    if (animate) view.PlayStackAnimation(*this, kGroupTurnLeftToRightB, -1, 0);
  }
  if (animate) view.PlayStackAnimation(*this, kGroupStanding, 1, 0);
}

void combatStack::PlayAnimation(int group, int frames, int first) {
  const int total = sprite ? sprite->FrameCount(group) : 0;
  if (frames < 0) frames = total - first;
  stackFigure* figure = Figure();
  if (figure) figure->animGroup = group;
  const double factor = CombatSpeedFactor(gPreferences.combatSpeed);
  const int frameTime = group == kGroupMoving ? (total > 0 ? static_cast<int>(animation.time1 * factor / total) : 0)
                                              : static_cast<int>(factor * 100);
  // The frames themselves are drawn by the battlefield's drawing; the
  // pace is kept here, each frame's deadline after the last one's so that
  // late wake-ups do not add up.
  int deadline = GetTickCount();
  for (int k = 0; k < frames && first + k < total; ++k) {
    if (figure) figure->animFrame = first + k;
    if (battle_) {
      battle_->ClearRedrawMarks();
      battle_->MarkStack(side, index);
      battle_->DrawBattlefield(true, true, false, 0, true, false);
    }
    deadline += frameTime;
    WaitUntilTick(deadline);
  }
}

bool combatStack::CheckHexEffects(bool moving) {
  if (!battle_) return false;
  combatManager& battle = *battle_;
  bool fired = false;
  const int cells[2] = {hex, GetSecondHex()};
  const int cellCount = TestFlags(kStackTwoHex) ? 2 : 1;
  for (int c = 0; c < cellCount && count > 0; ++c) {
    if (!IsValidHex(cells[c])) continue;
    fired = battle.TriggerFireWall(*this, cells[c], moving) || fired;
    if (count > 0) fired = battle.TriggerLandMine(*this, cells[c], moving) || fired;
  }
  return fired;
}
