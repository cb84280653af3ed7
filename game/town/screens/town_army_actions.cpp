// The army rows of the town screen and of the garrison windows: what a
// click on a place would do (the pending action and its status text), and
// carrying it out: select, view, merge, exchange, split, the hero screen
// and the heroes' moves between the garrison and the gate.
#include "game/heroes/creature_table.h"
#include "game/heroes/hero_record.h"
#include "game/popups/quick_views.h"
#include "game/popups/dwelling_info.h"
#include "game/popups/recruit_window.h"
#include "game/popups/view_army_window.h"
#include "game/resources/text_tables.h"
#include "game/shell/display.h"
#include "game/shell/format.h"
#include "game/shell/seam.h"
#include "game/state/game.h"
#include "game/state/game_events.h"
#include "game/state/turn_state.h"
#include "game/town/screens/army_strip.h"
#include "game/town/screens/hero_screen_window.h"
#include "game/town/screens/skeleton_window.h"
#include "game/town/screens/split_window.h"
#include "game/town/screens/tavern_window.h"
#include "game/town/screens/town_manager.h"
#include "game/town/screens/town_screen_window.h"
#include "game/town/town_record.h"
#include "game/ui/requester.h"
#include "game/ui/resource_display.h"
#include "game/ui/widget.h"
#include "game/ui/window_manager.h"

namespace {

// Where the quick views of the heroes open.
constexpr int kQuickViewX = 320;
constexpr int kQuickViewY = 370;
// The creature window of a stack, centred on the screen.
constexpr int kArmySlotViewX = (800 - 298) / 2;
// Integer division drops the half pixel: (600 - 311) / 2 is 144, and the x above comes to 251.
constexpr int kArmySlotViewY = (600 - 311) / 2;
// General texts: a refused merge into the hero, eight heroes, an empty
// garrison army.
constexpr int kTextMergeRefused = 276;
constexpr int kTextTooManyHeroes = 19;
constexpr int kTextEmptyGarrison = 20;
constexpr int kMaxHeroesOnMap = 8;
// The split button's shaded state, changed on the screen at once.
constexpr int kSplitOff = kWidgetShaded | kWidgetDisabled;
constexpr int kSplitOffShown = kSplitOff | kWidgetUpdateScreen;

// Asked before the actions that change armies or move heroes; selecting and viewing go ahead
// without it. The index is range-checked before it reaches the player array, so an unset turn
// counts as not local.
bool currentPlayerIsLocal() {
  return gGame && gTurn.currentPlayerIndex >= 0 && gTurn.currentPlayerIndex < kPlayerCount &&
         gGame->players[gTurn.currentPlayerIndex].IsLocalHuman();
}

}  // namespace

// Builds both rows anew from the current town. The strips hold pointers to a hero or to an army,
// so this must run again after a hero moves. Without a window, town or game the old strips are
// still released and none replace them.
void townManager::SetupArmyStrips() {
  ReleaseArmyStrips();
  if (!window || !currentTown || !gGame) return;
  town& shown = *currentTown;
  // A garrison hero's own army takes the place of the town's garrison army in the top row. Without
  // a hero the row shows the crest and gets a null hero, which is how IsHeroRow tells the two
  // apart.
  if (hero* garrison = TownHeroOfId(shown.garrisonHero)) {
    topStrip = new armyStrip(kTownStripX, kTownTopStripY, 0, kStripHero, garrison->portrait, garrison->owner, garrison,
                             &garrison->army, 0, false, window);
  } else {
    topStrip = new armyStrip(kTownStripX, kTownTopStripY, 0, kStripCrest, shown.owner, shown.owner, nullptr,
                             &shown.garrisonArmy, 0, false, window);
  }
  if (hero* visitor = TownHeroOfId(shown.visitingHero)) {
    bottomStrip = new armyStrip(kTownStripX, kTownBottomStripY, 1, kStripHero, visitor->portrait, visitor->owner, visitor,
                                &visitor->army, 0, false, window);
    // Spells are taught whenever the rows are set up with a visitor, so a hero who has just come
    // out to the gate through AfterHeroMove is taught as well.
    if (shown.IsBuilt(kBuildingMageGuild)) shown.TeachSpellsToHeroes(visitor);
  } else {
    // An empty gate still gets a strip, with neither hero nor army. The army checks in the methods
    // below turn its places away, but ShowHeroActionText still accepts the row as the target of a
    // hero's move.
    bottomStrip = new armyStrip(kTownStripX, kTownBottomStripY, 1, kStripHero, -1, gTurn.viewPlayerIndex, nullptr, nullptr, 0,
                                false, window);
  }
  // The slots are reset together with the strips, since a slot number means nothing without its
  // row.
  hoveredStrip = selectedStrip = targetStrip = nullptr;
  hoveredSlot = selectedSlot = targetSlot = kNoSlot;
}

// The hovered, selected and target pointers refer to one of the two strips, so they are cleared
// along with them and cannot outlive the rows.
void townManager::ReleaseArmyStrips() {
  if (topStrip) topStrip->Delete(1);
  if (bottomStrip) bottomStrip->Delete(1);
  topStrip = bottomStrip = hoveredStrip = selectedStrip = targetStrip = nullptr;
}

// Ends selection and split mode. The strips' own selected slots are cleared first, so that the
// refresh shows the rows without a mark; the manager's pointers go last because the first two
// lines still need them.
void townManager::ClearArmySelection() {
  if (selectedStrip) selectedStrip->selectedSlot = kNoSlot;
  if (targetStrip) targetStrip->selectedSlot = kNoSlot;
  splitMode = 0;
  if (topStrip) topStrip->RefreshAndShow(-1);
  if (bottomStrip) bottomStrip->RefreshAndShow(-1);
  selectedStrip = targetStrip = nullptr;
  selectedSlot = targetSlot = kNoSlot;
  // The rows may stand in another window than the town screen, so the split button is shaded in
  // the window of the top strip. The town window serves when there is no top strip.
  if (heroWindow* shown = topStrip ? topStrip->window : window) shown->SetWidgetFlags(kTownItemSplit, kSplitOffShown);
}

bool townManager::IsHeroRow(const armyStrip* strip) const { return strip && strip->owningHero; }

// The creature type being split, or -1 when no split is under way or nothing is selected.
// RefreshStrips hands it to both rows, as the second place of a split may lie in either.
int townManager::MovingType() const {
  if (!splitMode || !selectedStrip || !selectedStrip->army || selectedSlot < 0) return -1;
  return selectedStrip->army->type[selectedSlot];
}

void townManager::RefreshStrips() {
  const int moving = MovingType();
  if (topStrip) topStrip->RefreshAndShow(moving);
  if (bottomStrip) bottomStrip->RefreshAndShow(moving);
}

// With nothing selected the place is offered for selection; with a stack of the current player
// selected it becomes the target of a move. Another owner's stack can be selected but not moved,
// so hovering then offers a new selection.
void townManager::HoverArmySlot(armyStrip* strip, int slot, int modifiers, bool dialog) {
  if (!strip || !strip->army) return;
  if (!selectedStrip || selectedSlot < 0) return ShowSelectText(strip, slot, dialog);
  if (selectedStrip->owner == gTurn.currentPlayerIndex) {
    targetStrip = strip;
    targetSlot = slot;
    // A held modifier key asks for a split during this hover alone and leaves splitMode as it was.
    ShowMoveActionText(splitMode != 0 || modifiers != 0, dialog);
    return;
  }
  ShowSelectText(strip, slot, dialog);
}

// Records the hovered place, which action 0 later reads, and offers that action if a stack stands
// there. An empty or invalid place gives kNoArmyAction, on which DoPendingArmyAction returns at
// once.
void townManager::ShowSelectText(armyStrip* strip, int slot, bool dialog) {
  hoveredStrip = strip;
  hoveredSlot = slot;
  const armyGroup* army = strip ? strip->army : nullptr;
  if (army && slot >= 0 && slot < armyGroup::kSlots && StripSlotOccupied(*army, slot)) {
    // Row 0 is the top row. Its text is entry 12 in the town screen and 33 in a dialog; the bottom
    // row has 32 and 34.
    const int entry = dialog ? (strip->row == 0 ? 33 : 34) : (strip->row == 0 ? 12 : 32);
    statusText = FormatString(TownCommand(entry).c_str(), CreatureNameOrEmpty(army->type[slot], army->count[slot] != 1));
    pendingAction = 0;
  } else {
    statusText = TownCommand(11);
    pendingAction = kNoArmyAction;
  }
}

// Chooses the pending action for the selected and target places: 1 views, 2 merges, 3 moves or
// exchanges, 5 splits. The order of the tests matters, since the first that fits decides.
void townManager::ShowMoveActionText(bool split, bool dialog) {
  armyStrip* s = selectedStrip;
  armyStrip* t = targetStrip;
  if (!s || !t || !s->army || !t->army || selectedSlot < 0 || targetSlot < 0) {
    return ShowSelectText(t, targetSlot, dialog);
  }
  const armyGroup& from = *s->army;
  const armyGroup& to = *t->army;
  const int a = from.type[selectedSlot];
  const int b = to.type[targetSlot];
  const char* aSingular = CreatureNameOrEmpty(a, false);
  const char* aPlural = CreatureNameOrEmpty(a, true);
  // Holds for a move into the other row alone: a hero may still shift its only stack within its
  // own row.
  const bool lastStack = from.CountStacks() == 1 && IsHeroRow(s) && t != s;
  const bool targetEmpty = !StripSlotOccupied(to, targetSlot);
  const bool sameOwner = s->owner == t->owner;
  auto set = [&](std::string text, int action) {
    statusText = std::move(text);
    pendingAction = action;
  };
  // This comes before the merge test because a stack compared with itself has the same creature
  // and owner, and would otherwise be offered a merge.
  if (t == s && targetSlot == selectedSlot) return set(FormatString(TownCommand(4).c_str(), aPlural), 1);
  if (s->owner != gTurn.currentPlayerIndex) return ShowSelectText(t, targetSlot, dialog);
  // A hero never gives away its only stack, not even by halves.
  if (lastStack && (targetEmpty || (b == a && sameOwner))) return set(TownCommand(split ? 1 : 5), kNoArmyAction);
  if (!targetEmpty && b == a && sameOwner) {
    return split ? set(FormatString(TownCommand(0).c_str(), aSingular), 5) : set(FormatString(TownCommand(2).c_str(), aSingular), 2);
  }
  if (split && targetEmpty) return set(FormatString(TownCommand(3).c_str(), aSingular), 5);
  // A move into an empty place is an exchange with nothing, so it shares action 3 with the
  // exchange below.
  if (targetEmpty) return set(FormatString(TownCommand(6).c_str(), aPlural), 3);
  // Different creatures are exchanged even when a split was asked for. A hero's last stack may go
  // this way too, because another stack comes back in return.
  if (sameOwner) return set(FormatString(TownCommand(7).c_str(), aPlural, CreatureNameOrEmpty(b, true)), 3);
  // What is left is a stack of another owner, which can be selected but neither merged nor
  // exchanged.
  ShowSelectText(t, targetSlot, dialog);
}

// The counterpart of ShowMoveActionText for whole heroes, with the selected row as the source: 4
// opens the hero screen, 7 takes the visitor in, 8 sends the garrison hero out, and
// kSwapHeroesAction exchanges them. The target slot is -1 because no stack is meant.
void townManager::ShowHeroActionText(armyStrip* target) {
  if (!currentTown || !selectedStrip || !target) return;
  targetStrip = target;
  targetSlot = -1;
  const town& shown = *currentTown;
  const hero* garrison = TownHeroOfId(shown.garrisonHero);
  const hero* visitor = TownHeroOfId(shown.visitingHero);
  auto set = [&](std::string text, int action) {
    statusText = std::move(text);
    pendingAction = action;
  };
  if (target == selectedStrip) {
    const hero* shownHero = target->owningHero;
    // A row without a hero gets an empty name and still action 4; DoArmyAction then finds no hero
    // and opens nothing.
    return set(FormatString(TownCommand(4).c_str(), shownHero ? shownHero->name : ""), 4);
  }
  if (selectedStrip == bottomStrip) {
    // A visitor of another owner cannot enter the garrison.
    if (!visitor || visitor->owner != shown.owner) return set(TownCommand(9), kNoArmyAction);
    if (!garrison) return set(FormatString(TownCommand(6).c_str(), visitor->name), 7);
    return set(FormatString(TownCommand(7).c_str(), visitor->name, garrison->name), kSwapHeroesAction);
  }
  // The town's own army has no hero to lead it, so it cannot leave by this way.
  if (!garrison) return set(TownCommand(9), kNoArmyAction);
  if (!visitor) return set(FormatString(TownCommand(6).c_str(), garrison->name), 8);
  if (visitor->owner != garrison->owner) return set(TownCommand(9), kNoArmyAction);
  set(FormatString(TownCommand(7).c_str(), garrison->name, visitor->name), kSwapHeroesAction);
}

// Carries out the action chosen by the text methods, using the places they recorded. With dialog
// set, the rows belong to another window than the town screen; shownIn is the window whose split
// button and picture are brought up to date.
void townManager::DoArmyAction(int action, bool dialog, heroWindow* shownIn) {
  switch (action) {
    case 0: {
      // When the selection passes to the other row, the old row's mark is removed, or both rows
      // would hold a selected slot.
      if (selectedStrip && selectedStrip != hoveredStrip) selectedStrip->selectedSlot = kNoSlot;
      selectedStrip = hoveredStrip;
      selectedSlot = hoveredSlot;
      if (selectedStrip) selectedStrip->selectedSlot = selectedSlot;
      RefreshStrips();
      // The split button is enabled for a stack of the current player; another owner's stack
      // shades it.
      const bool splittable = selectedStrip && selectedStrip->owner == gTurn.currentPlayerIndex && selectedSlot >= 0;
      if (shownIn) {
        splittable ? shownIn->ClearWidgetFlags(kTownItemSplit, kSplitOffShown)
                   : shownIn->SetWidgetFlags(kTownItemSplit, kSplitOffShown);
      }
      break;
    }
    case 1:
      if (targetStrip && targetStrip->army && targetSlot >= 0) {
        // A hero's last stack stays, and so does any stack while the castle
        // or the tavern is open.
        const bool lastOfHero = IsHeroRow(targetStrip) && targetStrip->army->CountStacks() == 1;
        ShowArmySlot(targetStrip->army, targetSlot, targetStrip->owningHero, currentTown, kArmySlotViewX,
                     kArmySlotViewY, !gTownDialogOpen && !lastOfHero, false);
        if (!dialog && resourceBar) resourceBar->Update(true, true);
      }
      break;
    case 2:
      if (currentPlayerIsLocal()) MergeSelectedStack();
      break;
    case 3:
      if (currentPlayerIsLocal() && selectedStrip && targetStrip && selectedStrip->army && targetStrip->army) {
        // With an empty target place this same exchange moves the stack.
        armyGroup::SwapSlots(*selectedStrip->army, selectedSlot, *targetStrip->army, targetSlot);
      }
      break;
    case 4: {
      // In a dialog the hero comes from the target row. In the town screen it is looked up in the
      // town, by whether the selected row is the top one.
      hero* shownHero = dialog ? (targetStrip ? targetStrip->owningHero : nullptr)
                               : (selectedStrip == topStrip ? TownHeroOfId(currentTown ? currentTown->garrisonHero : -1)
                                                            : TownHeroOfId(currentTown ? currentTown->visitingHero : -1));
      if (shownHero) ShowHeroScreen(shownHero->id, false, true, false);
      // The hero screen has covered the view, so the map is drawn first, the dialog over it, and
      // then the whole screen is updated.
      if (dialog && shownIn) {
        GameEvents().RedrawAdventureScreen();
        shownIn->Redraw(false);
        if (gWindowManager) gWindowManager->UpdateScreenRect(0, 0, kScreenWidth, kScreenHeight);
      }
      break;
    }
    case 5:
      if (currentPlayerIsLocal() && selectedStrip && targetStrip && selectedStrip->army && targetStrip->army) {
        splitMode = 0;
        // A hero keeps one creature of its only stack; the town's own army
        // may be emptied.
        auto locked = [&](const armyStrip* strip) {
          // Both sides are tested. A hero with one stack of 10 counts as locked, while the town's
          // garrison army with the same stack does not. In a dialog a single stack is locked in
          // either row.
          const bool townOwnArmy = !dialog && strip == topStrip && !strip->owningHero;
          return !townOwnArmy && strip->army->CountStacks() == 1;
        };
        RunSplitWindow(*selectedStrip->army, selectedSlot, locked(selectedStrip), *targetStrip->army, targetSlot,
                       locked(targetStrip));
      }
      break;
    // The three hero moves rebuild the strips when they succeed, which leaves the selection null;
    // the clearing below then works on the new rows.
    case 7: MoveVisitorToGarrison(); break;
    case 8: MoveGarrisonHeroToGate(); break;
    case kSwapHeroesAction: SwapHeroes(); break;
    default: break;
  }
  // Action 0 keeps its selection, since the next click needs it as the source. After the others it
  // is dropped, even if the action was refused.
  if (action != 0) ClearArmySelection();
  lastHoveredItem = -1;
}

// Moves the whole selected stack onto a stack of the same creature in the target army.
void townManager::MergeSelectedStack() {
  if (!selectedStrip || !targetStrip || !selectedStrip->army || !targetStrip->army || selectedSlot < 0) return;
  armyGroup& from = *selectedStrip->army;
  armyGroup& to = *targetStrip->army;
  const int creature = from.type[selectedSlot];
  // If the target place holds something else, the first place with the same creature is used
  // instead: with the target at 2 and the match at 5, targetSlot becomes 5.
  if (to.type[targetSlot] != creature) {
    for (int i = 0; i < armyGroup::kSlots; ++i) {
      if (to.type[i] == creature) {
        targetSlot = i;
        break;
      }
    }
  }
  // The search may end at the selected stack itself when both rows are one army, so that case is
  // refused here along with a missing match.
  if (targetSlot < 0 || to.type[targetSlot] != creature || (&from == &to && targetSlot == selectedSlot)) return;
  // The count is read before the slot is cleared, because the stack is gone from there afterwards.
  const int32_t moved = from.count[selectedSlot];
  from.ClearSlot(selectedSlot);
  to.Add(creature, moved, targetSlot);
}

void townManager::SwapHeroes() {
  if (!currentTown || !currentPlayerIsLocal()) return;
  // The rows are rebuilt only if the swap took place; otherwise their pointers still hold.
  if (currentTown->SwapVisitorAndGarrison()) AfterHeroMove();
}

// The move is made through the visitor's owner, whose index is checked before it is used. If the
// player record refuses, a message appears and the rows stay as they are.
void townManager::MoveVisitorToGarrison() {
  if (!currentTown || !currentPlayerIsLocal() || !gGame) return;
  town& shown = *currentTown;
  const hero* visitor = TownHeroOfId(shown.visitingHero);
  if (!visitor || visitor->owner < 0 || visitor->owner >= kPlayerCount) return;
  if (!gGame->players[visitor->owner].MoveHeroToGarrison(shown)) {
    ShowRequester(GeneralTextOrEmpty(kTextMergeRefused).c_str(), kRequesterOk);
    return;
  }
  AfterHeroMove();
}

void townManager::MoveGarrisonHeroToGate() {
  if (!currentTown || !currentPlayerIsLocal() || !gGame) return;
  town& shown = *currentTown;
  const hero* garrison = TownHeroOfId(shown.garrisonHero);
  if (!garrison || garrison->owner < 0 || garrison->owner >= kPlayerCount) return;
  const int heroes = gGame->players[garrison->owner].heroCount;
  // The check comes before the move: seven heroes pass, eight are refused, and the count is put
  // into the message.
  if (heroes >= kMaxHeroesOnMap) {
    ShowRequester(FormatString(GeneralTextOrEmpty(kTextTooManyHeroes).c_str(), heroes).c_str(), kRequesterOk);
    return;
  }
  // A hero may not go out to the gate without any creatures.
  if (!garrison->army.HasAnyStack()) {
    ShowRequester(GeneralTextOrEmpty(kTextEmptyGarrison).c_str(), kRequesterOk);
    return;
  }
  if (shown.MoveGarrisonHeroOut()) AfterHeroMove();
}

// The strips are rebuilt before drawing, since the old ones still show the heroes where they
// stood.
void townManager::AfterHeroMove() {
  SetupArmyStrips();
  Redraw();
}

// The town screen's way into DoArmyAction. The status is shown again afterwards because the action
// may have changed what lies under the pointer.
void townManager::DoPendingArmyAction(const uiEvent* event) {
  if (pendingAction == kNoArmyAction) return;
  DoArmyAction(pendingAction, false, window);
  ShowStatus(event);
}

// Translates the building into a dwelling slot for this town type; a negative slot means the
// building has nothing to recruit.
void townManager::RecruitAt(int building) {
  if (!currentTown) return;
  const int slot = TownRecruitSlot(currentTown->type, building);
  if (slot < 0) return;
  recruitUnit* unit = recruitUnit::InitTownDwelling(*currentTown, slot, 0);
  if (!unit) return;
  RunRecruitment(unit);
  Redraw();
}

void townManager::RecruitHelpAt(int building) {
  if (!currentTown) return;
  const int slot = TownRecruitSlot(currentTown->type, building);
  if (slot >= 0) RecruitFromDwelling(*currentTown, slot);
}

// Turns an item id into a hero or a slot. The seven frames of a row have consecutive ids, so
// kStripItemTopFrames + 3 means slot 3 of the top row.
void townManager::ArmyHelp(int item) {
  if (!currentTown) return;
  if (item == kStripItemBottomHighlight && currentTown->visitingHero >= 0) {
    if (const hero* shown = TownHeroOfId(currentTown->visitingHero)) ShowQuickHeroAt(*shown, 2, kQuickViewX, kQuickViewY, true);
  } else if (item == kStripItemTopHighlight && currentTown->garrisonHero >= 0) {
    if (const hero* shown = TownHeroOfId(currentTown->garrisonHero)) ShowQuickHeroAt(*shown, 2, kQuickViewX, kQuickViewY, true);
  } else if (item >= kStripItemTopFrames && item < kStripItemTopFrames + 7 && topStrip && topStrip->army) {
    ViewArmySlot(*topStrip, item - kStripItemTopFrames);
  } else if (item >= kStripItemBottomFrames && item < kStripItemBottomFrames + 7 && bottomStrip && bottomStrip->army) {
    ViewArmySlot(*bottomStrip, item - kStripItemBottomFrames);
  }
}

// The slot's range is tested before its contents are read. As in DoArmyAction, a hero's last stack
// cannot be dismissed from the view.
void townManager::ViewArmySlot(armyStrip& strip, int slot) {
  if (!strip.army || slot < 0 || slot >= armyGroup::kSlots || !StripSlotOccupied(*strip.army, slot)) return;
  const bool lastOfHero = IsHeroRow(&strip) && strip.army->CountStacks() == 1;
  ShowArmySlot(strip.army, slot, strip.owningHero, currentTown, kArmySlotViewX, kArmySlotViewY,
               !gTownDialogOpen && !lastOfHero, false);
}

void townManager::OpenSkeletonTransformer() {
  if (!currentTown || !gGame) return;
  town& shown = *currentTown;
  // The garrison row selected means the defenders, even with a visitor.
  const bool garrisonChosen = selectedStrip && selectedStrip == topStrip;
  // The visitor's army is used unless the top row is selected; without a visitor it is the
  // garrison army either way. The choice must precede ClearArmySelection, which forgets the
  // selected row.
  armyGroup& army = shown.visitingHero >= 0 && !garrisonChosen ? gGame->heroes[shown.visitingHero].army
                                                                : shown.GetGarrisonArmy();
  RunSkeletonTransformer(army);
  ClearArmySelection();
  Redraw();
}
