// The view of a shown battle: each request of the combat rules goes to the
// combat manager's and the stacks' drawing, sounds and combat window.
#pragma once

#include "game/combat/battle_drawing.h"
#include "game/combat/battle_view.h"
#include "game/combat/siege_targets.h"

#include <cstdint>

class combatManager;

class shownBattleView final : public battleView {
 public:
  explicit shownBattleView(combatManager& battle) : battle_(battle) {}

  void BeginOpening() override;
  void OpenWindow() override;
  void FinishOpening() override;
  void ExplainPlacement() override;
  void BeginClosing() override;

  void ShowWaitPointer() override;
  void UpdatePointerForTurn() override;
  void HighlightActiveStack() override;
  void PumpIdle() override;

  void ShowStatus(const std::string& text) override;
  void LogDamage(const char* source, int wording, int damage, const combatStack* victim, int killed) override;
  void LogText(int entry, std::span<const FormatArg> args) override;
  void ShowNotice(const char* sampleName, int effect, combatStack& stack, int entry,
                  std::span<const FormatArg> args) override;

  SampleHandle PlaySample(const char* name) override;
  void PlaySampleInGroup(const char* name, int group) override;
  void Pause(int ms) override;

  void LoadStackMedia(combatStack& stack) override;
  void PlayStackAnimation(combatStack& stack, int group, int frames, int first) override;
  void AnimateTakeOff(combatStack& stack, int destination, bool teleport) override;
  void AnimateLanding(combatStack& stack) override;
  void AnimateShot(combatStack& shooter, const combatStack& target) override;
  void RevealAddedStack(combatStack& stack) override;
  void AnimateRaising(combatStack& stack) override;
  void SlideClone(combatStack& clone, int fromHex) override;
  void SaveFieldArea(int x, int y, int width, int height) override;
  void DissolveFieldArea(int x, int y, int width, int height) override;
  void ShakeBattlefield() override;
  bool ExplodeSiegeTargets(const int (&hits)[8]) override;
  void ShowPointer() override;
  void BeginAbility(combatStack& stack, int hex) override;
  void EndAbility(combatStack& stack) override;
  void BeginWallShot(combatStack& shooter, int target, int damage) override;
  void FinishWallShot(combatStack& shooter) override;
  void BeginHeroCast(int side) override;
  void FinishHeroCast(int side) override;

  void PlayEffectOnStack(int effect, combatStack& stack, int delay, bool withWince) override;
  void PlayEffectAtHex(int effect, int hex, int delay, bool noFinalRedraw) override;
  void AnimateSpellMissile(int fromX, int fromY, int toX, int toY, int spriteCount, const float* angles,
                           const char* const* names) override;
  void AnimateArcMissile(int fromX, int fromY, int toX, int toY, const CSprite* sprite) override;
  SampleHandle AnimateTowerShot(int tower, const combatStack& target) override;
  void SettleTowerShot(int tower, SampleHandle sound) override;

  void AnimateReactions(int effect, bool clearMarks) override;
  void SettleReactions(bool clearMarks) override;
  void MeasureDeadStacks() override;
  void FadeDeadStacks() override;
  void Redraw() override;

  // What the combat manager's drawing keeps for the battlefield.
  battleDrawing& Drawing() { return drawing_; }

 private:
  combatManager& battle_;
  battleDrawing drawing_;
  // The place of the dead being taken off the field, measured before they
  // left their hexes; empty when there is nothing to fade.
  bool fading_ = false;
  int32_t fadeRect_[4] = {};
  // The stack using its ability turned to face its hex.
  bool abilityTurned_ = false;
  // The wall shot between its impact and its end.
  wallShotShown wallShot_;
};
