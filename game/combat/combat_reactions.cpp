// The end of an exchange of blows: every stack involved plays its part at
// once (the striker's blow, the victims' wince, defence or death, a spell
// effect over them), frame by frame on the battlefield, then the exchange
// is settled (pending ability spells, deaths, lost war machines, the
// per-exchange marks) and the dead that leave no corpse fade away. The
// animation goes through the battle's view, so a hidden battle only keeps
// the books.
#include "game/combat/battle_view.h"
#include "game/combat/combat_animation.h"
#include "game/combat/combat_manager.h"
#include "game/heroes/hero_record.h"
#include "game/resources/sprite.h"
#include "game/shell/preferences.h"
#include "game/ui/window_manager.h"

#include <algorithm>

namespace {

// PlayReactions drives an exchange whose outcome the stacks already carry in struck, wasHit and
// diedNow. AnimateReactions turns those marks into one reactionPose per stack, PlanReactions
// measures the poses and returns a shared timetable, and advanceReaction moves one figure by one
// step for each drawn frame. Pending spells are cast, deaths settled and the marks cleared only
// after that, so the marks must stay in place until the animation has ended. DissolveDeadStacks
// then measures the fallen, frees their hexes and fades them out.
constexpr int kReactionFrameDelay = 100;
// An ability spell a strike leaves on its target is cast as a creature's
// at school level 0 with power 3.
constexpr int kPendingSpellLevel = 0;
constexpr int kPendingSpellPower = 3;
constexpr int kDissolveMs = 150;
constexpr int kDissolveSteps = 8;
constexpr int kDrawInFront = 5;
// Poses keep their group in a uint8_t, so 255 marks a stack without a part and must not become a
// real group number.
constexpr uint8_t kNoReaction = 255;
// A stack's groups run out; this bounds the settling rounds all the same.
constexpr int kMaxSettleRounds = 256;

int framesOf(const combatStack& stack, int group) { return stack.sprite ? stack.sprite->FrameCount(group) : 0; }

bool inShootingGroup(const stackFigure& figure) {
  return figure.animGroup >= kGroupShootUp && figure.animGroup <= kGroupShootDown;
}

// The group a stack reacts with: its blow, else its death, defence or wince.
int reactionGroupOf(const combatStack& stack) {
  if (stack.struck) return stack.attackGroup;
  if (stack.diedNow) return kGroupDeath;
  if (stack.TestFlags(kStackDefending)) return kGroupDefend;
  return kGroupWince;
}

int reactionSoundOf(const combatStack& stack, const reactionPose& pose) {
  if (stack.struck) return kSoundAttack;
  switch (pose.reactionGroup) {
    case kGroupDeath: return kSoundKill;
    case kGroupDefend: return kSoundDefend;
    default: return kSoundWince;
  }
}

void advanceReaction(combatStack& stack, stackFigure& figure, reactionPose& pose, int l, const reactionTiming& timing);

}  // namespace

// Reads the poses, so AnimateReactions must have filled them first. Blow and reaction overlap by
// one frame: a 6-frame blow and an 8-frame wince give 6 + 8 - 1 = 13 frames, unless the spell
// effect is longer. With no stack involved the total is just the effect's length, which may be 0.
reactionTiming PlanReactions(const combatManager& battle, int effectFrames) {
  reactionTiming timing;
  timing.effectFrames = effectFrames;
  for (int side = 0; side < kCombatSides; ++side) {
    for (int index = 0; index < kStacksPerSide; ++index) {
      const combatStack& stack = battle.stacks[side][index];
      if (battle.Drawn().reactions[side][index].reactionGroup == kNoReaction) continue;
      if (stack.struck) {
        timing.strikeFrames = std::max(timing.strikeFrames, framesOf(stack, stack.attackGroup));
      } else {
        timing.reactionFrames =
            std::max(timing.reactionFrames, framesOf(stack, stack.diedNow ? kGroupDeath : kGroupWince));
      }
    }
  }
  timing.total = std::max({timing.effectFrames, timing.reactionFrames, timing.strikeFrames,
                           timing.reactionFrames + timing.strikeFrames - 1});
  return timing;
}

void combatManager::PlayReactions(int effect, bool clearMarks) {
  battleView& view = View();
  view.AnimateReactions(effect, clearMarks);
  CastPendingAbilitySpells();
  view.SettleReactions(clearMarks);
  // Cleared after the casts and before the Die calls, so that the dissolve below is about the
  // deaths settled here. sizeof serves as the element count because the marks are single bytes.
  std::fill(&diedThisRound[0][0], &diedThisRound[0][0] + sizeof diedThisRound, uint8_t{0});
  someoneDied = 0;
  for (int side = 0; side < kCombatSides; ++side) {
    for (combatStack& stack : stacks[side]) {
      if (!stack.diedNow) continue;
      // Dissolved together below.
      stack.Die(false);
      if (stack.TestFlags(kStackWarMachine) && heroes[side]) heroes[side]->LoseWarMachine(stack.creatureType);
    }
  }
  if (someoneDied) DissolveDeadStacks();
  for (auto& side : stacks) {
    for (combatStack& stack : side) {
      stack.wasHit = 0;
      stack.struck = 0;
    }
  }
  for (auto& side : Drawn().figures) {
    for (stackFigure& figure : side) {
      figure.spellOverlay = 0;
      // Undoes the kDrawInFront that AnimateReactions gave to the stacks involved.
      figure.drawState = kDrawStanding;
      figure.shownCount = -1;
    }
  }
  view.Redraw();
}

void combatManager::CastPendingAbilitySpells() {
  // A cast ends by clearing every stack's part in the exchange; the deaths
  // of this exchange are settled after the casts, so they are kept.
  uint8_t died[kCombatSides][kStacksPerSide] = {};
  for (int side = 0; side < kCombatSides; ++side) {
    for (int index = 0; index < kStacksPerSide; ++index) died[side][index] = stacks[side][index].diedNow;
  }
  for (auto& side : stacks) {
    for (combatStack& stack : side) {
      const int spell = stack.pendingAbilitySpell;
      if (spell < 0) continue;
      // Taken off the stack before the cast, so a pass started from within CastSpell cannot cast
      // it a second time. It is dropped as well when the target is dead or off the field.
      stack.pendingAbilitySpell = -1;
      if (stack.count > 0 && IsValidHex(stack.hex)) {
        CastSpell(spell, stack.hex, true, -1, kPendingSpellLevel, kPendingSpellPower);
      }
    }
  }
  for (int side = 0; side < kCombatSides; ++side) {
    for (int index = 0; index < kStacksPerSide; ++index) {
      // Joined with OR, so deaths from before the casts and any left by a cast both survive.
      stacks[side][index].diedNow = static_cast<uint8_t>(stacks[side][index].diedNow | died[side][index]);
    }
  }
}

void combatManager::AnimateReactions(int effect, bool clearMarks) {
  battleDrawing& canvas = Drawn();
  bool anyOverlay = false;
  for (int side = 0; side < kCombatSides; ++side) {
    for (int index = 0; index < kStacksPerSide; ++index) {
      combatStack& stack = stacks[side][index];
      reactionPose& pose = canvas.reactions[side][index];
      stackFigure& figure = canvas.figures[side][index];
      pose.reactionGroup = kNoReaction;
      pose.animationDone = 0;
      // A figure still in a shooting group is remembered even if its stack has no part in this
      // exchange, so that it can finish the shot and return to standing.
      pose.shootingPose = inShootingGroup(figure) ? 1 : 0;
      anyOverlay = anyOverlay || figure.spellOverlay;
      if (!stack.struck && !stack.wasHit) continue;
      const int group = reactionGroupOf(stack);
      pose.reactionGroup = static_cast<uint8_t>(group);
      // A figure already in its group needs no step to enter it, hence one frame fewer. The clamp
      // fits the result into the pose's byte.
      const int frames = framesOf(stack, group) - (figure.animGroup == group ? 1 : 0);
      pose.reactionFrames = static_cast<uint8_t>(std::clamp(frames, 0, 255));
      if (figure.drawState <= kDrawStanding) figure.drawState = kDrawInFront;
    }
  }
  int effectFrames = 0;
  // The effect takes time only if some figure has its overlay set and the sprite can be had;
  // otherwise effectFrames stays 0.
  if (effect != -1 && anyOverlay) {
    if (CSprite* sprite = GetEffectSprite(canvas, effect)) effectFrames = sprite->FrameCount(0);
  }
  const reactionTiming timing = PlanReactions(*this, effectFrames);
  if (clearMarks) ClearRedrawMarks();
  for (int side = 0; side < kCombatSides; ++side) {
    for (int i = 0; i < kCreatureStacksPerSide; ++i) {
      const combatStack& stack = stacks[side][i];
      const bool involved = stack.struck || stack.wasHit || canvas.reactions[side][i].shootingPose;
      if (!stack.IsGone() && involved) MarkStack(side, i);
    }
  }
  CollectRedrawRect();
  for (int l = 0; l < timing.total; ++l) {
    for (int side = 0; side < kCombatSides; ++side) {
      for (int index = 0; index < kStacksPerSide; ++index) {
        advanceReaction(stacks[side][index], canvas.figures[side][index], canvas.reactions[side][index], l, timing);
      }
    }
    if (l < timing.effectFrames) canvas.effectFrame = l;
    DrawBattlefield(true, true, false, kReactionFrameDelay, true, true);
  }
}

namespace {

// Frame l of the exchange for one stack.
void advanceReaction(combatStack& stack, stackFigure& figure, reactionPose& pose, int l, const reactionTiming& timing) {
  if (pose.shootingPose && figure.animGroup != kGroupStanding) {
    if (figure.animFrame + 1 < framesOf(stack, figure.animGroup)) {
      ++figure.animFrame;
    } else {
      figure.animGroup = kGroupStanding;
      figure.animFrame = 0;
    }
  }
  if (pose.reactionGroup == kNoReaction || pose.animationDone) return;
  // The victims wait for the blow to land, so that their reaction ends
  // with the exchange.
  if (!stack.struck && pose.reactionFrames < timing.total - l - 1) {
    if (timing.strikeFrames > 0) {
      if (l < timing.strikeFrames - 1) return;
    } else if (figure.animGroup == kGroupWince && figure.animFrame == framesOf(stack, kGroupWince) - 1) {
      return;
    }
  }
  if (figure.animGroup == pose.reactionGroup) {
    if (figure.animFrame + 1 < framesOf(stack, figure.animGroup)) {
      ++figure.animFrame;
    } else if (figure.animGroup != kGroupStanding && figure.animGroup != kGroupDeath) {
      // The dying stay on their last frame until they are taken away.
      figure.animGroup = kGroupStanding;
      figure.animFrame = 0;
      // Keeps the next frame from starting the same reaction again, now that the figure has left
      // its group.
      pose.animationDone = 1;
    }
    return;
  }
  stack.PlaySound(reactionSoundOf(stack, pose));
  figure.animGroup = pose.reactionGroup;
  figure.animFrame = 0;
}

}  // namespace

// Runs figures with a part in the exchange, or with a shot left over, on to the end of their
// groups, drawing one frame a round. The dead on their last frame do not count as a change, so the
// loop ends when only they remain.
void combatManager::SettleAnimations() {
  for (int round = 0; round < kMaxSettleRounds; ++round) {
    bool changed = false;
    for (int side = 0; side < kCombatSides; ++side) {
      for (int i = 0; i < kCreatureStacksPerSide; ++i) {
        combatStack& stack = stacks[side][i];
        stackFigure& figure = Drawn().figures[side][i];
        if (stack.creatureType < 0 || figure.animGroup == kGroupStanding) continue;
        const reactionPose& pose = Drawn().reactions[side][i];
        if (pose.reactionGroup == kNoReaction && !pose.shootingPose) continue;
        if (figure.animFrame + 1 < framesOf(stack, figure.animGroup)) {
          ++figure.animFrame;
        } else if (figure.animGroup != kGroupDeath) {
          figure.animGroup = kGroupStanding;
          figure.animFrame = 0;
        } else {
          continue;
        }
        MarkStack(side, i);
        changed = true;
      }
    }
    if (!changed) return;
    DrawBattlefield(true, true, false, kReactionFrameDelay, true, true);
  }
}

void combatManager::DissolveDeadStacks() {
  battleView& view = View();
  // Measured while the dead still hold their hexes; these are freed next, and the fade comes last,
  // so that the field is redrawn without them.
  view.MeasureDeadStacks();
  for (int side = 0; side < kCombatSides; ++side) {
    for (int i = 0; i < kCreatureStacksPerSide; ++i) {
      if (!diedThisRound[side][i]) continue;
      combatStack& stack = stacks[side][i];
      for (const int cell : {stack.hex, stack.GetSecondHex()}) {
        // Frees a hex only if it still holds this very stack, so one taken over by another stack
        // is kept. The second hex may be invalid, hence the test before indexing.
        if (IsValidHex(cell) && hexes[cell].GetStack() == &stack) {
          hexes[cell].occupantSide = -1;
          hexes[cell].occupantIndex = combatHex::kNone;
        }
      }
    }
  }
  view.FadeDeadStacks();
}

// On false the rectangle is all zeros, which FadeDeadStacks would take for an area of one pixel,
// so the result must be checked before fading.
bool combatManager::MeasureDeadStacks(int32_t (&rect)[4]) {
  battleDrawing& canvas = Drawn();
  std::fill(std::begin(rect), std::end(rect), 0);
  if (!windowReady || battleOver || !gWindowManager) return false;
  ClearRedrawMarks();
  std::copy(&diedThisRound[0][0], &diedThisRound[0][0] + sizeof diedThisRound, &canvas.stackMarks[0][0]);
  CollectRedrawRect();
  std::copy(std::begin(canvas.redrawRect), std::end(canvas.redrawRect), rect);
  return true;
}

void combatManager::FadeDeadStacks(const int32_t (&rect)[4]) {
  // The corners are inclusive: from 10 to 19 is 10 pixels wide. A right edge left of the left one,
  // or a bottom above the top, means there is nothing to fade.
  if (rect[2] < rect[0] || rect[3] < rect[1]) return;
  const int width = rect[2] - rect[0] + 1;
  const int height = rect[3] - rect[1] + 1;
  // Saved before the redraw, which would otherwise overwrite the picture the dissolve starts from.
  gWindowManager->SaveScreenArea(rect[0], rect[1], width, height);
  std::copy(std::begin(rect), std::end(rect), Drawn().redrawRect);
  DrawBattlefield(false, false, true, 0, true, false);
  // The product becomes a whole number before the division: with a factor of 1, 150 / 8 gives 18
  // per step.
  const int stepDelay = static_cast<int>(kDissolveMs * CombatSpeedFactor(gPreferences.combatSpeed)) / kDissolveSteps;
  gWindowManager->DissolveArea(rect[0], rect[1], width, height, stepDelay);
}

void combatManager::ClearStackMarks() {
  std::fill(&spellMarks[0][0], &spellMarks[0][0] + sizeof spellMarks, uint8_t{0});
}
