// The aiming loops of a combat spell. Each evaluates the hex under the
// pointer when it changes: a valid hex is accepted, with the spell's
// pointer and the target text (and the area preview or the hovered
// stack's highlight); an invalid one shows the plain pointer and the
// reason on the status line. A left click on an accepted hex writes it
// into the action; Escape or the right button cancels the cast.
#include "game/combat/spell_aiming.h"

#include "game/combat/battle_view.h"
#include "game/combat/combat_manager.h"
#include "game/heroes/spell_ids.h"
#include "game/resources/text_tables.h"
#include "game/shell/input_manager.h"
#include "game/shell/key_symbols.h"
#include "game/shell/preferences.h"
#include "game/ui/mouse_manager.h"
#include "game/ui/widget.h"
#include "game/ui/window_manager.h"

namespace {

// Pointer frames.
constexpr int kInvalidFrame = 0;
constexpr int kVictimFrame = 18;
constexpr int kDestinationFrame = 19;
// General texts shown by default on an invalid hex.
constexpr int kTextAimDefault = 24;
constexpr int kTextChooseRaised = 543;
constexpr int kTextChooseVictim = 544;
constexpr int kTextChooseDestination = 25;

// The range relies on the area spells having consecutive ids from Frost Ring to Meteor; Berserk
// lies apart and is tested by itself.
bool isAreaSpell(int spell) { return (spell >= kSpellFrostRing && spell <= kSpellMeteor) || spell == kSpellBerserk; }

void setPointer(int frame, int set) {
  if (gMouseManager) gMouseManager->SetPointer(frame, set);
}

// Serves one run of the modal loop. The hex last looked at and the hex accepted live in the
// battle, not here, and -1 means none for both. Handle keeps the loop going with kEventTaken, and
// end() closes it.
class aimer {
 public:
  aimer(combatManager& battle, aimingLoop loop, int spell) : battle_(battle), loop_(loop), spell_(spell) {}

  int Handle(uiEvent* event) {
    if (loop_ == aimingLoop::target || loop_ == aimingLoop::wallHex) battle_.PumpCombatIdle();
    switch (event->type) {
      case kEventKeyDown:
        if (event->keySymbol() == kKeyEscape) return cancel(event);
        break;
      case kEventRightDown:
        return cancel(event);
      case kEventMouseMove: {
        // In these two loops a move is dropped while a newer one is waiting, so the costly
        // evaluation runs for the latest position only.
        if ((loop_ == aimingLoop::target || loop_ == aimingLoop::wallHex) && gInputManager &&
            gInputManager->PeekEvent().type == kEventMouseMove) {
          break;
        }
        const int hex = battle_.HexFromScreenPoint(event->pointerX(), event->pointerY());
        // Moves within one hex change nothing, so validity, texts and highlights are worked out
        // once per hex entered.
        if (hex != battle_.aimLastHex) {
          battle_.aimLastHex = hex;
          evaluate(hex);
        }
        break;
      }
      case kEventLeftDown:
        // A click uses the hex accepted by the last evaluation, not its own position. Over an
        // invalid hex, or before any move, it does nothing and the aiming goes on.
        if (battle_.aimAcceptedHex == -1) break;
        // The second pick of Sacrifice and Teleport goes into c, because b holds the first pick
        // and isValid still reads it.
        if (writesSecondHex()) {
          battle_.action.c = battle_.aimAcceptedHex;
        } else {
          battle_.action.b = battle_.aimAcceptedHex;
        }
        return end(event);
      default:
        break;
    }
    return kEventTaken;
  }

  // Must run after the modal loop, whether the cast was accepted or cancelled, or the preview or
  // the wall's outline would stay on the field.
  void Finish() {
    if (loop_ == aimingLoop::target && isAreaSpell(spell_)) battle_.ClearAreaPreview();
    if (loop_ == aimingLoop::wallHex) battle_.ShadeHoveredHexes(-1, {});
  }

 private:
  bool writesSecondHex() const { return loop_ == aimingLoop::sacrificeVictim || loop_ == aimingLoop::teleportHex; }

  bool highlightsStack() const {
    return (loop_ == aimingLoop::target && !isAreaSpell(spell_)) || loop_ == aimingLoop::sacrificeTarget ||
           loop_ == aimingLoop::sacrificeVictim || loop_ == aimingLoop::teleportStack;
  }

  int cancel(uiEvent* event) {
    battle_.action.kind = kActionNone;
    return end(event);
  }

  // Shared by acceptance and cancelling, which differ only in the action's kind. The event is
  // overwritten with the close command, which is what ends the modal loop.
  int end(uiEvent* event) {
    battle_.aimLastHex = -1;
    battle_.aimAcceptedHex = -1;
    *event = MakeCommand(kCommandClose, 0);
    return kEventAct;
  }

  bool isValid(int hex, int level, int side) {
    switch (loop_) {
      case aimingLoop::target:
        return IsAimableSpellHex(battle_, spell_, level, hex, side);
      case aimingLoop::wallHex:
      case aimingLoop::teleportStack:
      case aimingLoop::sacrificeTarget:
        return battle_.IsValidSpellTarget(spell_, level, hex, side, true, false);
      case aimingLoop::sacrificeVictim: {
        if (!battle_.IsValidSpellTarget(spell_, level, hex, side, false, false)) return false;
        const combatStack* raised = IsValidHex(battle_.action.b) ? battle_.hexes[battle_.action.b].GetStack() : nullptr;
        // The victim may not be the stack chosen to be raised. Stacks are compared instead of
        // hexes, so the other half of a two-hex stack is refused as well.
        return battle_.hexes[hex].GetStack() != raised;
      }
      case aimingLoop::teleportHex: {
        const combatStack* moved = IsValidHex(battle_.action.b) ? battle_.hexes[battle_.action.b].GetStack() : nullptr;
        // Without a stack at the first pick every destination is refused, so the loop can then
        // only be cancelled.
        return moved && IsValidHex(hex) && battle_.CanTeleportStackTo(*moved, hex);
      }
    }
    return false;
  }

  void showValidPointer() {
    switch (loop_) {
      case aimingLoop::target:
      // The spell pointers are numbered one above the spell ids: spell 20 shows frame 21.
      case aimingLoop::wallHex: setPointer(spell_ + 1, kPointerSpell); break;
      case aimingLoop::sacrificeTarget: setPointer(kSpellSacrifice + 1, kPointerSpell); break;
      case aimingLoop::teleportStack: setPointer(kSpellTeleport + 1, kPointerSpell); break;
      case aimingLoop::sacrificeVictim: setPointer(kVictimFrame, kPointerCombat); break;
      case aimingLoop::teleportHex: setPointer(kDestinationFrame, kPointerCombat); break;
    }
  }

  int defaultText() const {
    switch (loop_) {
      case aimingLoop::sacrificeTarget: return kTextChooseRaised;
      case aimingLoop::sacrificeVictim: return kTextChooseVictim;
      case aimingLoop::teleportHex: return kTextChooseDestination;
      default: return kTextAimDefault;
    }
  }

  // Brings the accepted hex, pointer, text and highlights into line with a newly entered hex. Both
  // outcomes set the accepted hex, so an earlier valid one cannot be clicked after the pointer has
  // left it.
  void evaluate(int hex) {
    const int side = battle_.controllingSide;
    const int level = side == 0 || side == 1 ? battle_.CasterSpellLevel(spell_, side) : 0;
    const bool area = loop_ == aimingLoop::target && isAreaSpell(spell_);
    const bool outline = loop_ == aimingLoop::wallHex && spell_ == kSpellFireWall && gPreferences.showCursorShadow;
    // Comes before the validity test, so the area follows the pointer over refused hexes too.
    if (area) battle_.ShowAreaPreview(spell_, level, hex);
    if (isValid(hex, level, side)) {
      battle_.aimAcceptedHex = hex;
      showValidPointer();
      battle_.ShowSpellTargetText(spell_, hex, loop_ == aimingLoop::sacrificeVictim ? 0 : 1);
      if (highlightsStack()) battle_.HighlightHoveredStack(hex);
      // The outline shows the hexes the wall would cover at the caster's level, and only when the
      // player's preference asks for the cursor's shade.
      if (outline) battle_.ShadeHoveredHexes(hex, battle_.CollectFireWallHexes(hex, level));
      return;
    }
    battle_.aimAcceptedHex = -1;
    setPointer(kInvalidFrame, kPointerCombat);
    if (loop_ == aimingLoop::teleportHex) {
      battle_.View().ShowStatus(GeneralTextOrEmpty(kTextChooseDestination));
    } else {
      const std::string text = GeneralTextOrEmpty(defaultText());
      battle_.ShowSpellRefusalText(spell_, text.c_str(), hex);
    }
    if (highlightsStack()) battle_.ClearHoverHighlight(true);
    if (outline) battle_.ShadeHoveredHexes(-1, {});
  }

  combatManager& battle_;
  aimingLoop loop_;
  int spell_;
};

}  // namespace

// Returns when the player has picked or cancelled. The result is in battle.action: a cancel sets
// its kind to kActionNone, while a pick fills in b or c and leaves the kind as the caller set it.
void RunAimingLoop(combatManager& battle, aimingLoop loop, int spell) {
  battle.aimLastHex = -1;
  battle.aimAcceptedHex = -1;
  // With no window manager there is nothing to aim with, so this counts as a cancel.
  if (!gWindowManager) {
    battle.action.kind = kActionNone;
    return;
  }
  // The shade under the pointer goes while a spell is aimed (the aim shows
  // its own), and comes back with the pointer's first move after.
  battle.ShadeHoveredHexes(-1, {});
  battle.hoveredHex = -1;
  aimer aiming(battle, loop, spell);
  // The handler holds a reference to the local aimer, which is sound because RunModal returns
  // before the aimer goes out of scope.
  gWindowManager->RunModal(nullptr, [&aiming](uiEvent* event) { return aiming.Handle(event); });
  aiming.Finish();
  battle.aimLastHex = -1;
  battle.aimAcceptedHex = -1;
}
