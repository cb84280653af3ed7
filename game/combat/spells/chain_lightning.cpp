// Chain lightning: the first stack struck, the jumps to the nearest stack
// the spell still reaches with the damage halving at each, and the bolt
// drawn between them.
#include "game/combat/battle_view.h"
#include "game/combat/combat_manager.h"
#include "game/combat/combat_stack.h"
#include "game/combat/spells/damage_spells.h"
#include "game/combat/spells/spell_effects.h"
#include "game/heroes/spell_ids.h"
#include "game/heroes/spell_table.h"
#include "game/resources/bitmap16.h"
#include "game/shell/preferences.h"
#include "game/shell/random.h"
#include "game/shell/timing.h"
#include "game/ui/mouse_manager.h"
#include "game/ui/window_manager.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

// The jumps by school level, and the effect on the first stack struck.
constexpr int kChainJumps[4] = {4, 4, 5, 5};
constexpr int kFirstStrikeEffect = 37;
constexpr int kFirstStrikeFrameTime = 100;
// The bolt between two stacks: a step per ten pixels of their distance a
// frame, 8 to 30, and a pause of 100 ms after it.
constexpr int kBoltStepsLeast = 8;
constexpr int kBoltStepsMost = 30;
constexpr int kBoltPauseMs = 100;
// A walker near its target (|dx| + |dy| within 14) ends within 2 pixels
// or as soon as it draws away again.
constexpr int kWalkerNear = 14;
constexpr int kWalkerArrived = 2;
// The trunk counts toward this limit, so a bolt has at most 24 branches.
constexpr int kMostWalkers = 25;
// The bolt's trunk splits off a branch on one step in this many; a
// walker keeps a deviation for a stretch of 4-10 steps, so that the
// stroke zigzags rather than trembles.
constexpr int kBranchChance = 40;
constexpr int kStretchLeast = 4;
constexpr int kStretchMost = 10;

// The fraction is cut off: from (0, 0) to (10, 10) gives 14. Two stacks less than a pixel apart in
// distance can therefore count as equally near.
int distanceBetween(int x1, int y1, int x2, int y2) {
  const double dx = x2 - x1;
  const double dy = y2 - y1;
  return static_cast<int>(std::sqrt(dx * dx + dy * dy));
}

// The bolt's colour by its code: 302 red, 304 green, 305 (and others)
// pale blue.
uint16_t boltColour(int code) {
  switch (code) {
    case 302: return 0xF8C3;
    case 304: return 0x47E8;
    default: return 0xC7FF;
  }
}

// One moving tip of the bolt. The trunk and its branches are walkers alike, each heading for its
// own target and painting a small square at every step.
struct boltWalker {
  double x = 0;
  double y = 0;
  int targetX = 0;
  int targetY = 0;
  // Distance at the start and never below 1, since each step divides by it to learn what share of
  // the way is left.
  int startDistance = 1;
  int leastDistance = INT_MAX;
  // Once set it stays set, even if the walker drifts out of the near range again.
  bool near = false;
  bool live = true;
  bool branch = false;
  int steps = 0;
  int stepLimit = 0;
  // The deviation kept for the rest of the stretch, in hundredths of a
  // radian.
  int deviation = 0;
  // Starts at 0, so the very first step draws a deviation.
  int stretchLeft = 0;
};

// Measured from the rounded position, the same pixel the stroke is centred on, so the arrival
// tests agree with what is painted.
int manhattan(const boltWalker& w) {
  return std::abs(w.targetX - static_cast<int>(std::lround(w.x))) +
         std::abs(w.targetY - static_cast<int>(std::lround(w.y)));
}

// The position and target must be filled in before the distance is taken, because manhattan()
// reads them from the walker.
boltWalker newWalker(double x, double y, int targetX, int targetY, bool branch) {
  boltWalker w;
  w.x = x;
  w.y = y;
  w.targetX = targetX;
  w.targetY = targetY;
  w.branch = branch;
  // A walker that starts on its own target would give 0 here and a division by zero in the drawing
  // loop.
  w.startDistance = std::max(1, manhattan(w));
  // A walker's wandering always gains on its target; the limit only keeps
  // a bolt from outliving its way four times over.
  w.stepLimit = 4 * w.startDistance + 64;
  return w;
}

}  // namespace

// Only the pace is set; colour, stroke, jitter, branches and pointer handling stay at the defaults
// of boltDrawing.
boltDrawing ChainBoltDrawing(int stepsPerFrame) {
  boltDrawing drawing;
  drawing.stepsPerFrame = stepsPerFrame;
  return drawing;
}

// Each pass strikes one stack, marks it, then looks for the nearest unmarked stack from there. The
// chain ends after the jumps of the level or as soon as the search finds nobody. Damage and marks
// are the same when the battle is hidden; just the drawing is skipped.
void combatManager::CastChainLightning(int firstHex, int level, int power) {
  // The marks record who was struck in this cast. Old ones would make the target search pass over
  // stacks the chain has not touched.
  ClearStackMarks();
  if (!IsValidHex(firstHex)) return;
  combatStack* stack = hexes[firstHex].GetStack();
  // Nothing stands where the chain starts: it strikes nothing.
  if (!stack || !stack->IsInBattle()) return;
  const bool shown = !IsBattleHidden();
  if (shown && gMouseManager) gMouseManager->HidePointer();
  // Any other value falls back to side 0, so the array lookups by side stay in range.
  const int side = controllingSide == 0 || controllingSide == 1 ? controllingSide : 0;
  const hero* caster = heroes[side];
  // Taken without a hero or target. The hero's bonus and the target's rules are applied afresh at
  // each strike, so they do not build up along the chain.
  const int base = GetSpellDamage(kSpellChainLightning, power, level, nullptr, nullptr, nullptr, false);
  int current = base;
  int killed = 0;
  int lastX = 0;
  int lastY = 0;
  const int jumps = kChainJumps[std::clamp(level, 0, 3)];
  for (int jump = 0; jump < jumps && stack; ++jump) {
    if (shown) {
      if (jump == 0) {
        PlayEffectOnStack(kFirstStrikeEffect, *stack, kFirstStrikeFrameTime, false);
      } else {
        const int x = stack->GetCentreX();
        const int y = stack->GetCentreY();
        // A distance of 250 pixels gives 25 steps a frame, 50 pixels gives the least of 8, and 400
        // pixels the most of 30.
        const int steps = std::clamp(distanceBetween(lastX, lastY, x, y) / 10, kBoltStepsLeast, kBoltStepsMost);
        AnimateLightningBolt(lastX, lastY, x, y, ChainBoltDrawing(steps));
        // The pause comes before the redraw, which wipes the finished bolt off the field.
        WaitMilliseconds(static_cast<int>(CombatSpeedFactor(gPreferences.combatSpeed) * kBoltPauseMs));
        DrawBattlefield(true, false, false, 0, true, false);
      }
      // The next bolt starts from the centre of the stack just struck.
      lastX = stack->GetCentreX();
      lastY = stack->GetCentreY();
    }
    // The flag is raised by the first three strikes at most (jump 0 to 2), and just when one lands
    // on the caster's own side.
    if (jump <= 2 && stack->side == side) roundFlags[0][side] = 1;
    killed += stack->TakeDamage(
        AdjustSpellDamage(current, kSpellChainLightning, caster, stack->GetControllingHero(), stack, false));
    // The mark has to be set before the search below, or the struck stack, at distance 0 from
    // itself, could be chosen again. The index check keeps the write inside the array.
    if (stack->index >= 0 && stack->index < kCreatureStacksPerSide) spellMarks[stack->side][stack->index] = 1;
    const int next = FindChainLightningTarget(*stack, true);
    // With no target left the search answers -1, which is no valid hex; the null stack then ends
    // the loop.
    stack = IsValidHex(next) ? hexes[next].GetStack() : nullptr;
    // Whole-number halving: a base of 100 strikes for 100, 50, 25, 12 and, at five jumps, 6,
    // before bonuses and protections.
    current /= 2;
  }
  // Every slot is written, so this also clears overlays left on stacks that the chain did not
  // strike.
  for (int s = 0; s < kCombatSides; ++s) {
    for (int index = 0; index < kCreatureStacksPerSide; ++index) {
      Drawn().figures[s][index].spellOverlay = spellMarks[s][index];
    }
  }
  // The log names the damage of a full first strike with the caster's bonus and no target's rules,
  // not the sum over the chain. The number killed is the total.
  const int reported = AdjustSpellDamage(base, kSpellChainLightning, caster, heroes[1 - side], nullptr, false);
  PlayReactions(gSpellTraits[kSpellChainLightning].animation, true);
  View().LogDamage(SpellName(kSpellChainLightning), 1, reported, nullptr, killed);
  View().Redraw();
  if (shown && gMouseManager) gMouseManager->ShowPointer(false);
}

// Searches both sides, friend and foe, and answers the hex of the nearest unmarked stack, or -1.
// With roll set each candidate's resistance is rolled; without it any chance above zero is enough,
// so the answer involves no roll.
int combatManager::FindChainLightningTarget(const combatStack& from, bool roll) {
  const int x = from.GetCentreX();
  const int y = from.GetCentreY();
  int best = -1;
  int bestDistance = INT_MAX;
  for (int side = 0; side < kCombatSides; ++side) {
    const int count = std::clamp(stackCount[side], 0, kCreatureStacksPerSide);
    for (int index = 0; index < count; ++index) {
      // Stacks already struck are left out before the roll. One that merely fails its roll gets no
      // mark and may be tried again at the next jump.
      if (spellMarks[side][index]) continue;
      combatStack& candidate = stacks[side][index];
      // Each candidate is tested as if the side opposing it had cast the spell, so the caster's
      // own stacks are judged like enemy ones.
      const bool qualifies =
          roll ? RollSpellEffect(kSpellChainLightning, 1 - side, candidate, false, false)
               : GetSpellEffectChance(kSpellChainLightning, 1 - side, candidate, false, true, false) > 0;
      if (!qualifies) continue;
      const int distance = distanceBetween(x, y, candidate.GetCentreX(), candidate.GetCentreY());
      // On equal distances the first one found stays: side 0 before side 1, then the lower index.
      if (distance < bestDistance) {
        bestDistance = distance;
        best = candidate.hex;
      }
    }
  }
  return best;
}

// Moves the trunk and its branches a few one-pixel steps per frame and paints straight onto the
// back buffer. Nothing is erased between frames, so the trails add up to the bolt. Without
// hidePointer the finished bolt is left for the caller to redraw over.
void combatManager::AnimateLightningBolt(int fromX, int fromY, int toX, int toY, const boltDrawing& drawing) {
  Bitmap16Bit* screen = gWindowManager ? gWindowManager->GetBackBuffer() : nullptr;
  if (!screen) return;
  const int width = std::min(BattlefieldWidth(), screen->GetWidth());
  const int height = std::min(kFieldBottom + 1, screen->GetHeight());
  const auto clampX = [width](int v) { return std::clamp(v, 0, width - 1); };
  const auto clampY = [height](int v) { return std::clamp(v, 0, height - 1); };
  if (drawing.hidePointer && gMouseManager) gMouseManager->HidePointer();
  const uint16_t colour = boltColour(drawing.colour);
  const int widest = std::max(1, drawing.widestStroke);
  const int narrowest = std::clamp(drawing.narrowestStroke, 1, widest);
  const int jitterLow = std::min(drawing.jitterLow, drawing.jitterHigh);
  const int jitterHigh = std::max(drawing.jitterLow, drawing.jitterHigh);
  std::vector<boltWalker> walkers;
  // Branches are added while a reference to the current walker is held. The room reserved here,
  // together with the size check before each addition, keeps the list from moving in memory.
  walkers.reserve(kMostWalkers);
  walkers.push_back(newWalker(clampX(fromX), clampY(fromY), clampX(toX), clampY(toY), false));
  const int stepsPerFrame = std::max(1, drawing.stepsPerFrame);
  const int frameMs = static_cast<int>(drawing.frameTime * CombatSpeedFactor(gPreferences.combatSpeed));
  bool anyLive = true;
  while (anyLive) {
    const int frameStart = GetTickCount();
    int left = width, top = height, right = -1, bottom = -1;
    anyLive = false;
    // The size is read again on each pass, so a branch born in this frame also takes its first
    // steps in it.
    for (size_t w = 0; w < walkers.size(); ++w) {
      for (int step = 0; step < stepsPerFrame && walkers[w].live; ++step) {
        boltWalker& walker = walkers[w];
        const int distance = manhattan(walker);
        // Falls from 1 at the start to 0 at the target, and is held at 1 if the walker strays
        // farther off than it began.
        const double share = std::min(1.0, static_cast<double>(distance) / walker.startDistance);
        const double heading = std::atan2(walker.targetY - walker.y, walker.targetX - walker.x);
        // With jitter 20 to 100 and half the way left the bound is 60, so the walker may turn up
        // to 0.6 radians off its heading.
        const int bound = jitterLow + static_cast<int>((jitterHigh - jitterLow) * share);
        if (walker.stretchLeft <= 0) {
          walker.deviation = bound > 0 ? LocalRandomInRange(-bound, bound) : 0;
          walker.stretchLeft = LocalRandomInRange(kStretchLeast, kStretchMost);
        }
        --walker.stretchLeft;
        // The bound can change within a stretch, so the kept deviation is clamped to the current
        // one again.
        const double turn = heading + std::clamp(walker.deviation, -bound, bound) / 100.0;
        walker.x = std::clamp(walker.x + std::cos(turn), 0.0, static_cast<double>(width - 1));
        walker.y = std::clamp(walker.y + std::sin(turn), 0.0, static_cast<double>(height - 1));
        ++walker.steps;
        const int stroke = narrowest + static_cast<int>((widest - narrowest) * share);
        const int cx = static_cast<int>(std::lround(walker.x));
        const int cy = static_cast<int>(std::lround(walker.y));
        // A stroke of 5 centred on 100 covers 98 to 102, one of 4 covers 98 to 101. Both corners
        // are clamped to stay on the field.
        const int x0 = clampX(cx - stroke / 2), y0 = clampY(cy - stroke / 2);
        const int x1 = clampX(cx - stroke / 2 + stroke - 1), y1 = clampY(cy - stroke / 2 + stroke - 1);
        screen->FillRect(x0, y0, x1 - x0 + 1, y1 - y0 + 1, colour);
        left = std::min(left, x0);
        top = std::min(top, y0);
        right = std::max(right, x1);
        bottom = std::max(bottom, y1);
        const int now = manhattan(walker);
        if (now <= kWalkerNear) walker.near = true;
        if (walker.near && (now <= kWalkerArrived || now > walker.leastDistance + 1)) walker.live = false;
        walker.leastDistance = std::min(walker.leastDistance, now);
        if (walker.steps >= walker.stepLimit) walker.live = false;
        // Branches come from the trunk alone and never split further; a branch length of 0 turns
        // them off.
        if (walker.live && !walker.branch && drawing.branchLength > 0 && walkers.size() < kMostWalkers &&
            LocalRandomInRange(1, kBranchChance) == 1) {
          const int side = LocalRandomInRange(0, 1) ? 1 : -1;
          // The branch leaves 0.5 to 0.8 radians to either side of the straight line to the
          // target, not of the momentary zigzag.
          const double off = heading + side * LocalRandomInRange(50, 80) / 100.0;
          const int bx = clampX(cx + static_cast<int>(std::cos(off) * drawing.branchLength));
          const int by = clampY(cy + static_cast<int>(std::sin(off) * drawing.branchLength));
          walkers.push_back(newWalker(walker.x, walker.y, bx, by, true));
        }
      }
      anyLive = anyLive || walkers[w].live;
    }
    // Just the rectangle painted in this frame is sent to the screen. The starting values describe
    // an empty one, which the test rejects.
    if (right >= left && bottom >= top) gWindowManager->UpdateScreenRect(left, top, right - left + 1, bottom - top + 1);
    // The wait counts from the start of the frame, so time spent painting is part of the frame
    // time.
    if (frameMs > 0) WaitUntilTick(TickAfter(frameStart, frameMs));
  }
  if (drawing.hidePointer) {
    DrawBattlefield(true, false, false, 0, true, false);
    if (gMouseManager) gMouseManager->ShowPointer(false);
  }
}

// The chain starts from the cast's target, which a reflection may have
// moved off the hex aimed at.
void CastChainLightningSpell(const spellCast& cast) {
  // Without a target the chain starts at the hex aimed at.
  cast.battle.CastChainLightning(cast.target ? cast.target->hex : cast.hex, cast.level, cast.power);
}
