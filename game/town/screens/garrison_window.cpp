// The garrison and monster-join dialogs.
#include "game/town/screens/garrison_window.h"

#include "game/heroes/creature_table.h"
#include "game/heroes/hero_record.h"
#include "game/resources/font.h"
#include "game/resources/text_tables.h"
#include "game/shell/format.h"
#include "game/shell/key_symbols.h"
#include "game/shell/seam.h"
#include "game/state/army_group.h"
#include "game/state/game.h"
#include "game/state/owned_objects.h"
#include "game/town/screens/army_strip.h"
#include "game/town/screens/town_manager.h"
#include "game/ui/border.h"
#include "game/ui/button.h"
#include "game/ui/hero_window.h"
#include "game/ui/icon_widget.h"
#include "game/ui/mouse_manager.h"
#include "game/ui/text_widget.h"
#include "game/ui/window_manager.h"

namespace {

// Runs the modal dialogs that show two armies as strips, the other army on top and the hero's
// below. The constructor lays out the widgets and gives the town manager two new strips bound to
// the window, so strips, selection and pending action are shared state held there. A mouse move
// makes ShowStatus work out the action for the item under the pointer, and a later press carries
// out that pending action. The window uses gTownManager without a check, so the Show functions
// test it before they construct one.
constexpr int kOwnerX = 28;
constexpr int kTopY = 126;
constexpr int kBottomY = 222;
// General texts of the titles.
constexpr int kTextGarrisonTitle = 595;
constexpr int kTextJoinTitle = 36;
constexpr int kFirstSlotFrame = kStripItemTopFrames;
constexpr int kFirstBottomFrame = kStripItemBottomFrames;

// Each strip has seven slot frames with consecutive ids, so item minus the first frame is the slot
// index, 0 to 6, that the town manager is given.
bool isTopFrame(int item) { return item >= kFirstSlotFrame && item < kFirstSlotFrame + 7; }
bool isBottomFrame(int item) { return item >= kFirstBottomFrame && item < kFirstBottomFrame + 7; }

int localPlayer() { return gGame ? gGame->GetLocalPlayerIndex() : 0; }

}  // namespace

type_garrison_base_window::type_garrison_base_window(hero* h, int owner, armyGroup* army)
    : CAdvPopup(kGarrisonWindowX, kGarrisonWindowY, kGarrisonWindowWidth, kGarrisonWindowHeight, kWindowFlags),
      shownHero(h) {
  auto* background = Own(new bitmapBorder(0, 0, kGarrisonWindowWidth, kGarrisonWindowHeight, kGarrisonItemBackground,
                                          "garrison.pcx", kTintedPicture));
  Own(new iconWidget(kOwnerX, kTopY, 58, 64, kStripItemCrest, "crest58.def", 0, 0, false, 0, kIconStyleSprite));
  Own(new bitmapBorder(kOwnerX, kBottomY, 58, 64, kStripItemBottomPortrait, nullptr, 0));
  AddArmyStripSlots(*this, kOwnerX, kTopY, kBottomY);
  Own(new bitmapBorder(7, 369, 535, 19, kGarrisonItemStatusBar, "TStatBar.pcx", 0));
  Own(new textWidget(0, 369, kGarrisonWindowWidth, 19, "", "smalfont.fnt", 4, kGarrisonItemStatusText, kAlignCentre, 0));
  Own(new button(88, 314, 64, 32, kGarrisonItemSplit, "iDv6432.def", 0, 1, kButtonNoClose, 'd', 0));
  auto* ok = Own(new button(399, 314, 64, 30, kGarrisonItemOk, "iOk6432.def", 0, 1, kButtonCloses, kKeyReturn, 0));
  ok->AddHotKey(kKeyEscape);
  AddOwnedWidgets();
  background->SetPlayerColor(localPlayer());

  townManager& manager = *gTownManager;
  manager.splitMode = 0;
  SetWidgetFlags(kGarrisonItemSplit, kWidgetShaded | kWidgetDisabled);
  // Strips left from an earlier screen go first; the two assignments below would otherwise
  // overwrite the only pointers seen here.
  manager.ReleaseArmyStrips();
  // Strips are placed in screen coordinates while the widgets above are placed within the window:
  // with the window at 125, 102 the top strip lands at 153, 228.
  manager.topStrip = new armyStrip(x + kOwnerX, y + kTopY, 0, kStripCrest, owner, owner, nullptr, army, 0, false, this);
  // Without a hero the bottom strip still exists, with portrait and owner -1 and no army.
  manager.bottomStrip = new armyStrip(x + kOwnerX, y + kBottomY, 1, kStripHero, h ? h->portrait : -1,
                                      h ? h->owner : -1, h, h ? &h->army : nullptr, 0, false, this);
  // The selection is cleared along with the strips, since these pointers may still refer to the
  // ones just released.
  manager.hoveredStrip = manager.selectedStrip = manager.targetStrip = nullptr;
  manager.hoveredSlot = manager.selectedSlot = manager.targetSlot = kNoSlot;
}

type_garrison_base_window::~type_garrison_base_window() {
  // The strips point into this window's widgets.
  if (gTownManager && gTownManager->topStrip && gTownManager->topStrip->window == this) {
    // Released only while the top strip belongs to this window, so strips set up for another
    // window stay. This has to come before the widgets are deleted.
    gTownManager->ReleaseArmyStrips();
  }
  DeleteOwnedWidgets();
}

// Resets the pending action, then derives it anew from the item and the two low flag bits. A null
// event counts as item -1, which ends in the branch that clears the text.
void type_garrison_base_window::ShowStatus(const uiEvent* event) {
  townManager& manager = *gTownManager;
  manager.pendingAction = kNoArmyAction;
  const int item = event ? event->itemId : -1;
  const int modifiers = event ? event->flags & 3 : 0;
  if (isTopFrame(item)) {
    manager.HoverArmySlot(manager.topStrip, item - kFirstSlotFrame, modifiers, monsterJoin != 0);
  } else if (isBottomFrame(item)) {
    manager.HoverArmySlot(manager.bottomStrip, item - kFirstBottomFrame, modifiers, monsterJoin != 0);
  } else if (item == kStripItemBottomPortrait) {
    // Pointing at the hero offers the hero screen; the text stays.
    manager.targetStrip = manager.bottomStrip;
    manager.targetSlot = -1;
    manager.pendingAction = 4;
    return;
  } else if (item == kGarrisonItemSplit) {
    manager.statusText = manager.SplitStatus();
  } else {
    manager.statusText.clear();
  }
  ShowStatusText();
}

// Sets the text from the manager's statusText, redraws items 200 to 201 and copies just that strip
// to the screen: 535 by 19 pixels at 132, 471 with the window at its opening position.
void type_garrison_base_window::ShowStatusText() {
  SendCommand(kEventCommand, kCommandSetText, kGarrisonItemStatusText,
              reinterpret_cast<intptr_t>(gTownManager->statusText.c_str()));
  Redraw(false, kGarrisonItemStatusBar, kGarrisonItemStatusText);
  if (gWindowManager) gWindowManager->UpdateScreenRect(x + 7, y + 369, 535, 19);
}

void type_garrison_base_window::ViewSelectedCreature() {
  townManager& manager = *gTownManager;
  if (manager.hoveredStrip) manager.ViewArmySlot(*manager.hoveredStrip, manager.hoveredSlot);
}

// The base class sees each event first, and an answer other than zero ends the handling here.
int type_garrison_base_window::HandleMessage(uiEvent* event) {
  if (const int answer = CAdvPopup::HandleMessage(event)) return answer;
  townManager& manager = *gTownManager;
  if (event->type == kEventMouseMove) {
    uiEvent hovered = *event;
    hovered.itemId = WidgetIdAt(event->x, event->y);
    // The status is worked out again only when the item or the modifiers change, so a changed
    // modifier over the same slot also updates the pending action.
    if (hovered.itemId != lastItem || (hovered.flags & 3) != lastModifiers) {
      lastItem = hovered.itemId;
      lastModifiers = hovered.flags & 3;
      ShowStatus(&hovered);
    }
    return kEventTaken;
  }
  if (event->type != kEventCommand) return kEventTaken;
  const int item = event->itemId;
  const bool armyItem = isTopFrame(item) || isBottomFrame(item) || item == kStripItemBottomPortrait;
  const bool right = event->subtype == kCommandHelp || (event->flags & kEventFromRightButton);
  if (event->subtype == kCommandPressed && !right && armyItem) {
    manager.DoArmyAction(manager.pendingAction, true, this);
    // The action may have changed what the slots hold, so the status is rebuilt for the same item
    // at once; lastItem -1 also makes the next move onto a widget refresh it.
    lastItem = -1;
    uiEvent again = *event;
    ShowStatus(&again);
  } else if ((event->subtype == kCommandPressed || event->subtype == kCommandHelp) && right) {
    if (isTopFrame(item) || isBottomFrame(item)) {
      // The slot comes from the pressed item itself, as ViewSelectedCreature reads only the
      // hovered strip and slot.
      manager.hoveredStrip = isTopFrame(item) ? manager.topStrip : manager.bottomStrip;
      manager.hoveredSlot = item - (isTopFrame(item) ? kFirstSlotFrame : kFirstBottomFrame);
      ViewSelectedCreature();
    } else if (item == kStripItemBottomPortrait) {
      manager.DoArmyAction(manager.pendingAction, true, this);
    }
  } else if (event->subtype == kCommandClicked && item == kGarrisonItemSplit) {
    // The button only switches split mode on; the division itself is left to later army actions.
    manager.splitMode = 1;
    manager.RefreshStrips();
  }
  return kEventTaken;
}

TGarrisonWindow::TGarrisonWindow(hero* h, int owner, armyGroup* army) : type_garrison_base_window(h, owner, army) {
  // The base constructor has already added its own widgets, so whatever is made after it needs its
  // own AddWidget besides Own.
  AddWidget(Own(new textWidget(0, 20, kGarrisonWindowWidth, 30, GeneralTextOrEmpty(kTextGarrisonTitle).c_str(),
                               "bigfont.fnt", 7, kGarrisonItemTitle, kAlignCentre, 0)));
  AddWidget(Own(new iconWidget(190, 50, 128, 64, kGarrisonItemPicture, "AVCgar10.def", 0, 0, false, 0,
                               kIconStyleSprite)));
}

namespace {

// Takes the first occupied slot and asks for the plural unless its count is 1. With slots 0 and 1
// empty and one creature in slot 2, the title has that creature's singular name. A null or empty
// army leaves creature -1 and count 0.
std::string joinTitle(const armyGroup* army) {
  int creature = -1;
  int count = 0;
  for (int i = 0; army && i < armyGroup::kSlots; ++i) {
    if (StripSlotOccupied(*army, i)) {
      creature = army->type[i];
      count = army->count[i];
      break;
    }
  }
  return FormatString(GeneralTextOrEmpty(kTextJoinTitle).c_str(), CreatureNameOrEmpty(creature, count != 1));
}

}  // namespace

type_monster_join_window::type_monster_join_window(hero* h, armyGroup* army)
    : type_garrison_base_window(h, h ? h->owner : -1, army) {
  // Set after the base constructor, which doesn't read it; ShowStatus passes it on with every
  // hovered slot.
  monsterJoin = 1;
  AddWidget(Own(new textWidget(0, 20, kGarrisonWindowWidth, 30, joinTitle(army).c_str(), "medfont.fnt", 7,
                               kGarrisonItemTitle, kAlignCentre, 0)));
}

void ShowGarrisonWindow(hero* h, garrison* record) {
  if (!record || !gTownManager) return;
  TGarrisonWindow window(h, record->owner, &record->army);
  window.RunModal(false);
}

void ShowMonsterJoinWindow(hero* h, armyGroup* army) {
  if (!gTownManager) return;
  type_monster_join_window window(h, army);
  if (gMouseManager) {
    gMouseManager->SetPointer(0, kPointerAdventure);
    gMouseManager->ShowPointer(true);
  }
  window.RunModal(false);
}

void ShowMonsterJoinWindowFor(hero* h, int type, int count) {
  // The army lives on this stack frame, which is enough because the dialog runs to its end before
  // the call returns.
  armyGroup offered;
  offered.Add(type, count, -1);
  ShowMonsterJoinWindow(h, &offered);
}
