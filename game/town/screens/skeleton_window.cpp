// The skeleton transformer's window: its slots, the moves between the two
// sides and the transformation.
#include "game/town/screens/skeleton_window.h"

#include "game/heroes/creature_table.h"
#include "game/popups/view_army_window.h"
#include "game/resources/font.h"
#include "game/resources/text_tables.h"
#include "game/shell/format.h"
#include "game/state/game.h"
#include "game/ui/border.h"
#include "game/ui/button.h"
#include "game/ui/hero_window.h"
#include "game/ui/requester.h"
#include "game/ui/text_widget.h"
#include "game/ui/window_manager.h"

#include <string>

namespace {

// Lets the player shift stacks between an army and a temporary second group, and changes the
// creatures in that second group by a fixed table. The window works on the caller's army directly
// through armies[0], while armies[1] is its own transformerArmy, so the stacks there must be moved
// back before the window goes away. Slot clicks arrive through type_transformer_slot and go to
// OnSlotClick, and button events go to OnButton. After a change of stacks the code calls
// UpdateSlot for the slots concerned, then UpdateButtons, then Redraw.
constexpr int kWindowX = 100, kWindowY = 67, kWindowWidth = 600, kWindowHeight = 485;
// The right side repeats the left side's layout this far across: slot 0 stands at x 45 for the
// army and at 334 for the transformer.
constexpr int kSideOffset = 289;
// The seven slots form rows of three, three and one, the last one centred at 128,305.
constexpr int kSlotX[7] = {45, 128, 211, 45, 128, 211, 128};
constexpr int kSlotY[7] = {109, 109, 109, 207, 207, 207, 305};

// The window's block of "Help.txt": all creatures, transform, cancel.
constexpr int kHelpSection = 11;
constexpr int kHelpFirstPair = 48;

// General texts.
constexpr int kTextArmyHeading = 486;
constexpr int kTextTransformerHeading = 487;
constexpr int kTextArmyNote = 488;
constexpr int kTextTransformerNote = 489;
constexpr int kTextArmySlot = 482;
constexpr int kTextTransforms = 490;
constexpr int kTextStaysOne = 491;
constexpr int kTextStaysMany = 492;

// Pairs 0 to 2 are entries 48 to 50 of the block. A block too short for the entry gives null,
// which both callers check for.
const HelpTextPair* helpPair(int pair) {
  const std::vector<HelpTextPair>& block = gHelpText[kHelpSection];
  const size_t index = static_cast<size_t>(kHelpFirstPair + pair);
  return index < block.size() ? &block[index] : nullptr;
}

// Only a count of exactly 1 takes the singular name. A type without traits gives an empty name, so
// the result can go straight into a format.
const char* creatureName(int creature, int count) {
  const creatureTraits* traits = GetCreatureTraits(creature);
  if (!traits) return "";
  return count == 1 ? traits->singularName : traits->pluralName;
}

}  // namespace

// Types 118-121 are the war machines: no entry.
const int32_t gSkeletonTransformTable[122] = {
    56, 56, 56, 56, 56, 56, 56, 56, 56, 56, 56, 56, 56, 56,  // 0-13
    56, 56, 56, 56, 56, 56, 56, 56, 56, 56, 56, 56, 68, 68,  // 14-27
    56, 56, 56, 56, 56, 56, 56, 56, 56, 56, 56, 56, 56, 56,  // 28-41
    56, 56, 56, 56, 56, 56, 56, 56, 56, 56, 56, 56, 56, 56,  // 42-55
    56, 56, 56, 56, 56, 56, 56, 56, 56, 56, 56, 56, 56, 56,  // 56-69
    56, 56, 56, 56, 56, 56, 56, 56, 56, 56, 56, 56, 68, 68,  // 70-83
    56, 56, 56, 56, 56, 56, 56, 56, 56, 56, 56, 56, 56, 56,  // 84-97
    56, 56, 56, 56, 56, 56, 56, 56, 56, 56, 56, 56, 68, 68,  // 98-111
    56, 56, 56, 56, 56, 56, 0,  0,  0,  0,                   // 112-121
};

// The range check also turns away -1, the mark of an empty slot, so callers may pass a slot's type
// unchecked. Entry 0 means no target, and a creature that is its own target, as 56 is, has nothing
// to change into.
bool IsTransformable(int creature) {
  if (creature < 0 || creature >= static_cast<int>(std::size(gSkeletonTransformTable))) return false;
  const int32_t target = gSkeletonTransformTable[creature];
  return target != 0 && target != creature;
}

void MoveAllCreatures(armyGroup& source, armyGroup& target) {
  for (int s = 0; s < armyGroup::kSlots; ++s) {
    if (source.type[s] == -1) continue;
    // A free slot of the same number is preferred even if the target holds the same creature
    // elsewhere; -1 leaves the choice of place to Add.
    const int place = target.type[s] == -1 ? s : -1;
    // The source slot is cleared only after Add has succeeded, so a stack that finds no room is
    // not lost.
    if (target.Add(source.type[s], source.count[s], place)) source.ClearSlot(s);
  }
}

type_transformer_slot::type_transformer_slot(int x, int y, int width, int height, int whichSide, int whichSlot,
                                             int itemId, const char* spriteName)
    : iconWidget(x, y, width, height, itemId, spriteName, 0, 0, false, 0, kIconStyleSprite),
      side(whichSide),
      slot(whichSlot) {}

type_transformer_slot::~type_transformer_slot() = default;

// Only the press acts; the release is reported as not handled. The cast gives null for an owner of
// another kind, and then the press is taken without effect.
bool type_transformer_slot::OnClick(bool pressed, bool rightButton) {
  if (!pressed) return false;
  if (auto* window = dynamic_cast<type_skeleton_window*>(owner)) window->OnSlotClick(side, slot, rightButton);
  return true;
}

type_skeleton_window::type_skeleton_window(armyGroup& army)
    : CAdvPopup(kWindowX, kWindowY, kWindowWidth, kWindowHeight, kWindowFlags) {
  transformerArmy.Clear();
  // The army is held by address, so moves change the caller's stacks at once and the army must
  // outlive the window.
  armies = {&army, &transformerArmy};
  ownedWidgets.reserve(50);
  auto* background =
      Own(new bitmapBorder(0, 0, kWindowWidth, kWindowHeight, kTransformerBackground, "SkTrnBk.pcx", kTintedPicture));
  background->SetPlayerColor(gGame ? gGame->GetLocalPlayerIndex() : 0);
  const auto heading = [this](int x, int y, int height, int text, const char* font) {
    // The text is a temporary string that lives until the end of this statement, long enough for
    // the constructor call that receives its pointer.
    Own(new textWidget(x, y, 257, height, GeneralTextOrEmpty(text).c_str(), font, 7, -1, kAlignCentre, 0));
  };
  heading(25, 21, 18, kTextArmyHeading, "smalfont.fnt");
  heading(320, 21, 18, kTextTransformerHeading, "smalfont.fnt");
  heading(25, 55, 42, kTextArmyNote, "medfont.fnt");
  heading(320, 55, 42, kTextTransformerNote, "medfont.fnt");
  int item = kTransformerFirstSlot;
  for (int side = 0; side < 2; ++side) {
    for (int s = 0; s < 7; ++s) {
      const int x = kSlotX[s] + side * kSideOffset, y = kSlotY[s];
      // The same index serves counts, portraits and highlights: transformer slot 2 is 1 * 7 + 2 =
      // 9. UpdateSlot and OnSlotClick compute it the same way.
      const int index = side * 7 + s;
      counts[static_cast<size_t>(index)] =
          Own(new textWidget(x - 5, y + 68, 66, 16, "", "smalfont.fnt", 1, item++, kAlignCentre, 0));
      portraits[static_cast<size_t>(index)] =
          Own(new type_transformer_slot(x, y, 58, 64, side, s, item++, "twcrport.def"));
      auto* highlight = Own(new type_transformer_slot(x, y, 58, 64, side, s, item++, "TwCrPort.def"));
      // Frame 1 of the portrait sprite marks the selection. It stays hidden until OnSlotClick
      // selects the slot.
      highlight->frame = 1;
      highlight->flags &= static_cast<uint16_t>(~kWidgetVisible);
      highlights[static_cast<size_t>(index)] = highlight;
    }
  }
  const struct {
    int x;
    int id;
    const char* sprite;
    int pair;
  } buttons[] = {{146, kTransformerAllCreatures, "AltArmy.def", 0},
                 {269, kTransformerTransform, "AltSacr.def", 1},
                 {392, kTransformerCancel, "iCancel.def", 2}};
  for (const auto& each : buttons) {
    // The callback runs long after this loop has ended, so it captures the number by value and not
    // the loop's reference.
    const int pair = each.pair;
    auto* made = Own(new type_func_button(each.x, 416, 64, 32, each.id, each.sprite,
                                          [this, pair](uiEvent* event) { return OnButton(event, pair); }, 0, 1));
    if (const HelpTextPair* help = helpPair(pair)) made->SetHelpText(help->name, help->text, false);
    if (each.id == kTransformerAllCreatures) allButton_ = made;
    if (each.id == kTransformerTransform) transformButton_ = made;
  }
  status_ = Own(new textWidget(8, 459, 585, 19, "", "smalfont.fnt", 1, kTransformerStatus, kAlignCentre, 0));
  // The transformer's side starts empty, so there is nothing to transform yet.
  transformButton_->SetEnabled(false);
  allButton_->SetEnabled(true);
  // The slots are filled only now because UpdateSlot writes to the count, portrait and highlight
  // widgets made above.
  for (int s = 0; s < 7; ++s) UpdateSlot(0, s);
  for (int s = 0; s < 7; ++s) UpdateSlot(1, s);
  AddOwnedWidgets();
}

type_skeleton_window::~type_skeleton_window() {
  // One handle was kept for each stack transformed; sounds still playing are cut off when the
  // window goes away.
  for (const SampleHandle& handle : samples_) StopAndReleaseSample(handle);
  DeleteOwnedWidgets();
}

widget* type_skeleton_window::StatusBarWidget() { return status_; }

int type_skeleton_window::HandleMessage(uiEvent* event) { return CAdvPopup::HandleMessage(event); }

int type_skeleton_window::CloseForNetwork(uiEvent* event) {
  // The stacks return before the base class closes the window, because transformerArmy is a member
  // and is destroyed with it.
  MoveAllCreatures(transformerArmy, *armies[0]);
  closeResult = 0;
  return CAdvPopup::CloseForNetwork(event);
}

// Brings one slot's widgets in line with its stack: visibility, portrait, count and help texts. It
// draws nothing itself, so callers redraw once after updating their slots.
void type_skeleton_window::UpdateSlot(int side, int slot) {
  if (side < 0 || side > 1 || slot < 0 || slot >= 7) return;
  const size_t index = static_cast<size_t>(side * 7 + slot);
  const armyGroup& army = *armies[static_cast<size_t>(side)];
  const int type = army.type[slot];
  const int count = army.count[slot];
  iconWidget* portrait = portraits[index];
  textWidget* countText = counts[index];
  if (type == -1) {
    portrait->flags &= static_cast<uint16_t>(~kWidgetVisible);
    countText->flags &= static_cast<uint16_t>(~kWidgetVisible);
    // The highlight covers the same area as the portrait, so all three lose their help; otherwise
    // an emptied slot would still describe the stack that left.
    for (widget* each : {static_cast<widget*>(highlights[index]), static_cast<widget*>(portrait),
                         static_cast<widget*>(countText)}) {
      each->SetHelpText(nullptr, nullptr, true);
    }
    return;
  }
  const char* name = creatureName(type, count);
  // Creature frames start at 2, so type 56 uses frame 58; frame 1 is the selection mark.
  portrait->frame = type + 2;
  portrait->flags |= kWidgetVisible;
  countText->SetText(std::to_string(count).c_str());
  countText->flags |= kWidgetVisible;
  std::string help;
  if (side == 0) {
    help = FormatString(GeneralTextOrEmpty(kTextArmySlot).c_str(), name);
  } else if (IsTransformable(type)) {
    help = FormatString(GeneralTextOrEmpty(kTextTransforms).c_str(), name,
                        creatureName(gSkeletonTransformTable[type], count));
  } else {
    help = FormatString(GeneralTextOrEmpty(count == 1 ? kTextStaysOne : kTextStaysMany).c_str(), name);
  }
  portrait->SetHelpText(help.c_str(), nullptr, true);
  highlights[index]->SetHelpText(help.c_str(), nullptr, true);
  const std::string countHelp = FormatString("%d %s", count, name);
  countText->SetHelpText(countHelp.c_str(), nullptr, true);
}

// Handles a click in three ways. A left click with nothing selected selects the slot, even an
// empty one. A left click on a different slot merges or swaps the two stacks and ends the
// selection. A right click, or a left click on the selected slot, shows the creature and leaves
// the selection as it is.
void type_skeleton_window::OnSlotClick(int side, int slot, bool rightButton) {
  if (side < 0 || side > 1 || slot < 0 || slot >= 7) return;
  const bool selected = side == selectedSide && slot == selectedSlot;
  if (!rightButton && !selected) {
    if (selectedSide < 0) {
      selectedSide = side;
      selectedSlot = slot;
      highlights[static_cast<size_t>(side * 7 + slot)]->flags |= kWidgetVisible;
      Redraw(true);
      return;
    }
    armyGroup& from = *armies[static_cast<size_t>(selectedSide)];
    armyGroup& to = *armies[static_cast<size_t>(side)];
    // Testing for -1 first keeps two empty slots from counting as equal creatures. Equal stacks
    // merge in the clicked slot: 5 moved onto 7 gives 12 there and empties the first slot.
    if (from.type[selectedSlot] != -1 && from.type[selectedSlot] == to.type[slot]) {
      to.Add(to.type[slot], from.count[selectedSlot], slot);
      from.ClearSlot(selectedSlot);
    } else {
      // A swap with an empty slot is a plain move, so that case needs no code of its own. Both
      // slots may also lie on the same side.
      armyGroup::SwapSlots(from, selectedSlot, to, slot);
    }
    // The mark is hidden and both slots are updated while the selection is still known; it is
    // reset to -1 only afterwards.
    highlights[static_cast<size_t>(selectedSide * 7 + selectedSlot)]->flags &= static_cast<uint16_t>(~kWidgetVisible);
    UpdateSlot(selectedSide, selectedSlot);
    UpdateSlot(side, slot);
    gHoveredWidget = nullptr;
    hoveredItemId = -1;
    selectedSide = selectedSlot = -1;
    UpdateButtons();
    Redraw(true);
    return;
  }
  const armyGroup& army = *armies[static_cast<size_t>(side)];
  const int type = army.type[slot];
  // An empty slot or a type without traits has nothing to show.
  if (type == -1 || !GetCreatureTraits(type)) return;
  TViewArmyWindow view(119, 32);
  view.InitForCreatureType(type, !rightButton);
  view.MoveTo(-1, -1);
  if (rightButton) {
    ShowViewArmyWindowUntilClick(view);
  } else {
    RunViewArmyWindow(view);
  }
}

// Transform needs at least one transformable stack on the right, and the move-all button needs at
// least one stack in the army. Call this after the stacks of either side change, as the buttons do
// not follow by themselves.
void type_skeleton_window::UpdateButtons() {
  bool any = false;
  for (int s = 0; s < 7; ++s) any = any || IsTransformable(transformerArmy.type[s]);
  transformButton_->SetEnabled(any);
  allButton_->SetEnabled(armies[0]->HasAnyStack());
}

// Changes each stack's type in place and keeps its count, so 20 creatures of type 14 become 20 of
// type 56. Stacks that end up alike stay in their own slots and are not merged. Nothing remembers
// the old types, so cancelling afterwards returns the changed creatures to the army.
void type_skeleton_window::Transform() {
  for (int s = 0; s < 7; ++s) {
    const int type = transformerArmy.type[s];
    if (!IsTransformable(type)) continue;
    const creatureTraits* traits = GetCreatureTraits(type);
    // The name is built from the old creature's code, so this has to happen before the type is
    // overwritten below.
    const std::string sampleName = FormatString("%skill.82M", traits ? traits->code : "");
    samples_.push_back(PlayNamedSample(sampleName.c_str()));
    transformerArmy.type[s] = gSkeletonTransformTable[type];
    UpdateSlot(1, s);
  }
  UpdateButtons();
  Redraw(true);
}

// A help command from the right button pops up the button's help text; a click from the right
// button is left unhandled. Of the left clicks, only Cancel ends the window, while the other two
// leave it open for further moves.
int type_skeleton_window::OnButton(uiEvent* event, int pair) {
  if (event->type != kEventCommand) return kEventNotTaken;
  const bool right = (event->flags & kEventFromRightButton) != 0;
  if (event->subtype == kCommandHelp && right) {
    const HelpTextPair* help = helpPair(pair);
    ShowRequester(help ? help->text : "", kRequesterPopup);
    return kEventTaken;
  }
  if (event->subtype != kCommandClicked || right) return kEventNotTaken;
  switch (event->itemId) {
    case kTransformerAllCreatures:
      MoveAllCreatures(*armies[0], transformerArmy);
      for (int s = 0; s < 7; ++s) {
        UpdateSlot(0, s);
        UpdateSlot(1, s);
      }
      UpdateButtons();
      Redraw(true);
      return kEventTaken;
    case kTransformerTransform:
      Transform();
      return kEventTaken;
    case kTransformerCancel:
      // Moves, swaps and merges never raise the number of stacks, so both sides together hold no
      // more than the army's seven slots, and every stack finds room on its way back.
      MoveAllCreatures(transformerArmy, *armies[0]);
      if (gWindowManager) gWindowManager->modalResult = 0;
      // Rewriting the event turns this click into a close command, which the caller receives
      // together with kEventAct.
      event->subtype = kCommandClose;
      event->itemId = kDialogClosedByCommand;
      return kEventAct;
    default:
      return kEventNotTaken;
  }
}

void RunSkeletonTransformer(armyGroup& army) {
  type_skeleton_window window(army);
  window.RunModal(false);
}
