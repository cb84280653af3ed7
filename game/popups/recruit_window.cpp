// The recruiting manager and its window.
#include "game/popups/recruit_window.h"

#include "game/heroes/creature_sprite_groups.h"
#include "game/heroes/creature_table.h"
#include "game/heroes/hero_record.h"
#include "game/popups/view_army_window.h"
#include "game/resources/font.h"
#include "game/resources/general_text_ids.h"
#include "game/resources/resource_manager.h"
#include "game/resources/text_tables.h"
#include "game/shell/format.h"
#include "game/shell/key_symbols.h"
#include "game/shell/manager_list.h"
#include "game/shell/seam.h"
#include "game/shell/termination.h"
#include "game/shell/timing.h"
#include "game/state/army_group.h"
#include "game/state/game.h"
#include "game/state/game_events.h"
#include "game/state/player.h"
#include "game/state/resource_kinds.h"
#include "game/state/turn_state.h"
#include "game/net/net_globals.h"
#include "game/town/building_tables.h"
#include "game/town/town_record.h"
#include "game/ui/border.h"
#include "game/ui/button.h"
#include "game/ui/icon_widget.h"
#include "game/ui/mouse_manager.h"
#include "game/ui/requester.h"
#include "game/ui/slider.h"
#include "game/ui/text_entry_widget.h"
#include "game/ui/text_widget.h"
#include "game/ui/window_manager.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <string>

// Sells creatures or war machines from up to four pools in a modal window. recruitUnit holds the
// state of the sale and TRecruitWindow the widgets; RunRecruitment runs the manager and deletes
// it. Open builds the window, Main turns slider, field, box and button events into a new amount or
// slot, and Refresh recomputes the figures and writes them to the widgets. Buy hands over the
// goods, charges the current player and lowers the caller's pool. Type and amount must be set
// before Refresh, which reads both.
TRecruitWindow* gRecruitWindow = nullptr;

namespace {

constexpr int kWindowWidth = 485;
constexpr int kWindowHeight = 395;
constexpr int kWindowX = 143;
constexpr int kWindowY = 16;
constexpr int kFrameColourEntry = 31;
constexpr int kSelectedColourEntry = 36;
constexpr int kManagerKind = 16384;
constexpr int kWindowStackFlags = 16392;
// Milliseconds between two frames of the portraits.
constexpr uint32_t kFrameTime = 100;

constexpr int kTextGarrisonFull = 18;
constexpr int kTextBackpackFull = 327;
constexpr int kTextAvailableLabel = 466;
constexpr int kTextTotal = 467;

// "Help.txt" rows 473-475 in the section that starts at row 465.
constexpr int kHelpSection = 11;
constexpr int kHelpFirstRow = 465;

// Returns a string by value, so a c_str() taken from the call lasts only to the end of the full
// expression: pass it on, do not store it.
std::string generalText(int index) { return GeneralTextOrEmpty(index); }

// Row 473 is entry 473 - 465 = 8 of the section. A missing entry or name gives an empty string.
const char* helpStatus(int row) {
  const std::vector<HelpTextPair>& block = gHelpText[kHelpSection];
  const size_t pair = static_cast<size_t>(row - kHelpFirstRow);
  return pair < block.size() && block[pair].name ? block[pair].name : "";
}

bool isWarMachine(int type) {
  const creatureTraits* traits = GetCreatureTraits(type);
  return traits && (traits->flags & kCreatureWarMachine);
}

// The x of each box by the number of types.
int boxX(int count, int index) {
  // One row per number of boxes, with unused places 0, so index must stay below count. Three boxes
  // stand at 30, 193 and 356, and boxX(3, 1) gives 193.
  static const int kX[4][4] = {{193}, {133, 253}, {30, 193, 356}, {28, 138, 248, 358}};
  return kX[std::clamp(count, 1, 4) - 1][index];
}

// Takes n x cost from an amount, never below 0.
int32_t pay(int32_t held, int64_t n, int64_t cost) {
  // Multiplied in 64 bits, so int-sized factors cannot overflow. With 500 held, 2 at 200 leave
  // 100, while 3 at 200 would give -100 and leave 0.
  return static_cast<int32_t>(std::max<int64_t>(0, held - n * std::max<int64_t>(cost, 0)));
}

}  // namespace

// --- The manager ---

recruitUnit::recruitUnit(armyGroup* destinationArmy, bool garrison, const int32_t slotTypes[kSlots],
                         int16_t* const slotPools[kSlots])
    : destination(destinationArmy), garrisonDestination(garrison) {
  for (int slot = 0; slot < kSlots; ++slot) {
    types[slot] = slotTypes[slot];
    pools[slot] = slotTypes[slot] == -1 ? nullptr : slotPools[slot];
  }
  currentType = types[0];
  currentPool = pools[0];
  nextFrame_ = static_cast<uint32_t>(GetTickCount()) + kFrameTime;
  // Needs currentType from above. Open passes secondResource to the window's layout before its
  // first Refresh, so the costs must be known by then.
  UpdateCosts();
}

// There is no army here: Buy gives the machines to the buyer, and Refresh looks at the buyer's
// artifacts to decide whether a machine is for sale. The manager keeps pointers to the hero and
// the pools, so they must outlive it.
recruitUnit* recruitUnit::InitSingle(hero& buyer, const int32_t slotTypes[kSlots], int16_t* const slotPools[kSlots]) {
  auto* unit = new recruitUnit(nullptr, false, slotTypes, slotPools);
  unit->buyer = &buyer;
  return unit;
}

recruitUnit* recruitUnit::InitTownDwelling(town& place, int dwellingIndex, int flag) {
  if (dwellingIndex < 0 || dwellingIndex >= town::kDwellingSlots || place.type >= gTownDwellingCreatures.size()) {
    std::fprintf(stderr, "recruit: town dwelling %d of town type %d is not in the table\n", dwellingIndex, place.type);
    return nullptr;
  }
  const int32_t slotTypes[kSlots] = {gTownDwellingCreatures[place.type][static_cast<size_t>(dwellingIndex)], -1, -1,
                                     -1};
  // Points straight into the town, so a purchase lowers the town's own count and the town must
  // outlive the manager.
  int16_t* const slotPools[kSlots] = {&place.available[dwellingIndex], nullptr, nullptr, nullptr};
  auto* unit = new recruitUnit(&place.GetGarrisonArmy(), true, slotTypes, slotPools);
  unit->sourceKind = kTownDwellingSource;
  unit->callerFlag = flag;
  // Refresh then keeps the buy, maximum and slider controls off, while the creature boxes and
  // Cancel still answer.
  unit->viewOnly = place.owner != gTurn.currentPlayerIndex;
  return unit;
}

int recruitUnit::TypeCount() const {
  int count = 0;
  for (int32_t type : types) count += type != -1;
  return count;
}

void recruitUnit::UpdateCosts() {
  int32_t cost[7];
  GetCreatureCost(currentType, cost);
  // A price below 0 reads as free: paying never adds to a resource.
  goldCost = std::max(cost[kResourceGold], 0);
  // Cleared first, because the type selected before may have had a second resource; -1 stands for
  // a price in gold alone.
  secondResource = -1;
  secondAmount = 0;
  // Looks at the resources numbered below gold and stops at the first with a price. A cost of 700
  // gold and 1 of resource 3 gives goldCost 700, secondResource 3 and secondAmount 1.
  for (int i = 0; i < kResourceGold; ++i) {
    if (cost[i] > 0) {
      secondResource = i;
      secondAmount = cost[i];
      break;
    }
  }
}

// The text travels as a pointer in the command's integer value. Without a window the call does
// nothing.
void recruitUnit::SetText(int itemId, const char* text) {
  if (window_) window_->SendCommand(kEventCommand, kCommandSetText, itemId, reinterpret_cast<intptr_t>(text));
}

void recruitUnit::SetEnabled(int itemId, bool enabled) {
  if (!window_) return;
  if (enabled) {
    window_->ClearWidgetFlags(itemId, kWidgetDisabled);
  } else {
    window_->SetWidgetFlags(itemId, kWidgetDisabled);
  }
}

// Reads leading spaces, an optional plus and then digits up to the first other character. With a
// maximum of 20, "12x" gives 12, "35" gives 20, and "-3", "abc" or a null text gives 0.
int32_t recruitUnit::ParseAmount(const char* text, int32_t most) {
  if (!text) return 0;
  const char* c = text;
  while (*c == ' ') ++c;
  if (*c == '-') return 0;
  if (*c == '+') ++c;
  int64_t value = 0;
  for (; *c >= '0' && *c <= '9'; ++c) {
    // Held at the int32_t limit after each digit, so a long row of digits cannot overflow even the
    // 64-bit value.
    value = std::min<int64_t>(value * 10 + (*c - '0'), std::numeric_limits<int32_t>::max());
  }
  return static_cast<int32_t>(std::clamp<int64_t>(value, 0, std::max(most, 0)));
}

// Works out how many can be bought and shows the result. The pool comes from the slot argument,
// but name and cost come from currentType, so a caller that changes the type sets currentType
// first, as SelectSlot does. Callers that changed the amount alone pass false for resetSlider,
// since the slider's range still holds.
void recruitUnit::Refresh(bool resetSlider, int slot) {
  if (slot < 0 || slot >= kSlots) slot = selectedSlot;
  UpdateCosts();
  std::string title = FormatString("%s %s", generalText(kTextRecruit).c_str(), CreatureNameOrEmpty(currentType, true));
  SetText(kRecruitTitle, title.c_str());

  currentPool = pools[slot];
  if (currentPool && isWarMachine(currentType)) {
    // At most one of each war machine, none when the hero has it.
    *currentPool = buyer && buyer->HasArtifact(GetWarMachineArtifact(currentType)) ? 0 : 1;
  }
  const int32_t pool = currentPool ? std::max<int32_t>(*currentPool, 0) : 0;
  SetText(kRecruitAvailable, FormatString("%d", pool - amount).c_str());

  const player* payer = gTurn.currentPlayer;
  int64_t most = pool;
  // The maximum is the least of what pool, gold and second resource allow: 10 in the pool, 2500
  // gold at 300 each and 3 of the second resource at 1 each take it from 10 to 8 to 3. A cost of 0
  // sets no limit and is kept out of the division. Without a current player a priced creature
  // gives 0.
  if (goldCost > 0) most = std::min<int64_t>(most, payer ? payer->resources[kResourceGold] / goldCost : 0);
  if (secondResource >= 0 && secondAmount > 0) {
    most = std::min<int64_t>(most, payer ? payer->resources[secondResource] / secondAmount : 0);
  }
  maximum = static_cast<int32_t>(std::max<int64_t>(most, 0));
  // The amount chosen earlier may be more than is now possible; the buttons and totals below use
  // the lowered value.
  amount = std::min(amount, maximum);

  const bool watching = gNetGameActive && !gTurn.IsLocalHumanTurn();
  // Callers may have switched this button already. The line here has the last word, as it also
  // checks the turn and viewOnly.
  SetEnabled(kRecruitBuy, !watching && amount > 0 && maximum > 0 && !viewOnly);
  SetEnabled(kRecruitMaximum, !watching && maximum > 0 && !viewOnly);
  SetEnabled(kRecruitSlider, !watching && maximum > 0 && !viewOnly);

  if (resetSlider && window_ && window_->amountSlider) {
    // The slider's position is the amount, so it needs the positions 0 to maximum: four for a
    // maximum of 3. The range is set before the position, which has to lie in it.
    window_->amountSlider->Reset(maximum + 1);
    window_->amountSlider->SetPosition(amount);
  }
  // Widened before the product is taken, since amount times price can pass the 32-bit range.
  totalGold = static_cast<int64_t>(amount) * goldCost;
  SetText(kRecruitAmount, FormatString("%d", amount).c_str());
  SetText(kRecruitTotalGold, FormatString("%lld", static_cast<long long>(totalGold)).c_str());
  SetText(kRecruitGoldCost, FormatString("%d", goldCost).c_str());
  if (secondResource >= 0) {
    totalSecond = static_cast<int64_t>(amount) * secondAmount;
    SetText(kRecruitTotalSecond, FormatString("%lld", static_cast<long long>(totalSecond)).c_str());
    SetText(kRecruitSecondCost, FormatString("%d", secondAmount).c_str());
  } else {
    totalSecond = 0;
  }
  if (window_) {
    // The frames get the plain colour first and the selected one its own colour afterwards; the
    // other order would wipe the mark.
    for (int k = 0; k < kSlots; ++k) {
      window_->SendCommand(kEventCommand, kCommandSetColour, kRecruitFirstFrame + k,
                                  ResourceManager::GamePaletteColour(kFrameColourEntry));
    }
    window_->SendCommand(kEventCommand, kCommandSetColour, kRecruitFirstFrame + selectedSlot,
                                ResourceManager::GamePaletteColour(kSelectedColourEntry));
  }
}

// Builds and fills the window, puts it on the window stack and marks the manager open. window_
// must be set before SetText, SetEnabled and Refresh are called, because they skip their widget
// work without it.
int recruitUnit::Open(int newPriority) {
  auto* window = new TRecruitWindow(kWindowX, kWindowY, secondResource, this);
  window_ = window;
  gRecruitWindow = window;
  amount = 0;
  totalGold = 0;
  totalSecond = 0;
  if (gGame) window->SendCommand(kEventCommand, kCommandSetPlayerColour, kRecruitBackground, gGame->GetLocalPlayerIndex());
  std::string title = FormatString("%s %s", generalText(kTextRecruit).c_str(), CreatureNameOrEmpty(currentType, true));
  SetText(kRecruitTitle, title.c_str());
  SetText(kRecruitGoldCost, FormatString("%d", goldCost).c_str());
  if (secondResource >= 0) {
    SetText(kRecruitSecondCost, FormatString("%d", secondAmount).c_str());
    // The resource number doubles as the frame number in the resource sprite.
    window->SendCommand(kEventCommand, kCommandSetFrame, kRecruitSecondPicture, secondResource);
    window->SendCommand(kEventCommand, kCommandSetFrame, kRecruitTotalSecondPicture, secondResource);
  } else {
    for (int id : {kRecruitSecondPicture, kRecruitTotalSecondPicture, kRecruitSecondCost, kRecruitTotalSecond}) {
      window->ClearWidgetFlags(id, 6);
    }
  }
  if (gMouseManager) gMouseManager->SetPointer(0, 0);
  // Runs down to slot 0, so the last pass leaves currentPool, maximum and the slider on the slot
  // that selectedSlot and currentType start with.
  for (int slot = kSlots - 1; slot >= 0; --slot) {
    if (types[slot] != -1) Refresh(true, slot);
  }
  if (gWindowManager) {
    // Close clears the same flags, so the two calls must stay a pair.
    gWindowManager->SendCommand(kEventCommand, kCommandSetFlags, kRecruitInterrupted, kWindowStackFlags);
    gWindowManager->AddWindow(window, -1, true);
  }
  if (window->amountSlider) window->amountSlider->Reset(maximum + 1);
  // Nothing is chosen yet; the button comes on once the amount is above 0.
  SetEnabled(kRecruitBuy, false);
  const int32_t pool = currentPool ? *currentPool : 0;
  if (pool <= 0 || !gTurn.currentPlayer || gTurn.currentPlayer->resources[kResourceGold] < goldCost) {
    SetEnabled(kRecruitBuy, false);
    SetEnabled(kRecruitMaximum, false);
  }
  if (gNetGameActive && !gTurn.IsLocalHumanTurn()) {
    SetEnabled(kRecruitBuy, false);
    SetEnabled(kRecruitMaximum, false);
  }
  MarkOpen(kManagerKind, newPriority, "recruitManager");
  return 0;
}

// The window leaves the window manager before it is deleted, so no dead pointer stays on the
// stack. The null in window_ makes a second call skip this part.
void recruitUnit::Close() {
  if (window_) {
    if (gWindowManager) gWindowManager->RemoveWindow(window_);
    delete window_;
    window_ = nullptr;
  }
  if (gWindowManager) gWindowManager->SendCommand(kEventCommand, kCommandClearFlags, kRecruitInterrupted, kWindowStackFlags);
  state = kManagerClosed;
}

// Puts kRecruitInterrupted both into the window manager's modal result and into the event, which
// becomes the command that ends the modal loop. Main returns straight after, so pools and
// resources stay as they are.
int recruitUnit::EndForInterrupt(uiEvent* event) {
  if (gWindowManager) gWindowManager->modalResult = kRecruitInterrupted;
  event->type = kEventManagerControl;
  event->subtype = kControlEndLoopWithResult;
  event->itemId = kDialogClosedByCommand;
  event->value = kRecruitInterrupted;
  return kEventAct;
}

// An item without a hint, or -1 for no item, writes an empty text, so leaving a button clears the
// line.
void recruitUnit::ShowHoverText(int itemId) {
  const char* text = "";
  if (itemId == kRecruitMaximum) text = helpStatus(473);
  if (itemId == kRecruitBuy) text = helpStatus(474);
  if (itemId == kRecruitCancel) text = helpStatus(475);
  if (!window_) return;
  SetText(kRecruitStatus, text);
  window_->Redraw(false, kRecruitStatusBack, kRecruitStatus);
  // The same rectangle as the status bar in the TRecruitWindow constructor, moved to the window's
  // place on screen; change them together.
  if (gWindowManager) gWindowManager->UpdateScreenRect(window_->x + 8, window_->y + 370, 468, 18);
}

// Refresh gets no slider reset here, because the slider itself is the source of the change. It
// also settles the buy button again after the line above it.
void recruitUnit::OnSliderMoved(int position) {
  amount = std::max(position, 0);
  SetEnabled(kRecruitBuy, position != 0);
  Refresh(false, -1);
  if (window_) window_->Redraw(true);
}

// The amount goes back to 0 because it was counted in creatures of the old type. currentType is
// set before Refresh, so that name, cost and maximum belong to the new slot.
void recruitUnit::SelectSlot(int slot) {
  selectedSlot = slot;
  currentType = types[slot];
  amount = 0;
  if (window_ && window_->amountSlider) window_->amountSlider->SetPosition(0);
  SetEnabled(kRecruitBuy, false);
  Refresh(true, slot);
}

void recruitUnit::ShowCreature(int slot, bool leftPress) {
  TViewArmyWindow view(119, 32);
  view.InitForCreatureType(types[slot], leftPress);
  if (leftPress) {
    RunViewArmyWindow(view);
  } else {
    ShowViewArmyWindowUntilClick(view);
  }
}

void recruitUnit::AnimatePortraits() {
  const uint32_t now = static_cast<uint32_t>(GetTickCount());
  // The difference is read as signed, so the test still works when the 32-bit tick count wraps.
  if (static_cast<int32_t>(now - nextFrame_) < 0 || !window_) return;
  const uint32_t late = now - nextFrame_;
  // A step slightly late keeps the rhythm: due at 1000 and run at 1030, the next is due at 1100. A
  // step later than one frame starts again from now: run at 1250, the next is due at 1250, and the
  // missed frames are not made up.
  nextFrame_ += late > kFrameTime ? late : kFrameTime;
  for (int slot = 0; slot < kSlots; ++slot) {
    iconWidget* portrait = window_->portraits[slot];
    if (!portrait) continue;
    if (IsWarMachineCreature(types[slot])) {
      portrait->NextIdleFrameAlt();
    } else {
      portrait->NextIdleFrame();
    }
  }
  window_->Redraw(true);
}

// Checks for room first and returns before payment when there is none, so a refused purchase
// changes neither resources nor pool. After delivery it charges the current player, lowers the
// pool and either ends the sale or prepares the window for the next one.
void recruitUnit::Buy() {
  const int32_t n = amount;
  if (n <= 0) return;
  if (isWarMachine(currentType)) {
    if (!buyer) return;
    // The whole amount has to fit into the backpack, or nothing is bought.
    if (buyer->CountBackpackArtifacts(true) + n > hero::kBackpackSlots) {
      ShowRequester(generalText(kTextBackpackFull).c_str(), kRequesterOk);
      return;
    }
    int artifact = -1;
    // The artifact numbers do not follow the order of the creature types: 120 gives 6 and 121
    // gives 5.
    if (currentType == 119) artifact = 4;
    if (currentType == 120) artifact = 6;
    if (currentType == 121) artifact = 5;
    if (artifact >= 0) {
      for (int i = 0; i < n; ++i) buyer->GiveArtifact(artifactEntry{artifact, -1}, true);
    }
  } else {
    if (!destination || !destination->CanAdd(currentType)) {
      if (garrisonDestination) {
        ShowRequester(generalText(kTextGarrisonFull).c_str(), kRequesterOk);
      } else {
        std::string text = FormatString(generalText(kTextCannotJoin).c_str(), CreatureNameOrEmpty(currentType, n != 1));
        ShowRequester(text.c_str(), kRequesterOk);
      }
      return;
    }
    destination->Add(currentType, n, -1);
  }
  if (gTurn.currentPlayer) {
    gTurn.currentPlayer->resources[kResourceGold] = pay(gTurn.currentPlayer->resources[kResourceGold], n, goldCost);
    if (secondResource >= 0) {
      gTurn.currentPlayer->resources[secondResource] = pay(gTurn.currentPlayer->resources[secondResource], n, secondAmount);
    }
  }
  // Written through to the caller's count: 14 less 5 leaves 9.
  if (currentPool) *currentPool = static_cast<int16_t>(std::max(*currentPool - n, 0));
  amount = 0;
  if (window_ && window_->amountSlider) window_->amountSlider->SetPosition(0);
  SetEnabled(kRecruitBuy, false);
  // With one type the sale is over, and Main ends the loop when it sees ending_. With several the
  // window stays open, and Refresh finds the new maximum from the lowered pool and resources.
  if (TypeCount() <= 1) {
    ending_ = true;
    return;
  }
  Refresh(true, selectedSlot);
  GameEvents().UpdateBottomView();
  if (window_) window_->Redraw(true);
}

// Interruptions come first, then the portrait animation, then the event itself. It answers
// kEventTaken until ending_ is set, by Cancel or by Buy with a single type, and then turns the
// event into the end of the modal loop.
int recruitUnit::Main(uiEvent* event) {
  if (CallHook(gRequesterHooks.turnTimerExpired, false)) return EndForInterrupt(event);
  if (gNetGameActive && CallHook(gRequesterHooks.processNetMessages, false)) return EndForInterrupt(event);
  AnimatePortraits();

  if (event->type == kEventMouseMove && window_) {
    if (gWindowManager) gWindowManager->SendEvent(event);
    const widget* under = window_->WidgetAt(event->pointerX(), event->pointerY());
    const int item = under ? under->itemId : -1;
    // Moves within one widget leave the status line alone, which saves redrawing it at each step
    // of the pointer.
    if (item != hovered_) {
      hovered_ = item;
      ShowHoverText(item);
    }
  } else if (event->type == kEventCommand) {
    const int id = event->itemId;
    const bool left = !(event->flags & kEventFromRightButton);
    if (event->subtype == kCommandPressed || event->subtype == kCommandHelp) {
      if (id == kRecruitAmount && left && event->subtype == kCommandPressed && window_) {
        // The field answers by putting a pointer to its text into the command's value, so ask is
        // read after SendMessage.
        uiEvent ask = MakeCommand(kCommandGetText, kRecruitAmount, 0, window_);
        window_->SendMessage(&ask);
        amount = ParseAmount(reinterpret_cast<const char*>(ask.value), maximum);
        if (window_->amountSlider) window_->amountSlider->SetPosition(amount);
        SetEnabled(kRecruitBuy, amount > 0);
        Refresh(false, -1);
      } else if (id >= kRecruitFirstFrame && id < kRecruitFirstFrame + kSlots && types[id - kRecruitFirstFrame] != -1) {
        const int slot = id - kRecruitFirstFrame;
        const bool leftPress = left && event->subtype == kCommandPressed;
        // A left press on another box selects it; on the selected box it shows the creature, as a
        // right press does on either.
        if (leftPress && slot != selectedSlot) {
          SelectSlot(slot);
        } else {
          ShowCreature(slot, leftPress);
        }
      }
      if (window_) window_->Redraw(true);
    } else if (event->subtype == kCommandClicked && left) {
      if (id == kRecruitMaximum) {
        amount = maximum;
        if (window_ && window_->amountSlider) window_->amountSlider->SetPosition(amount);
        SetEnabled(kRecruitBuy, amount > 0);
        Refresh(false, -1);
        if (window_) window_->Redraw(true);
      } else if (id == kRecruitCancel) {
        amount = 0;
        SetEnabled(kRecruitBuy, false);
        ending_ = true;
      } else if (id == kRecruitBuy) {
        Buy();
      }
    }
  }
  if (!ending_) return kEventTaken;
  event->type = kEventManagerControl;
  event->subtype = kControlEndLoopWithResult;
  // An ordinary end carries 0 after a purchase as well as after Cancel; an interruption carries
  // kRecruitInterrupted.
  event->value = 0;
  return kEventAct;
}

// --- The window ---

TRecruitWindow::TRecruitWindow(int x, int y, int second, recruitUnit* owner)
    : heroWindow(x, y, kWindowWidth, kWindowHeight, kWindowSaveUnder | kWindowShadow), manager(owner) {
  // Without a second resource the gold pictures and figures move 24 to the right, to the middle of
  // their frames. The cost frame spans 64 to 163, and the 32 wide picture at 74 + 24 = 98 has its
  // centre at 114.
  const int d = second == -1 ? 24 : 0;
  const int frame = ResourceManager::GamePaletteColour(kFrameColourEntry);
  const int centred = kAlignCentre | kAlignMiddle;
  auto text = [&](int tx, int ty, int w, int h, const char* content, int id, int alignment = kAlignCentre | kAlignMiddle) {
    Own(new textWidget(tx, ty, w, h, content, "smalfont.fnt", 1, id, alignment, 0));
  };
  auto resourcePicture = [&](int px, int py, int id) {
    Own(new iconWidget(px, py, 32, 32, id, "resource.def", kResourceGold, 0, false, 0, kIconStyleSprite));
  };
  Own(new bitmapBorder(0, 0, kWindowWidth, kWindowHeight, kRecruitBackground, "TPrcrt.pcx", kTintedPicture));
  Own(new coloredBorderFrame(64, 222, 99, 76, 551, frame, kFrameStyle));
  Own(new coloredBorderFrame(322, 222, 99, 76, 552, frame, 0));
  Own(new coloredBorderFrame(172, 222, 67, 42, 553, frame, 0));
  Own(new coloredBorderFrame(246, 222, 67, 42, 554, frame, 0));
  Own(new textWidget(15, 20, 456, 26, "", "bigfont.fnt", 7, kRecruitTitle, kAlignCentre, 0));
  text(66, 224, 95, 17, generalText(kTextCostPer).c_str(), kRecruitCostLabel);
  resourcePicture(74 + d, 243, kRecruitGoldPicture);
  resourcePicture(122, 243, kRecruitSecondPicture);
  text(66 + d, 279, 48, 17, "", kRecruitGoldCost);
  text(114, 279, 48, 17, "", kRecruitSecondCost);
  text(173, 223, 65, 21, generalText(kTextAvailableLabel).c_str(), kRecruitAvailableLabel);
  text(174, 245, 63, 17, "", kRecruitAvailable);
  text(247, 223, 65, 21, generalText(kTextRecruit).c_str(), kRecruitAmountLabel);
  Own(new textEntryWidget(248, 245, 63, 17, 10, "0", "smalfont.fnt", 4, centred, nullptr, 0, kRecruitAmount, 0, 0, 0,
                          0));
  amountSlider = Own(new slider(176, 279, 135, 16, kRecruitSlider, 10, &TRecruitWindow::OnSliderMoved, 1, 0, false));
  text(324, 224, 95, 17, generalText(kTextTotal).c_str(), kRecruitTotalLabel);
  resourcePicture(332 + d, 243, kRecruitTotalGoldPicture);
  resourcePicture(380, 243, kRecruitTotalSecondPicture);
  text(324 + d, 279, 48, 17, "", kRecruitTotalGold);
  text(372, 279, 48, 17, "", kRecruitTotalSecond);
  Own(new bitmapBorder(8, 370, 468, 18, kRecruitStatusBack, "StatBar.pcx", 0));
  text(8, 370, 468, 18, "", kRecruitStatus, kAlignCentre);
  Own(new bitmapBorder(133, 312, 66, 34, -1, "Box64x32.pcx", 0));
  maximumButton = Own(new button(134, 313, 64, 32, kRecruitMaximum, "ircbtns.def", 0, 1, kButtonNoClose, 'm', 0));
  Own(new bitmapBorder(211, 312, 66, 34, -1, "Box64x32.pcx", 0));
  buyButton = Own(new button(212, 313, 64, 32, kRecruitBuy, "iBY6432.def", 0, 1, kButtonNoClose, kKeyReturn, 0));
  Own(new bitmapBorder(289, 312, 66, 34, -1, "Box64x32.pcx", 0));
  Own(new button(290, 313, 64, 32, kRecruitCancel, "iCN6432.def", 0, 1, kButtonNoClose, kKeyEscape, 0));

  // Boxes are placed by their order among the filled slots but keep the slot number in their ids.
  // Types in slots 0 and 2 alone stand at x 133 and 253, and the second still answers as slot 2.
  const int count = owner ? std::min(std::max(owner->TypeCount(), 1), 4) : 1;
  int box = 0;
  for (int slot = 0; owner && slot < recruitUnit::kSlots; ++slot) {
    if (owner->types[slot] == -1) continue;
    AddCreatureBox(boxX(count, box++), 65, owner->types[slot], slot);
  }
  AddOwnedWidgets();
}

// The global is cleared only while it points to this window, so another window's entry is left
// alone.
TRecruitWindow::~TRecruitWindow() {
  if (gRecruitWindow == this) gRecruitWindow = nullptr;
  DeleteOwnedWidgets();
}

// The frame lies one pixel outside the 100 by 130 picture, hence 102 by 132. Main recognises a box
// by the frame's id, and AnimatePortraits finds the portrait by slot.
void TRecruitWindow::AddCreatureBox(int bx, int by, int type, int slot) {
  const creatureTraits* traits = GetCreatureTraits(type);
  Own(new bitmapBorder(bx, by, 100, 130, kRecruitFirstBackground + slot, CreatureBackground(type), 0));
  portraits[slot] = Own(new iconWidget(bx, by, 100, 130, kRecruitFirstPortrait + slot, traits ? traits->spriteName : "",
                                       0, kGroupStanding, false, 0, kIconStylePictureBox));
  Own(new coloredBorderFrame(bx - 1, by - 1, 102, 132, kRecruitFirstFrame + slot, ResourceManager::GamePaletteColour(kFrameColourEntry),
                             kFrameStyle));
}

// The slider's callback is static and gets the window as its base type; another kind of window, or
// one without a manager, is ignored.
void TRecruitWindow::OnSliderMoved(int position, heroWindow* owner) {
  auto* window = dynamic_cast<TRecruitWindow*>(owner);
  if (window && window->manager) window->manager->OnSliderMoved(position);
}

// Takes ownership: the manager is deleted after the run, and also when there is no list to run it
// on, so the caller must not use it afterwards.
void RunRecruitment(recruitUnit* manager) {
  if (!manager) return;
  if (gManagerList) gManagerList->RunModal(manager);
  delete manager;
}
