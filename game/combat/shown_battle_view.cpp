// The shown battle's view: the combat rules' requests handed to the combat
// manager's drawing (battlefield_drawing.cpp, combat_animation.cpp,
// combat_reactions.cpp), the stacks' media and movement, and the combat
// window.
#include "game/combat/shown_battle_view.h"

#include "game/combat/combat_animation.h"
#include "game/combat/combat_manager.h"
#include "game/resources/bitmap16.h"
#include "game/resources/sprite.h"
#include "game/resources/text_tables.h"
#include "game/shell/display.h"
#include "game/shell/preferences.h"
#include "game/shell/timing.h"
#include "game/ui/mouse_manager.h"
#include "game/ui/window_manager.h"

// Carries the combat rules' requests to the screen and the loudspeaker, and keeps what the drawing
// needs between them. Most requests pass straight to the combat manager or to the stack concerned.
// Some come in pairs that share state in the view, so their order matters: the wall shot, the
// ability pose and the fading of the dead each store something in the first call that the second
// uses. A hero's cast is split the same way, but its state lies in the hero figure's pose.
battleDrawing::battleDrawing()
    : background(new Bitmap16Bit(BattlefieldWidth(), gScreenLayer.screenHeight > 0 ? gScreenLayer.screenHeight : 600)),
      cleanGrid(new Bitmap16Bit(kGridWidth, kGridHeight)),
      hoverSave(new Bitmap16Bit(kHoverSlots * kHexPictureWidth, kHexPictureHeight)) {}

// Frees just the three bitmaps that the constructor allocated.
battleDrawing::~battleDrawing() {
  delete cleanGrid;
  delete background;
  delete hoverSave;
}

// Resets what must not carry over from the battle before; the bitmaps are kept, as their sizes do
// not depend on the battle.
void battleDrawing::StartBattle() {
  for (heroFigure& figure : heroDrawing) {
    figure.animation[0] = 0;
    figure.animation[1] = 0;
  }
  activeHighlightHex = -1;
  cursorKind = -99;
  activeHighlightOn = 1;
}

// Marks the background as not yet composed and forgets the last effect, so that nothing kept from
// an earlier field is taken for the new one.
void battleDrawing::OpenField() {
  std::fill(std::begin(shownShadowMarks), std::end(shownShadowMarks), 0);
  backgroundComposed = 0;
  effectSprite = nullptr;
  effectIndex = -1;
}

void shownBattleView::BeginOpening() { battle_.StartOpeningScreen(); }

void shownBattleView::OpenWindow() { battle_.OpenCombatScreen(); }

void shownBattleView::FinishOpening() { battle_.FinishOpeningScreen(); }

void shownBattleView::ExplainPlacement() { battle_.ExplainTacticsPlacement(); }

void shownBattleView::BeginClosing() {
  if (gWindowManager) gWindowManager->SetFade(1, 4, 1);
}

void shownBattleView::ShowWaitPointer() { battle_.ShowWaitPointer(); }

void shownBattleView::UpdatePointerForTurn() { battle_.UpdatePointerForTurn(); }

void shownBattleView::HighlightActiveStack() { battle_.HighlightActiveStack(); }

void shownBattleView::PumpIdle() { battle_.PumpCombatIdle(); }

void shownBattleView::ShowStatus(const std::string& text) { battle_.ShowStatus(text); }

void shownBattleView::LogDamage(const char* source, int wording, int damage, const combatStack* victim, int killed) {
  battle_.LogDamage(source, wording, damage, victim, killed);
}

// The entry is a row of the general texts, whose placeholders are filled from the arguments before
// the line reaches the log.
void shownBattleView::LogText(int entry, std::span<const FormatArg> args) {
  battle_.AddLogLine(FormatStringArgs(GetGeneralText(entry), args));
}

void shownBattleView::ShowNotice(const char* sampleName, int effect, combatStack& stack, int entry,
                                 std::span<const FormatArg> args) {
  battle_.PlayStackNotice(sampleName, FormatStringArgs(GetGeneralText(entry), args), effect, stack);
}

SampleHandle shownBattleView::PlaySample(const char* name) { return PlayNamedSample(name); }

void shownBattleView::PlaySampleInGroup(const char* name, int group) { PlayNamedSampleInGroup(name, -1, group); }

// The wait is scaled by the player's combat speed, and the cast drops any fraction of a
// millisecond. A negative time must not be passed, since the result is unsigned.
void shownBattleView::Pause(int ms) {
  DelayMilliseconds(static_cast<uint32_t>(CombatSpeedFactor(gPreferences.combatSpeed) * ms));
}

void shownBattleView::LoadStackMedia(combatStack& stack) { stack.LoadSpritesAndSounds(); }

void shownBattleView::PlayStackAnimation(combatStack& stack, int group, int frames, int first) {
  stack.PlayAnimation(group, frames, first);
}

void shownBattleView::AnimateTakeOff(combatStack& stack, int destination, bool teleport) {
  stack.AnimateTakeOff(destination, teleport);
}

void shownBattleView::AnimateLanding(combatStack& stack) { stack.AnimateLanding(); }

void shownBattleView::AnimateShot(combatStack& shooter, const combatStack& target) { shooter.AnimateMissile(target); }

// Fills wallShot_, which FinishWallShot reads back. There is one such record, so a shot must be
// finished before the next begins.
void shownBattleView::BeginWallShot(combatStack& shooter, int target, int damage) {
  shooter.ShowWallShot(target, damage, wallShot_);
}

void shownBattleView::FinishWallShot(combatStack& shooter) { shooter.FinishWallShot(wallShot_); }

// The stack is marked by its side and index before the reveal is drawn.
void shownBattleView::RevealAddedStack(combatStack& stack) {
  battle_.MarkStack(stack.side, stack.index);
  battle_.RevealAddedStack(stack);
}

void shownBattleView::AnimateRaising(combatStack& stack) { battle_.AnimateRaising(stack); }

void shownBattleView::SlideClone(combatStack& clone, int fromHex) { battle_.SlideClone(clone, fromHex); }

void shownBattleView::SaveFieldArea(int x, int y, int width, int height) {
  if (gWindowManager) gWindowManager->SaveScreenArea(x, y, width, height);
}

// The battlefield is drawn in its new state before the window manager dissolves the area. The call
// differs from Redraw's only in its first argument.
void shownBattleView::DissolveFieldArea(int x, int y, int width, int height) {
  battle_.DrawBattlefield(false, false, false, 0, true, false);
  if (gWindowManager) gWindowManager->DissolveArea(x, y, width, height);
}

void shownBattleView::ShakeBattlefield() { battle_.ShakeBattlefield(); }

bool shownBattleView::ExplodeSiegeTargets(const int (&hits)[8]) { return battle_.ExplodeSiegeTargets(hits); }

void shownBattleView::ShowPointer() {
  if (gMouseManager) gMouseManager->ShowPointer(false);
}

// Remembers whether the pose turned the stack, because EndAbility has to hand that answer back to
// it.
void shownBattleView::BeginAbility(combatStack& stack, int hex) { abilityTurned_ = stack.AnimateAbilityPose(hex); }

// The flag is cleared after use, so that a turn does not carry over to the next ability.
void shownBattleView::EndAbility(combatStack& stack) {
  stack.FinishAbilityPose(abilityTurned_);
  abilityTurned_ = false;
}

void shownBattleView::PlayEffectOnStack(int effect, combatStack& stack, int delay, bool withWince) {
  battle_.PlayEffectOnStack(effect, stack, delay, withWince);
}

void shownBattleView::PlayEffectAtHex(int effect, int hex, int delay, bool noFinalRedraw) {
  battle_.PlayEffectAtHex(effect, hex, delay, noFinalRedraw);
}

void shownBattleView::AnimateSpellMissile(int fromX, int fromY, int toX, int toY, int spriteCount,
                                          const float* angles, const char* const* names) {
  battle_.AnimateSpellMissile(fromX, fromY, toX, toY, spriteCount, angles, names);
}

void shownBattleView::AnimateArcMissile(int fromX, int fromY, int toX, int toY, const CSprite* sprite) {
  ::AnimateArcMissile(fromX, fromY, toX, toY, sprite);
}

SampleHandle shownBattleView::AnimateTowerShot(int tower, const combatStack& target) {
  return battle_.AnimateTowerShot(tower, target);
}

void shownBattleView::SettleTowerShot(int tower, SampleHandle sound) { battle_.FinishTowerShot(tower, sound); }

void shownBattleView::AnimateReactions(int effect, bool clearMarks) { battle_.AnimateReactions(effect, clearMarks); }

// Running animations are settled first; the redraw marks are dropped only afterwards, and only if
// asked.
void shownBattleView::SettleReactions(bool clearMarks) {
  battle_.SettleAnimations();
  if (clearMarks) battle_.ClearRedrawMarks();
}

// Must run while the dead still hold their hexes, as the rectangle is measured from them.
void shownBattleView::MeasureDeadStacks() { fading_ = battle_.MeasureDeadStacks(fadeRect_); }

// Does nothing unless the last measuring found something to fade. Clearing the flag makes a second
// call harmless until the next measuring.
void shownBattleView::FadeDeadStacks() {
  if (fading_) battle_.FadeDeadStacks(fadeRect_);
  fading_ = false;
}

void shownBattleView::Redraw() { battle_.DrawBattlefield(true, false, false, 0, true, false); }

namespace {

// Serves both as the sprite's group number and as the figure's pose state.
constexpr int kCastingGroup = 4;
// A hero with five casting frames thus takes 5 x 100 = 500 ms of frame time before the spell
// starts.
constexpr int kCastFrameMs = 100;

// The frames first .. last - 1 of the hero's casting group, each drawn
// for a frame's time.
void playHeroCastFrames(combatManager& battle, int side, int first, int last) {
  // The pose is not reset here: after the loop the figure stays on the last frame drawn. With
  // first equal to or above last, no frame is drawn, but the pose state still changes.
  heroFigure& figure = battle.Drawn().heroDrawing[side];
  figure.poseState = kCastingGroup;
  for (int frame = first; frame < last; ++frame) {
    figure.poseFrame = frame;
    battle.DrawBattlefield(true, false, false, kCastFrameMs, false, true);
  }
}

}  // namespace

// Plays the cast up to the moment the spell leaves the hand. With five casting frames it draws
// frames 0 to 4 and leaves the figure on frame 4, where it stays until FinishHeroCast.
void shownBattleView::BeginHeroCast(int side) {
  // The side is tested first, as it indexes the heroes; a side without a hero has nothing to play.
  if ((side != 0 && side != 1) || !battle_.heroes[side]) return;
  const heroCombatSprite* record = GetHeroCombatSprite(*battle_.heroes[side]);
  playHeroCastFrames(battle_, side, 0, record ? record->castingFrames : 0);
}

// Plays the rest of the casting group and returns the figure to rest. If the group has 8 frames
// and the record says 5, frames 5, 6 and 7 follow here.
void shownBattleView::FinishHeroCast(int side) {
  if ((side != 0 && side != 1) || !battle_.heroes[side]) return;
  heroFigure& figure = drawing_.heroDrawing[side];
  const heroCombatSprite* record = GetHeroCombatSprite(*battle_.heroes[side]);
  // Without a sprite the count is 0, which skips the frames but still lets the pose be reset
  // below.
  const int frames = figure.sprite ? figure.sprite->FrameCount(kCastingGroup) : 0;
  if (frames > 0) playHeroCastFrames(battle_, side, record ? record->castingFrames : 0, frames);
  figure.poseState = 0;
  figure.poseFrame = 0;
  // Draws the battlefield once more, so that the resting pose replaces the last casting frame.
  battle_.DrawBattlefield(true, false, false, 0, false, false);
}
