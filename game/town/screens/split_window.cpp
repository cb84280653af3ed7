// The split window: its widgets, the slider and the typed counts, and the
// division written back on OK.
#include "game/town/screens/split_window.h"

#include "game/heroes/creature_sprite_groups.h"
#include "game/heroes/creature_table.h"
#include "game/popups/view_army_window.h"
#include "game/resources/font.h"
#include "game/resources/text_tables.h"
#include "game/shell/format.h"
#include "game/shell/key_symbols.h"
#include "game/state/army_group.h"
#include "game/state/game.h"
#include "game/ui/border.h"
#include "game/ui/button.h"
#include "game/ui/hero_window.h"
#include "game/ui/icon_widget.h"
#include "game/ui/slider.h"
#include "game/ui/text_entry_widget.h"
#include "game/ui/text_widget.h"
#include "game/ui/window_manager.h"

#include <algorithm>
#include <cstdint>
#include <limits>


namespace {

// Divides one kind of creature between two slots, by slider or by typing either count.
// RunSplitWindow checks the slots, fills in the counts and limits that the constructor leaves
// open, runs the window and writes the result back only after OK. In between, OnSlider and OnTyped
// keep leftCount and rightCount adding up to total. The minimum for a stack that must stay is
// enforced once more on writing back, since typing can go below it.
constexpr int kWindowX = 177, kWindowY = 20, kWindowWidth = 298, kWindowHeight = 337;
// Ten characters hold the largest int32 count, 2147483647.
constexpr int kFieldLength = 10;

constexpr int kTextTitle = 257;
constexpr int kTextCancel = 258;

// The slider takes a plain function, so the window is recovered from the owner; an owner of
// another kind is ignored.
void sliderMoved(int position, heroWindow* owner) {
  if (auto* window = dynamic_cast<TSplitWindow*>(owner)) window->OnSlider(position);
}

}  // namespace

// Reads the leading digits and stops at the first other character, then limits the value to 0 up
// to limit. With a limit of 50, "12a" gives 12, "99" gives 50 and "-5" gives 0.
int32_t ParseSplitCount(const std::string& text, int32_t limit) {
  int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') break;
    // Capping at every digit keeps the product well inside 64 bits however long the text is.
    value = std::min<int64_t>(value * 10 + (c - '0'), std::numeric_limits<int32_t>::max());
  }
  // A negative limit is raised to 0 because clamp requires its lower bound not to exceed the upper
  // one.
  return static_cast<int32_t>(std::clamp<int64_t>(value, 0, std::max(limit, 0)));
}

TSplitWindow::TSplitWindow(int x, int y, int creature)
    : CAdvPopup(x, y, kWindowWidth, kWindowHeight, kWindowFlags), creatureType(creature) {
  const char* plural = CreatureNameOrEmpty(creature, true);
  const creatureTraits* traits = GetCreatureTraits(creature);
  const char* sprite = traits ? traits->spriteName : "";
  Own(new bitmapBorder(0, 0, kWindowWidth, kWindowHeight, kSplitBackground, "GPuCrDiv.pcx", kTintedPicture));
  Own(new textWidget(0, 20, kWindowWidth, 30, FormatString(GeneralTextOrEmpty(kTextTitle).c_str(), plural).c_str(),
                     "bigfont.fnt", 7, kSplitTitle, kAlignCentre | kAlignMiddle, 0));
  for (int side = 0; side < 2; ++side) {
    const int left = side == 0 ? 20 : 177;
    Own(new bitmapBorder(left, 54, 100, 130, -1, CreatureBackground(creature), 0));
    Own(new iconWidget(left, 54, 100, 130, 2 + side, sprite, 0, kGroupStanding, false, 0, kIconStylePictureBox));
    // The field ids are computed from the side, so the right field's id must directly follow the
    // left one's. ShowCounts replaces the initial text before the window runs.
    auto* field = Own(new textEntryWidget(left, 218, 101, 37, kFieldLength, "99999", "bigfont.fnt", 1,
                                          kAlignCentre | kAlignMiddle, nullptr, 0, kSplitLeftField + side, 0, 0, 0,
                                          0));
    (side == 0 ? leftField : rightField) = field;
  }
  // The number of positions is not known yet; RunSplitWindow resets the slider once it has the
  // total.
  divider = Own(new slider(21, 194, 257, 16, kSplitSlider, 1, sliderMoved, 1, 0, false));
  Own(new bitmapBorder(8, 312, 282, 17, 7, "StatBar.pcx", 0));
  Own(new textWidget(8, 312, 282, 17, "", "smalfont.fnt", 1, kSplitStatusText, kAlignCentre | kAlignMiddle, 0));
  // Neither button closes the window by itself: HandleMessage first records which one was clicked
  // and then asks for the close.
  auto* ok = Own(new button(20, 263, 64, 32, kSplitOk, "iOk6432.def", 0, 1, kButtonNoClose, kKeyReturn, 2));
  auto* cancel = Own(new button(214, 263, 64, 30, kSplitCancel, "iCancel.def", 0, 1, kButtonNoClose, kKeyEscape, 2));
  // Both help texts are members, so the pointers handed to the buttons stay valid while the window
  // exists.
  okHelp_ = FormatString(GeneralTextOrEmpty(kTextTitle).c_str(), plural);
  cancelHelp_ = GeneralTextOrEmpty(kTextCancel);
  ok->SetHelpText(okHelp_.c_str(), nullptr, false);
  cancel->SetHelpText(cancelHelp_.c_str(), nullptr, false);
  AddOwnedWidgets();
}

TSplitWindow::~TSplitWindow() {
  DeleteOwnedWidgets();
}

widget* TSplitWindow::StatusBarWidget() { return FindWidget(kSplitStatusText); }

void TSplitWindow::ShowCounts() {
  leftField->SetText(FormatString("%d", leftCount).c_str());
  rightField->SetText(FormatString("%d", rightCount).c_str());
}

void TSplitWindow::OnSlider(int position) {
  // When the right stack must keep one creature, position 0 stands for a count of 1. With a total
  // of 10, position 3 then means 4 on the right and 6 on the left.
  rightCount = std::clamp<int32_t>(position + (rightKeepsOne ? 1 : 0), 0, total);
  leftCount = total - rightCount;
  ShowCounts();
  if (IsOpen()) Redraw(true);
}

// The typed count is limited to the total and the other side gets the rest: with 20 creatures,
// typing 30 on the left gives 20 and 0. Minimum counts are not applied here but when OK is
// handled.
void TSplitWindow::OnTyped(int fieldId) {
  const bool left = fieldId == kSplitLeftField;
  const int32_t typed = ParseSplitCount((left ? leftField : rightField)->GetText(), total);
  if (left) {
    leftCount = typed;
    rightCount = total - typed;
  } else {
    rightCount = typed;
    leftCount = total - typed;
  }
  divider->SetPosition(rightCount);
  // The field typed into keeps what was typed; the other shows the rest.
  (left ? rightField : leftField)->SetText(FormatString("%d", left ? rightCount : leftCount).c_str());
  (left ? leftField : rightField)->SetText(FormatString("%d", typed).c_str());
  if (IsOpen()) Redraw(true);
}

int TSplitWindow::HandleMessage(uiEvent* event) {
  if (const int answer = CAdvPopup::HandleMessage(event)) return answer;
  if (event->type != kEventCommand) return kEventTaken;
  const int id = event->itemId;
  if (event->subtype == kCommandPressed && (id == kSplitLeftField || id == kSplitRightField)) {
    // Typing into a field also gives it the focus if another item had it.
    if (GetFocus() != id) SetFocus(id);
    OnTyped(id);
    return kEventTaken;
  }
  if (event->subtype == kCommandClicked && (id == kSplitOk || id == kSplitCancel)) {
    // The clicked id must be stored before the close, because RunSplitWindow tells OK from Cancel
    // by it.
    if (gWindowManager) gWindowManager->modalResult = id;
    event->subtype = kCommandClose;
    event->itemId = kDialogClosedByCommand;
    return kEventAct;
  }
  return kEventTaken;
}

void RunSplitWindow(armyGroup& armyA, int slotA, bool lockA, armyGroup& armyB, int slotB, bool lockB) {
  if (slotA < 0 || slotA >= armyGroup::kSlots || slotB < 0 || slotB >= armyGroup::kSlots) return;
  // Both references may name the same army, so a split within one army works as long as the slots
  // differ.
  if (&armyA == &armyB && slotA == slotB) return;
  const int32_t creature = armyA.type[slotA];
  if (creature == -1 || armyA.count[slotA] <= 0) return;
  // A slot counts as empty without a type or without a positive count; otherwise it must hold the
  // same creature as slot A.
  const bool emptyB = armyB.type[slotB] == -1 || armyB.count[slotB] <= 0;
  if (!emptyB && armyB.type[slotB] != creature) return;

  TSplitWindow window(kWindowX, kWindowY, creature);
  window.leftCount = armyA.count[slotA];
  window.rightCount = emptyB ? 0 : armyB.count[slotB];
  // Both counts are non-negative int32; their sum stops at the int limit.
  window.total = static_cast<int32_t>(
      std::min<int64_t>(int64_t{window.leftCount} + window.rightCount, std::numeric_limits<int32_t>::max()));
  // The right count is taken again from the capped total so that the sides still add up:
  // 2000000000 and 1000000000 give a total of 2147483647 and 147483647 on the right.
  window.rightCount = window.total - window.leftCount;
  window.SendCommand(kEventCommand, kCommandSetPlayerColour, kSplitBackground,
                     gGame ? gGame->GetLocalPlayerIndex() : 0);
  // A locked army may not lose its only stack, so one count drops out of the range.
  window.rangeReduced = (lockA && armyA.CountStacks() == 1) || (lockB && armyB.CountStacks() == 1);
  // A position for every count of the right side; at the int limit the
  // last of them is reached by typing only.
  const bool allPositions = !window.rangeReduced && window.total < std::numeric_limits<int32_t>::max();
  // Ten creatures need 11 positions, 0 to 10, but only 10 when a stack must stay. The check above
  // also keeps the addition from overflowing.
  window.divider->Reset(allPositions ? window.total + 1 : window.total);
  window.rightKeepsOne = lockB && armyB.CountStacks() == 1;
  // This undoes the shift that OnSlider applies, so a right count of 4 sits at position 3.
  window.divider->SetPosition(window.rightCount - (window.rightKeepsOne ? 1 : 0));
  window.ShowCounts();
  window.SetFocus(kSplitRightField);
  window.RunModal(false);
  // Without OK neither army has been touched, so leaving the window needs no undoing.
  if (gWindowManager && gWindowManager->modalResult == kSplitOk) {
    const int32_t lowest = window.rightKeepsOne ? 1 : 0;
    // If only army A must keep its stack, a total of 10 allows at most 9 on the right. The outer
    // max keeps the upper bound from falling below the lower one when the total is 1.
    const int32_t highest = std::max(lowest, window.total - (window.rangeReduced ? 1 : 0));
    const int32_t right = std::min(std::max(window.rightCount, lowest), std::min(highest, window.total));
    const int32_t left = window.total - right;
    if (right > 0) {
      // Slot B may have been empty, so its type is written along with the count.
      armyB.type[slotB] = creature;
      armyB.count[slotB] = right;
    } else {
      armyB.ClearSlot(slotB);
    }
    if (left > 0) {
      armyA.type[slotA] = creature;
      armyA.count[slotA] = left;
    } else {
      // A side left with nothing is cleared, so no slot keeps a creature type with a count of 0.
      armyA.ClearSlot(slotA);
    }
  }
}
