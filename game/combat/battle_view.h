// How a battle is shown: every sound, text, animation, redraw and pause
// the combat rules ask for as they go. The base's members do nothing: it
// is the view of a hidden battle, whose rolls and outcome are those of the
// same battle shown. The shown battle's view (shown_battle_view.h) draws
// through the combat manager's battlefield drawing; combatManager::View()
// answers the view that fits the battle.
#pragma once

#include "game/resources/sound_manager.h"
#include "game/shell/format.h"

#include <span>
#include <string>

class CSprite;
class combatStack;

class battleView {
 public:
  virtual ~battleView() = default;

  // --- Opening and closing the battle's screen ---
  // Before the battlefield is set up: the opening sound and the fade out.
  virtual void BeginOpening() {}
  // The combat window over the battlefield.
  virtual void OpenWindow() {}
  // Once the first stack is chosen: the pointer, the fade in, the opening
  // sound played out and the battle's music.
  virtual void FinishOpening() {}
  // The placement phase explained to a local human, once per player.
  virtual void ExplainPlacement() {}
  // The fade out before the battle's screen goes.
  virtual void BeginClosing() {}

  // --- The turns ---
  // The waiting pointer while a stack's turn begins.
  virtual void ShowWaitPointer() {}
  // The control panel's buttons and the pointer for the acting side.
  virtual void UpdatePointerForTurn() {}
  // The active stack's highlight.
  virtual void HighlightActiveStack() {}
  // Each pass of the turn loop: the log's old lines and the idle
  // animations.
  virtual void PumpIdle() {}

  // --- Texts ---
  // The status line; an empty text clears it.
  virtual void ShowStatus(const std::string& /*text*/) {}
  // A damage line of the combat log, as combatManager::LogDamage words it.
  virtual void LogDamage(const char* /*source*/, int /*wording*/, int /*damage*/, const combatStack* /*victim*/,
                         int /*killed*/) {}
  // A general text entry formatted with the arguments, to the combat log.
  virtual void LogText(int /*entry*/, std::span<const FormatArg> /*args*/) {}
  template <typename... Args>
  void Log(int entry, const Args&... args) {
    const FormatArg list[] = {MakeFormatArg(args)..., FormatArg{}};
    LogText(entry, std::span<const FormatArg>(list, sizeof...(Args)));
  }
  // A notice about a stack, played out: the sample, the general text entry
  // formatted with the arguments on the status line, and the effect over
  // the stack.
  virtual void ShowNotice(const char* /*sampleName*/, int /*effect*/, combatStack& /*stack*/, int /*entry*/,
                          std::span<const FormatArg> /*args*/) {}
  template <typename... Args>
  void Notice(const char* sampleName, int effect, combatStack& stack, int entry, const Args&... args) {
    const FormatArg list[] = {MakeFormatArg(args)..., FormatArg{}};
    ShowNotice(sampleName, effect, stack, entry, std::span<const FormatArg>(list, sizeof...(Args)));
  }

  // --- Sounds and pauses ---
  // A named sample for the caller to wait for (WaitAndReleaseSample); the
  // empty handle when nothing plays.
  virtual SampleHandle PlaySample(const char* /*name*/) { return gEmptySampleHandle; }
  // A named sample in the channel group, not waited for.
  virtual void PlaySampleInGroup(const char* /*name*/, int /*group*/) {}
  // A pause of ms at the normal combat speed, scaled by the speed setting.
  virtual void Pause(int /*ms*/) {}

  // --- Stacks ---
  // The stack's sprites and sounds.
  virtual void LoadStackMedia(combatStack& /*stack*/) {}
  // The group's frames (combatStack::PlayAnimation).
  virtual void PlayStackAnimation(combatStack& /*stack*/, int /*group*/, int /*frames*/, int /*first*/) {}
  // A flight or a teleport to the destination hex: the take-off (and the
  // flight) before the stack is put there, the landing after.
  virtual void AnimateTakeOff(combatStack& /*stack*/, int /*destination*/, bool /*teleport*/) {}
  virtual void AnimateLanding(combatStack& /*stack*/) {}
  // The shooter's pose and its missile or ray (combatStack::AnimateMissile).
  virtual void AnimateShot(combatStack& /*shooter*/, const combatStack& /*target*/) {}
  // A stack added to the field.
  virtual void RevealAddedStack(combatStack& /*stack*/) {}
  // A raised stack under the resurrection effect, rising from its death
  // pose; a clone sliding out of its original's hex to its own.
  virtual void AnimateRaising(combatStack& /*stack*/) {}
  virtual void SlideClone(combatStack& /*clone*/, int /*fromHex*/) {}
  // The screen's area kept before the field changes (the field redrawn
  // first), then dissolved into the changed field.
  virtual void SaveFieldArea(int /*x*/, int /*y*/, int /*width*/, int /*height*/) {}
  virtual void DissolveFieldArea(int /*x*/, int /*y*/, int /*width*/, int /*height*/) {}
  // The earthquake: the screen shaken (the pointer hidden), then the
  // explosions over the struck siege targets; true when they dealt the
  // hits (the rules deal them otherwise), then the pointer shown again.
  virtual void ShakeBattlefield() {}
  virtual bool ExplodeSiegeTargets(const int (& /*hits*/)[8]) { return false; }
  virtual void ShowPointer() {}
  // A creature's ability ordered on the hex: its pose toward the hex with
  // the shooting sound; once the ability is done, the sound played out and
  // the stack turned back.
  virtual void BeginAbility(combatStack& /*stack*/, int /*hex*/) {}
  virtual void EndAbility(combatStack& /*stack*/) {}
  // A shot at the siege target 0-7 with its damage 0-2: the shooter's
  // pose, the boulder's flight and the explosion up to its impact; the
  // rest once the damage is dealt.
  virtual void BeginWallShot(combatStack& /*shooter*/, int /*target*/, int /*damage*/) {}
  virtual void FinishWallShot(combatStack& /*shooter*/) {}

  // The side's hero casting: its casting frames played from the cast's
  // start, and once the spell has worked the rest of the casting group,
  // then standing again.
  virtual void BeginHeroCast(int /*side*/) {}
  virtual void FinishHeroCast(int /*side*/) {}

  // --- Effects and missiles (the combat manager's members of those names) ---
  virtual void PlayEffectOnStack(int /*effect*/, combatStack& /*stack*/, int /*delay*/, bool /*withWince*/) {}
  virtual void PlayEffectAtHex(int /*effect*/, int /*hex*/, int /*delay*/, bool /*noFinalRedraw*/) {}
  virtual void AnimateSpellMissile(int /*fromX*/, int /*fromY*/, int /*toX*/, int /*toY*/, int /*spriteCount*/,
                                   const float* /*angles*/, const char* const* /*names*/) {}
  virtual void AnimateArcMissile(int /*fromX*/, int /*fromY*/, int /*toX*/, int /*toY*/,
                                 const CSprite* /*sprite*/) {}
  // A tower's archer and arrow, and the shot's sound; once the shot is
  // settled, the archer stands again and the sound is played out.
  virtual SampleHandle AnimateTowerShot(int /*tower*/, const combatStack& /*target*/) { return gEmptySampleHandle; }
  virtual void SettleTowerShot(int /*tower*/, SampleHandle /*sound*/) {}

  // --- The end of an exchange (combatManager::PlayReactions) ---
  // Every stack involved plays its blow, wince, defence or death with the
  // effect, frame by frame; then the groups run to their end.
  virtual void AnimateReactions(int /*effect*/, bool /*clearMarks*/) {}
  virtual void SettleReactions(bool /*clearMarks*/) {}
  // The dead that leave no corpse: their place is measured while they
  // still stand on their hexes, and faded once they are off.
  virtual void MeasureDeadStacks() {}
  virtual void FadeDeadStacks() {}
  // The whole battlefield drawn and shown again.
  virtual void Redraw() {}
};

// The view of every hidden battle.
battleView& HiddenBattleView();
