// The hill fort's window: its records, the upgrades and the event handler.
#include "game/screens/hill_fort_window.h"

#include "game/heroes/creature_table.h"
#include "game/heroes/hero_record.h"
#include "game/heroes/hero_tables.h"
#include "game/popups/view_army_window.h"
#include "game/resources/font.h"
#include "game/resources/general_text_ids.h"
#include "game/resources/text_tables.h"
#include "game/shell/format.h"
#include "game/shell/idle_pump.h"
#include "game/shell/key_symbols.h"
#include "game/state/game.h"
#include "game/state/player.h"
#include "game/state/resource_kinds.h"
#include "game/state/turn_state.h"
#include "game/ui/border.h"
#include "game/ui/button.h"
#include "game/ui/icon_widget.h"
#include "game/ui/mouse_manager.h"
#include "game/ui/requester.h"
#include "game/ui/text_widget.h"
#include "game/ui/window_manager.h"

#include <cstdio>
#include <string>

// Runs the modal window in which the visiting hero's seven army slots can be upgraded for a
// reduced gold price. Refresh rebuilds a record per slot from the hero's army, sums the costs and
// sends the results to the widgets, while ShowSlot settles each occupied slot's state. UpgradeSlot
// and UpgradeAll act on those stored records, so Refresh has to run before any click and again
// after each upgrade. HandleHillFortEvent turns clicks into upgrades and then refreshes through
// UpdateHillFortWindow. The factors here are indexed by creature level and apply to gold alone.
const float gHillFortCostFactors[7] = {0.0f, 0.25f, 0.5f, 0.75f, 1.0f, 1.0f, 1.0f};
int gHillFortHoverId = -1;

namespace {

constexpr int kWindowX = 50, kWindowY = 50, kWindowWidth = 652, kWindowHeight = 348;
constexpr int kHillFortObjectType = 35;

// General texts.
constexpr int kTextCannotUpgrade = 314;
constexpr int kTextTooDear = 315;
constexpr int kTextNothingToUpgrade = 316;
constexpr int kTextAllTooDear = 317;
constexpr int kTextUpgradeHelp = 319;
constexpr int kTextFree = 345;
constexpr int kTextNoUpgrade = 346;
constexpr int kTextUpgradeAllHelp = 433;

// Both sprite tables are indexed by the state of a slot or of the upgrade-all button, so their
// order must match the values of kCannot, kTooDear and kAffordable.
constexpr const char* kSlotSprites[3] = {"aphlf1y.def", "aphlf1g.def", "aphlf1r.def"};
constexpr const char* kAllSprites[3] = {"aphlf4y.def", "aphlf4g.def", "aphlf4r.def"};

// Slot columns are 76 pixels apart, so slot 2 has its portrait at 259; its cost fields are 4
// pixels wider and start 3 pixels further left, at 256.
int slotX(int i) { return 107 + 76 * i; }
int costX(int i) { return 104 + 76 * i; }

// The array's size is deduced from the argument, so a text too long for its field is cut to N - 1
// characters and still terminated.
template <size_t N>
void copyText(char (&target)[N], const std::string& text) {
  std::snprintf(target, N, "%s", text.c_str());
}

const char* pluralName(int creature) {
  const creatureTraits* traits = GetCreatureTraits(creature);
  return traits ? traits->pluralName : "";
}

// With no current player this gives seven zeros, so that any upgrade with a price counts as too
// dear. The array is static because the caller keeps the pointer.
const int32_t* currentResources() {
  static const int32_t none[7] = {};
  return gTurn.currentPlayer ? gTurn.currentPlayer->resources : none;
}

}  // namespace

// Each of the seven resources is compared on its own, and holding exactly the cost is enough: a
// surplus of gold never makes up for another resource that is short.
bool CanAffordCost(const int32_t cost[7], const int32_t resources[7]) {
  for (int i = 0; i < 7; ++i) {
    if (cost[i] > resources[i]) return false;
  }
  return true;
}

// Builds the widgets with empty texts; the army's figures arrive later, when Run calls Refresh.
// The visitor is taken only when the current hero index is in range, and the other methods check
// for a window without one.
THillFortWindow::THillFortWindow() : heroWindow(kWindowX, kWindowY, kWindowWidth, kWindowHeight, kWindowSaveUnder) {
  if (gGame) {
    const int index = gGame->GetCurrentHeroIndex();
    if (index >= 0 && index < hero::kIds) visitor = &gGame->heroes[index];
  }
  ownedWidgets.reserve(60);
  Own(new bitmapBorder(0, 0, kWindowWidth, kWindowHeight, kHillFortBackground, "APhlftBk.pcx", kTintedPicture));
  const char* title = gObjectNames[kHillFortObjectType] ? gObjectNames[kHillFortObjectType] : "";
  Own(new textWidget(0, 20, kWindowWidth, kWindowHeight, title, "bigfont.fnt", 7, kHillFortTitle, kAlignCentre, 0));
  const std::string portrait = visitor ? HeroPortraitName(visitor->portrait, true) : std::string();
  Own(new bitmapBorder(30, 60, 58, 64, kHillFortHero, portrait.c_str(), kTintedPicture));
  Own(new bitmapBackedTextWidget(7, 322, 637, 19, "", "smalfont.fnt", "APhlftrt.pcx", 1, kHillFortStatus,
                                 kAlignCentre));
  Own(new bitmapBorder(293, 274, 66, 32, kHillFortBackground, "Box64x30.pcx", kTintedPicture));
  auto* ok = Own(new button(294, 275, 64, 30, kHillFortOk, "iOkay.def", 0, 1, kButtonNoClose, kKeyEscape, 2));
  ok->AddHotKey(kKeyReturn);
  const int countHeight = gCalliFont ? gCalliFont->GetLineHeight() : 0;
  for (int i = 0; i < 7; ++i) {
    Own(new iconWidget(slotX(i), 60, 58, 64, kHillFortPortraitFirst + i, "twcrport.def", 0, 0, false, 0,
                       kIconStyleSprite));
    // The count is raised by one line of text so that its line ends at the portrait's lower edge,
    // 60 + 64 = 124; a font 12 pixels high puts it at 112.
    Own(new textWidget(slotX(i), 124 - countHeight, 58, 64, "", "Verd10B.fnt", 1, kHillFortCountFirst + i,
                       kAlignRight, 0));
    Own(new iconWidget(costX(i), 128, 62, 18, kHillFortGoldIconFirst + i, "smalres.def", kResourceGold, 0, false, 0,
                       kIconStyleSprite));
    Own(new textWidget(costX(i), 128, 62, 18, "", "smalfont.fnt", 1, kHillFortGoldFirst + i, kAlignRight, 0));
    Own(new iconWidget(costX(i), 148, 62, 18, kHillFortOtherIconFirst + i, "smalres.def", kResourceGold, 0, false, 0,
                       kIconStyleSprite));
    Own(new textWidget(costX(i), 148, 62, 18, "", "smalfont.fnt", 1, kHillFortOtherFirst + i, kAlignRight, 0));
  }
  // These seven columns stand for resource kinds, not army slots: column j shows the sum of
  // resource j over the whole army, with j as its icon frame.
  for (int j = 0; j < 7; ++j) {
    Own(new iconWidget(costX(j), 237, 62, 20, kHillFortTotalIconFirst + j, "smalres.def", j, 0, false, 0,
                       kIconStyleSprite));
    Own(new textWidget(costX(j), 237, 62, 20, "", "smalfont.fnt", 1, kHillFortTotalFirst + j, kAlignRight, 0));
  }
  for (int i = 0; i < 7; ++i) {
    // The hot keys are the characters 1 to 7, so slot 0 answers to 1.
    Own(new button(slotX(i), 171, 58, 29, kHillFortUpgradeFirst + i, kSlotSprites[kTooDear], 0, 1, kButtonNoClose,
                   '1' + i, 2));
  }
  Own(new button(30, 232, 58, 29, kHillFortUpgradeAll, kAllSprites[kCannot], 0, 1, kButtonNoClose, 'a', 2));
  // The widgets join the window first, because the colour command that follows is addressed to one
  // of them, the background.
  AddOwnedWidgets();
  UpdateHillFortWindow(*this, true);
}

THillFortWindow::~THillFortWindow() {
  DeleteOwnedWidgets();
}

int THillFortWindow::Run() {
  // Fills in the records and widget contents before the modal loop starts, so the first click
  // already finds valid slot states.
  Refresh(false);
  if (!gWindowManager) return 0;
  return gWindowManager->RunModal(this, [this](uiEvent* event) { return HandleHillFortEvent(*this, event); }, false);
}

std::string THillFortWindow::HeroLine() const {
  if (!visitor) return std::string();
  const int cls = visitor->heroClass;
  // A class number outside the table gives an empty class name instead of reading past its end.
  const char* className = cls >= 0 && cls < kHeroClassCount ? gHeroClassTraits[static_cast<size_t>(cls)].name : "";
  return FormatString(GeneralTextOrEmpty(kTextHeroLine).c_str(), visitor->name, className);
}

// Rebuilds everything from the hero's army, so it can be called again after any change. The update
// argument is only handed on to ShowSlot.
void THillFortWindow::Refresh(bool update) {
  for (int32_t& amount : totalCost) amount = 0;
  bool someUpgradable = false;
  bool nothingUpgradable = true;
  for (int i = 0; i < 7; ++i) {
    slotRecord& record = slots[i];
    // Starting from a fresh record keeps a former cost, text or shown resource from surviving when
    // the slot's creature has changed.
    record = slotRecord();
    if (visitor) {
      record.type = visitor->army.type[i];
      record.count = visitor->army.count[i];
    }
    const creatureTraits* traits = GetCreatureTraits(record.type);
    record.level = traits ? traits->level : 0;
    copyText(record.countText, std::to_string(record.count));
    if (traits && IsBaseTownCreature(record.type)) {
      someUpgradable = true;
      nothingUpgradable = false;
      // Level 0 creatures skip the cost lookup altogether: the slot shows the text for a free
      // upgrade and adds nothing to the totals.
      if (record.level == 0) {
        copyText(record.goldText, GeneralTextOrEmpty(kTextFree));
      } else {
        GetUpgradeCost(record.type, record.count, record.cost);
        // A level outside 0 to 6 is priced as 6, at the full factor. Only gold is reduced, with
        // the fraction dropped: at level 3, 125 gold becomes 93.75 and then 93, while the other
        // resources stay at full price.
        const int level = record.level >= 0 && record.level < 7 ? record.level : 6;
        record.cost[kResourceGold] =
            static_cast<int32_t>(static_cast<float>(record.cost[kResourceGold]) * gHillFortCostFactors[level]);
        for (int r = 0; r < 7; ++r) {
          // Summed wide: a huge army's total stops at the int32 limit.
          const int64_t sum = static_cast<int64_t>(totalCost[r]) + record.cost[r];
          totalCost[r] = sum > INT32_MAX ? INT32_MAX : static_cast<int32_t>(sum);
        }
        // A slot has room for one resource besides gold, so the highest-numbered one with a cost
        // is displayed. The totals and the payment still take in all seven.
        for (int r = 0; r < kResourceGold; ++r) {
          if (record.cost[r] != 0) record.shownResource = r;
        }
        copyText(record.goldText, std::to_string(record.cost[kResourceGold]));
        if (record.shownResource >= 0) copyText(record.otherText, std::to_string(record.cost[record.shownResource]));
      }
    } else {
      copyText(record.goldText, GeneralTextOrEmpty(kTextNoUpgrade));
    }
    // Comes after the record is complete, because ShowSlot works out the state from its type and
    // cost.
    ShowSlot(i, update);
  }
  for (int j = 0; j < 7; ++j) {
    if (totalCost[j] > 0) {
      const std::string amount = std::to_string(totalCost[j]);
      SendCommand(kEventCommand, kCommandSetText, kHillFortTotalFirst + j, reinterpret_cast<intptr_t>(amount.c_str()));
      SetWidgetFlags(kHillFortTotalIconFirst + j, kWidgetVisible);
    } else {
      SendCommand(kEventCommand, kCommandSetText, kHillFortTotalFirst + j, reinterpret_cast<intptr_t>(""));
      ClearWidgetFlags(kHillFortTotalIconFirst + j, kWidgetVisible);
    }
  }
  // The whole sum must be payable at once: with 1000 gold, two upgrades of 600 are each
  // affordable, but together they need 1200 and the button shows too dear. The second test is
  // needed because an army with nothing to upgrade totals zero, which anyone can afford.
  if (CanAffordCost(totalCost, currentResources()) && someUpgradable) {
    upgradeAllState = kAffordable;
  } else if (nothingUpgradable) {
    upgradeAllState = kCannot;
  } else {
    upgradeAllState = kTooDear;
  }
  SendCommand(kEventCommand, kCommandSetSprite, kHillFortUpgradeAll,
              reinterpret_cast<intptr_t>(kAllSprites[upgradeAllState]));
}

// Sends one record to its widgets and, for an occupied slot, stores the state that UpgradeSlot
// checks later. A slot counts as empty when its type is -1 or its count is not positive.
void THillFortWindow::ShowSlot(int i, bool update) {
  slotRecord& record = slots[i];
  const auto setText = [this](int item, const char* text) {
    SendCommand(kEventCommand, kCommandSetText, item, reinterpret_cast<intptr_t>(text));
  };
  if (record.type != -1 && record.count > 0) {
    // Creature frames start at 2 in the portrait sprite, so creature 0 uses frame 2.
    SendCommand(kEventCommand, kCommandSetFrame, kHillFortPortraitFirst + i, record.type + 2);
    SetWidgetFlags(kHillFortPortraitFirst + i, kWidgetVisible | kWidgetMouseSensitive);
    setText(kHillFortCountFirst + i, record.countText);
    setText(kHillFortGoldFirst + i, record.goldText);
    // No second resource: the icon is hidden and the text emptied, since the slot may have shown
    // one before its creature was upgraded.
    if (record.shownResource == -1) {
      ClearWidgetFlags(kHillFortOtherIconFirst + i, kWidgetVisible | kWidgetMouseSensitive);
      setText(kHillFortOtherFirst + i, "");
    } else {
      SendCommand(kEventCommand, kCommandSetFrame, kHillFortOtherIconFirst + i, record.shownResource);
      SetWidgetFlags(kHillFortOtherIconFirst + i, kWidgetVisible);
      setText(kHillFortOtherFirst + i, record.otherText);
    }
    if (!IsBaseTownCreature(record.type)) {
      record.state = kCannot;
    } else {
      record.state = CanAffordCost(record.cost, currentResources()) ? kAffordable : kTooDear;
    }
    SendCommand(kEventCommand, kCommandSetSprite, kHillFortUpgradeFirst + i,
                reinterpret_cast<intptr_t>(kSlotSprites[record.state]));
  } else {
    // Each entry is the first id of a row of seven widgets, so adding the slot number reaches this
    // slot's own widget.
    for (int item : {kHillFortPortraitFirst, kHillFortCountFirst, kHillFortGoldIconFirst, kHillFortOtherIconFirst}) {
      ClearWidgetFlags(item + i, kWidgetVisible | kWidgetMouseSensitive);
    }
    SetWidgetFlags(kHillFortUpgradeFirst + i, update ? kWidgetShaded : kShadeValue);
  }
}

// Upgrades one stack in place and leaves its count alone. With messages false a refusal is silent,
// which lets UpgradeAll pass over slots that have no upgrade.
void THillFortWindow::UpgradeSlot(int i, bool messages) {
  if (i < 0 || i >= 7) return;
  const slotRecord& record = slots[i];
  if (record.state == kCannot) {
    if (messages) ShowRequester(GeneralTextOrEmpty(kTextCannotUpgrade).c_str(), kRequesterOk);
    return;
  }
  if (record.state == kTooDear) {
    if (messages) ShowRequester(GeneralTextOrEmpty(kTextTooDear).c_str(), kRequesterOk);
    return;
  }
  // The record is a snapshot, so it is compared with the army again before anything is paid. After
  // a successful upgrade the types differ, and a second call before the next Refresh does nothing.
  if (!visitor || visitor->army.type[i] != record.type || visitor->army.count[i] < 1 ||
      !IsBaseTownCreature(record.type)) {
    return;
  }
  // The upgraded form of a base creature is the next creature id.
  visitor->army.type[i] = record.type + 1;
  if (gTurn.currentPlayer) {
    // Takes the amounts stored by Refresh, so the player pays the reduced gold price that the
    // window showed.
    for (int r = 0; r < 7; ++r) gTurn.currentPlayer->resources[r] -= record.cost[r];
  }
}

void THillFortWindow::UpgradeAll() {
  if (upgradeAllState == kCannot) {
    ShowRequester(GeneralTextOrEmpty(kTextNothingToUpgrade).c_str(), kRequesterOk);
  } else if (upgradeAllState == kTooDear) {
    ShowRequester(GeneralTextOrEmpty(kTextAllTooDear).c_str(), kRequesterOk);
  } else {
    // The slot states date from before the first payment and are not worked out again in between;
    // the check of the total in Refresh is what covers the later slots.
    for (int i = 0; i < 7; ++i) UpgradeSlot(i, false);
  }
}

void THillFortWindow::ShowItemInfo(uiEvent* event) {
  const bool right = (event->flags & kEventFromRightButton) != 0;
  int item = event->itemId;
  if (item == kHillFortHero) {
    ShowRequester(HeroLine().c_str(), right ? kRequesterPopup : kRequesterOk);
    return;
  }
  // A click on a count is treated as one on the portrait of the same slot, by shifting the id from
  // one row to the other.
  if (item >= kHillFortCountFirst && item < kHillFortCountFirst + 7) item -= kHillFortCountFirst - kHillFortPortraitFirst;
  if (item < kHillFortPortraitFirst || item >= kHillFortPortraitFirst + 7) return;
  const slotRecord& record = slots[item - kHillFortPortraitFirst];
  if (record.type == -1 || record.count <= 0 || !GetCreatureTraits(record.type)) return;
  TViewArmyWindow view(119, 32);
  view.InitForCreatureType(record.type, !right);
  view.MoveTo(-1, -1);
  // The right button shows the creature only until a click, whereas other presses run its window
  // as a dialog of its own.
  if (right) {
    ShowViewArmyWindowUntilClick(view);
  } else {
    RunViewArmyWindow(view);
  }
}

// Besides the mouse-move branch, only command events matter here. OK is the one path that returns
// kEventAct; the others return kEventTaken.
int HandleHillFortEvent(THillFortWindow& window, uiEvent* event) {
  PumpIdle();
  if (event->type == kEventMouseMove) {
    const int item = window.WidgetIdAt(event->x, event->y);
    // Moving within the same widget changes nothing, so the status line is rewritten and redrawn
    // only when the pointer reaches another one.
    if (item == gHillFortHoverId) return kEventTaken;
    gHillFortHoverId = item;
    std::string text;
    bool known = true;
    if (item == kHillFortHero) {
      text = window.HeroLine();
    } else if (item == kHillFortUpgradeAll) {
      text = GeneralTextOrEmpty(kTextUpgradeAllHelp);
    } else if (item >= kHillFortPortraitFirst && item < kHillFortPortraitFirst + 7) {
      text = pluralName(window.slots[item - kHillFortPortraitFirst].type);
    } else if (item >= kHillFortUpgradeFirst && item < kHillFortUpgradeFirst + 7) {
      text = FormatString(GeneralTextOrEmpty(kTextUpgradeHelp).c_str(),
                          pluralName(window.slots[item - kHillFortUpgradeFirst].type));
    } else {
      // Over any other widget the text stays empty, which wipes the previous help from the status
      // line, and the pointer goes back to shape 0.
      known = false;
    }
    if (gMouseManager) gMouseManager->SetPointer(known ? 1 : 0, kPointerDefault);
    window.SendCommand(kEventCommand, kCommandSetText, kHillFortStatus, reinterpret_cast<intptr_t>(text.c_str()));
    window.Redraw(true, kHillFortStatus, kHillFortStatus);
    return kEventTaken;
  }
  if (event->type != kEventCommand) return kEventTaken;
  if (event->subtype == kCommandPressed || event->subtype == kCommandHelp) {
    window.ShowItemInfo(event);
    return kEventTaken;
  }
  if (event->subtype != kCommandClicked) return kEventTaken;
  const int item = event->itemId;
  if (item == kHillFortUpgradeAll || (item >= kHillFortUpgradeFirst && item < kHillFortUpgradeFirst + 7)) {
    if (item == kHillFortUpgradeAll) {
      window.UpgradeAll();
    } else {
      window.UpgradeSlot(item - kHillFortUpgradeFirst, true);
    }
    // Also follows a refused upgrade. After a successful one it replaces the outdated records and
    // works out the other slots' states from what the player has left.
    UpdateHillFortWindow(window, false);
  } else if (item == kHillFortOk) {
    if (gWindowManager) gWindowManager->modalResult = kHillFortOk;
    // The click is rewritten in place as a close command and handed back with kEventAct, after the
    // result has been stored in the window manager.
    event->subtype = kCommandClose;
    event->itemId = kDialogClosedByCommand;
    return kEventAct;
  }
  return kEventTaken;
}

// Does one of two separate jobs: with colour set it only tints the background for the local player
// and returns, leaving the records untouched; otherwise it refreshes and redraws the window.
void UpdateHillFortWindow(THillFortWindow& window, bool colour) {
  if (colour) {
    window.SendCommand(kEventCommand, kCommandSetPlayerColour, kHillFortBackground,
                        gGame ? gGame->GetLocalPlayerIndex() : 0);
    return;
  }
  // The refresh must come first, or the redraw would paint the former army and prices.
  window.Refresh(true);
  window.Redraw(true);
}

// The window lives on the stack for the length of the modal loop, and its destructor deletes the
// widgets on return. Upgrades need no further step here, as they were written straight into the
// hero and the player.
void RunHillFort() {
  THillFortWindow window;
  window.MoveTo(-1, -1);
  window.Run();
}
