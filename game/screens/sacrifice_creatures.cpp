// The altar of sacrifice's creature page: the army's slots and their
// offers, the selection with its slider, and the creatures' step of the
// sacrifice.
#include "game/heroes/creature_table.h"
#include "game/popups/view_army_window.h"
#include "game/resources/font.h"
#include "game/resources/text_tables.h"
#include "game/screens/sacrifice_window.h"
#include "game/shell/format.h"
#include "game/ui/border.h"
#include "game/ui/button.h"
#include "game/ui/requester.h"
#include "game/ui/slider.h"
#include "game/ui/text_widget.h"

#include <cmath>

namespace {

// Distance from an army slot to its twin on the offer side: the army slot at x 45 has its offer at
// x 334.
constexpr int kSideOffset = 289;
// Three slots, three slots and a last one centred below them. The index is the army slot, so the
// order must match the hero's army.
constexpr int kSlotX[7] = {45, 128, 211, 45, 128, 211, 128};
constexpr int kSlotY[7] = {109, 109, 109, 207, 207, 207, 305};
// Records 0 to 6 stand for the army's slots. Record 7 mirrors whichever slot is selected, and its
// own slot field is -1 while nothing is.
constexpr int kSelectionRecord = 7;

// General texts.
constexpr int kTextTitle = 273;
constexpr int kTextOfferHeading = 480;
constexpr int kTextOfferNote = 481;
constexpr int kTextExperience = 123;
constexpr int kTextSlotHelp = 482;
constexpr int kTextNoSelection = 484;
constexpr int kTextSelectedName = 485;

// An unknown creature gives an empty string rather than null, so the result can go straight into
// FormatString.
const char* pluralName(int creature) {
  const creatureTraits* traits = GetCreatureTraits(creature);
  return traits ? traits->pluralName : "";
}

// The selection's record is given no highlights in BuildCreaturePage, so a missing widget is
// simply passed over.
void hide(widget* w) {
  if (w) w->flags &= static_cast<uint16_t>(~kWidgetVisible);
}
void show(widget* w) {
  if (w) w->flags |= kWidgetVisible;
}

}  // namespace

// The whole-number division comes first, so the value moves in steps of 5: an aiValue of 100 gives
// 100 / 40 = 2, then 10. Anything below 40 is worth nothing, as is an unknown creature.
int GetCreatureSacrificeValue(int creature) {
  const creatureTraits* traits = GetCreatureTraits(creature);
  return traits ? traits->aiValue / 40 * 5 : 0;
}

// The factor is applied to the whole stack and the fraction dropped once. Seven creatures worth 5
// each at a factor of 1.25 give 35 x 1.25 = 43.75, so 43; taken singly they would give only 7 x 6
// = 42. The product is formed in 64 bits so that large stacks don't overflow.
int64_t CreatureOfferExperience(int creature, int64_t count, float factor) {
  const int64_t value = static_cast<int64_t>(GetCreatureSacrificeValue(creature)) * count;
  return static_cast<int64_t>(std::trunc(static_cast<double>(factor) * static_cast<double>(value)));
}

// The index is an army slot, or a negative number for the two selection portraits, which stand for
// whatever slot is selected. whichSide is 1 for the army and 0 for the offer.
type_army_slot_widget::type_army_slot_widget(int x, int y, int width, int height, int index, int itemId,
                                             const char* spriteName, int whichSide)
    : iconWidget(x, y, width, height, itemId, spriteName, 0, 0, false, 0, kIconStyleSprite),
      slot(index),
      side(whichSide) {}

type_army_slot_widget::~type_army_slot_widget() = default;

// Acts on the press and leaves the release untaken. A press counts as taken even if the owner is
// some other window.
bool type_army_slot_widget::OnClick(bool pressed, bool rightButton) {
  if (!pressed) return false;
  if (auto* window = dynamic_cast<type_sacrifice_window*>(owner)) window->OnCreatureSlotClick(slot, rightButton, side);
  return true;
}

// Item ids come from counting nextId on from the artifact page, while the constructor and OnButton
// look for fixed ids such as kAltarMaximum. A widget added, removed or moved here shifts the ids
// after it, and those constants must follow.
void type_sacrifice_window::BuildCreaturePage(int& nextId) {
  // Enters a widget in the list that ShowPage switches on and off, and hands it back with its own
  // type so that it can be stored without a cast.
  const auto page = [this](auto* w) {
    creaturePage_.push_back(w);
    return w;
  };
  page(Own(new bitmapBorder(0, 0, 600, 593, nextId++, "AltarMon.pcx", kTintedPicture)));
  const std::string title = FormatString(GeneralTextOrEmpty(kTextTitle).c_str(), visitor->name);
  page(Own(new textWidget(28, 21, 256, 18, title.c_str(), "smalfont.fnt", 7, nextId++, kAlignCentre, 0)));
  creatureName_ = page(Own(new textWidget(29, 56, 256, 42, "", "medfont.fnt", 7, nextId++, kAlignCentre, 0)));
  page(Own(new textWidget(317, 21, 256, 18, GeneralTextOrEmpty(kTextOfferHeading).c_str(), "smalfont.fnt", 7,
                          nextId++, kAlignCentre, 0)));
  page(Own(new textWidget(318, 56, 256, 42, GeneralTextOrEmpty(kTextOfferNote).c_str(), "smalfont.fnt", 7, nextId++,
                          kAlignCentre, 0)));
  // The army side is built first, then the offer side, and both fill the same seven records.
  for (int side = 1; side >= 0; --side) {
    const int offset = side == 1 ? 0 : kSideOffset;
    for (int s = 0; s < 7; ++s) {
      creatureRecord& record = creatures[static_cast<size_t>(s)];
      const int x = kSlotX[s] + offset, y = kSlotY[s];
      // The text is 66 wide against the portrait's 58, so starting 4 to the left centres it under
      // the picture.
      auto* text = page(Own(new textWidget(x - 4, y + 68, 66, 16, "", "smalfont.fnt", 1, nextId++, kAlignCentre, 0)));
      SetHelp(text, 13);
      auto* portrait = page(Own(new type_army_slot_widget(x, y, 58, 64, s, nextId++, "twcrport.def", side)));
      // The highlight lies exactly over the portrait and carries the same slot and side, so a
      // click does the same whichever of the two receives it. Its frame stays 1, while portraits
      // use creature type + 2.
      auto* highlight = page(Own(new type_army_slot_widget(x, y, 58, 64, s, nextId++, "TwCrPort.def", side)));
      highlight->frame = 1;
      if (side == 1) {
        record.armyText = text;
        record.armyPortrait = portrait;
        record.armyHighlight = highlight;
      } else {
        record.offerText = text;
        record.offerPortrait = portrait;
        record.offerHighlight = highlight;
      }
    }
  }
  creatureRecord& selection = creatures[kSelectionRecord];
  selection.armyText = page(Own(new textWidget(145, 493, 66, 16, "", "smalfont.fnt", 1, nextId++, kAlignCentre, 0)));
  SetHelp(selection.armyText, 5);
  // Slots -1 here and -2 below are no army slots. OnCreatureSlotClick replaces a negative slot
  // with the selected one, so these portraits can show the creature but not select it.
  selection.armyPortrait = page(Own(new type_army_slot_widget(149, 421, 58, 64, -1, nextId++, "Twcrport.def", 1)));
  SetHelp(selection.armyPortrait, 6);
  selection.offerText = page(Own(new textWidget(391, 493, 66, 16, "", "smalfont.fnt", 1, nextId++, kAlignCentre, 0)));
  SetHelp(selection.offerText, 7);
  selection.offerPortrait = page(Own(new type_army_slot_widget(395, 421, 58, 64, -2, nextId++, "TwCrPort.def", 0)));
  SetHelp(selection.offerPortrait, 8);
  slider_ = page(Own(new slider(230, 479, 138, 16, nextId++, 1, &type_sacrifice_window::OnSliderMoved, 0, 0, false)));
  SetHelp(slider_, 9);
  // The inner handler copies helpEntry because it is kept by the button and runs long after this
  // function has returned; only the outer helper may capture by reference.
  const auto makeButton = [&](int bx, int by, int bw, int bh, const char* sprite, int helpEntry) {
    auto* made = Own(new type_func_button(bx, by, bw, bh, nextId++, sprite,
                                          [this, helpEntry](uiEvent* event) { return OnButton(event, helpEntry); }, 0,
                                          1));
    SetHelp(made, helpEntry);
    page(made);
    return made;
  };
  maximum_ = makeButton(146, 520, 64, 32, "IrcBtns.def", 10);
  allCreatures_ = makeButton(392, 520, 64, 32, "AltArmy.def", 11);
  toArtifacts_ = makeButton(515, 421, 54, 32, "AltArt.def", 12);
}

// Starts the page afresh with nothing offered or selected. The offers are zeroed without touching
// totalExperience, so the total must already be 0 on entry; ReturnAllArtifacts sees to that when
// the page is changed.
void type_sacrifice_window::ShowCreaturePage() {
  // ShowPage makes the entire page visible, highlights and empty slots included. It therefore has
  // to come before the loop that hides what should not show.
  ShowPage(creaturePage_, artifactPage_);
  for (int r = 0; r < 7; ++r) {
    creatureRecord& record = creatures[static_cast<size_t>(r)];
    record.offered = 0;
    record.slot = r;
    UpdateCreatureRecord(r);
    hide(record.armyHighlight);
    hide(record.offerHighlight);
  }
  creatures[kSelectionRecord].slot = -1;
  UpdateCreatureRecord(kSelectionRecord);
  maximum_->SetEnabled(false);
  slider_->SetEnabled(false);
  sacrifice_->SetEnabled(false);
  SetHelp(sacrifice_, 17);
  hide(creatureName_);
  // One creature must stay with the hero, so an army of a single creature has nothing to offer.
  allCreatures_->SetEnabled(visitor->army.GetTotalCount() > 1);
  toArtifacts_->SetEnabled(artifactsAllowed);
  artifactPageShown = false;
  UpdateExperienceTexts();
}

// Brings a record's widgets into line with the army and its offered count. For records 0 to 6 the
// slot equals r; for record 7 it is the selected slot, and a slot outside the army clears the
// offer and hides the widgets.
void type_sacrifice_window::UpdateCreatureRecord(int r) {
  if (r < 0 || r > kSelectionRecord) return;
  creatureRecord& record = creatures[static_cast<size_t>(r)];
  int type = -1, count = 0;
  if (record.slot < 0 || record.slot >= armyGroup::kSlots) {
    record.offered = 0;
  } else {
    type = visitor->army.type[record.slot];
    count = visitor->army.count[record.slot];
  }
  if (type == -1) {
    hide(record.armyPortrait);
    hide(record.armyText);
    hide(record.offerPortrait);
    hide(record.offerText);
  } else {
    const int64_t experience = CreatureOfferExperience(type, record.offered, visitor->GetExperienceFactor());
    record.armyPortrait->frame = type + 2;
    show(record.armyPortrait);
    // An army slot shows its full count, offered creatures included, while the selection shows
    // only the offered number. With 5 of 20 offered, the slot reads 20 and the selection 5.
    record.armyText->SetText(FormatNumberWithCommas(r < kSelectionRecord ? count : record.offered).c_str());
    show(record.armyText);
    record.offerPortrait->frame = type + 2;
    if (record.offered > 0) {
      show(record.offerPortrait);
    } else {
      hide(record.offerPortrait);
    }
    const std::string amount = FormatNumberWithCommas(experience);
    record.offerText->SetText(FormatString(GeneralTextOrEmpty(kTextExperience).c_str(), amount.c_str()).c_str());
    if (record.offered > 0) {
      show(record.offerText);
    } else {
      hide(record.offerText);
    }
  }
  if (r < kSelectionRecord) {
    const std::string help = type == -1 ? std::string() : FormatString(GeneralTextOrEmpty(kTextSlotHelp).c_str(),
                                                                        pluralName(type));
    for (widget* highlight : {static_cast<widget*>(record.armyHighlight), static_cast<widget*>(record.offerHighlight)}) {
      highlight->SetHelpText(type == -1 ? nullptr : help.c_str(), nullptr, true);
    }
  }
}

// Sets a slot's offer and keeps totalExperience and the selection's mirror in step. n is not
// checked against the stack, so callers must keep it within GetMaxOffer. They must also refresh
// the experience texts and redraw. A slot of -1, as with no selection, is ignored.
void type_sacrifice_window::SetOfferedCount(int s, int n) {
  if (s < 0 || s >= armyGroup::kSlots) return;
  creatureRecord& record = creatures[static_cast<size_t>(s)];
  if (n == record.offered) return;
  const int type = visitor->army.type[s];
  const float factor = visitor->GetExperienceFactor();
  // The old offer must be read before it is overwritten below. Going from 3 to 5 creatures worth
  // 10 each at a factor of 1 adds 50 - 30 = 20.
  totalExperience += CreatureOfferExperience(type, n, factor) - CreatureOfferExperience(type, record.offered, factor);
  record.offered = n;
  UpdateCreatureRecord(s);
  creatureRecord& selection = creatures[kSelectionRecord];
  if (selection.slot == s) {
    selection.offered = n;
    UpdateCreatureRecord(kSelectionRecord);
  }
}

// The most that slot s may offer given what the other slots offer now. The slot's own present
// offer plays no part.
int type_sacrifice_window::GetMaxOffer(int s) const {
  if (s < 0 || s >= armyGroup::kSlots) return 0;
  const int count = visitor->army.count[s];
  if (visitor->army.type[s] == -1 || count <= 0) return 0;
  for (int other = 0; other < armyGroup::kSlots; ++other) {
    if (other == s || visitor->army.type[other] == -1) continue;
    // Another stack that keeps even one creature frees this one to go entirely. With stacks of 10
    // and 4, the 10 may all go while the 4 are not fully offered; once they are, only 9 may.
    if (creatures[static_cast<size_t>(other)].offered < visitor->army.count[other]) return count;
  }
  // One creature always stays with the hero.
  return count - 1;
}

// Must run again whenever the selection or the other slots' offers change, since both alter the
// slider's range.
void type_sacrifice_window::SetUpSelection(int s) {
  const int most = GetMaxOffer(s);
  // The slider takes a number of positions, and 0 is one of them: offering up to 9 creatures needs
  // 10. The range is set before the position so that the position falls within it.
  slider_->Reset(most + 1);
  slider_->SetPosition(creatures[kSelectionRecord].offered);
  slider_->SetEnabled(most > 0);
  maximum_->SetEnabled(most > 0);
}

// A left click on another slot selects it. A right click, a second left click on the selected slot
// or a click on the selection's portraits opens the creature's window instead.
void type_sacrifice_window::OnCreatureSlotClick(int s, bool rightButton, int side) {
  creatureRecord& selection = creatures[kSelectionRecord];
  if (!rightButton && s != selection.slot && s >= 0 && s < armyGroup::kSlots) {
    if (selection.slot >= 0) {
      hide(creatures[static_cast<size_t>(selection.slot)].armyHighlight);
      hide(creatures[static_cast<size_t>(selection.slot)].offerHighlight);
    }
    selection.slot = s;
    // The selection takes over the slot's earlier offer, so coming back to a stack finds its
    // slider where it was left.
    selection.offered = creatures[static_cast<size_t>(s)].offered;
    UpdateCreatureRecord(kSelectionRecord);
    UpdateCreatureRecord(s);
    // An empty slot can be selected too. It shows no name or highlight, and SetUpSelection then
    // finds a maximum of 0 and disables the slider and the button.
    if (visitor->army.type[s] == -1) {
      hide(creatureName_);
    } else {
      creatureName_->SetText(FormatString(GeneralTextOrEmpty(kTextSelectedName).c_str(),
                                          pluralName(visitor->army.type[s])).c_str());
      show(creatureName_);
      show(creatures[static_cast<size_t>(s)].armyHighlight);
      show(creatures[static_cast<size_t>(s)].offerHighlight);
    }
    SetUpSelection(s);
    Redraw(true);
    return;
  }
  if (s < 0) s = selection.slot;
  if (s < 0 || s >= armyGroup::kSlots) {
    if (rightButton) ShowRequester(GeneralTextOrEmpty(kTextNoSelection).c_str(), kRequesterPopup);
    return;
  }
  const int type = visitor->army.type[s];
  const int offered = creatures[static_cast<size_t>(s)].offered;
  // The army side stands for what would remain: with 5 of 20 offered it counts 15 and the offer
  // side 5. A side with nothing left opens no window.
  const int shown = side == 1 ? visitor->army.count[s] - offered : offered;
  if (type == -1 || shown <= 0 || !GetCreatureTraits(type)) return;
  TViewArmyWindow view(119, 32);
  view.InitForCreatureType(type, !rightButton);
  view.MoveTo(-1, -1);
  if (rightButton) {
    ShowViewArmyWindowUntilClick(view);
  } else {
    RunViewArmyWindow(view);
  }
}

void type_sacrifice_window::OnSliderMoved(int position, heroWindow* owner) {
  auto* window = dynamic_cast<type_sacrifice_window*>(owner);
  if (!window) return;
  // The slider's position is the offered number itself. This call changes the total, so the texts
  // are refreshed after it.
  window->SetOfferedCount(window->creatures[kSelectionRecord].slot, position);
  window->UpdateExperienceTexts();
  window->Redraw(true);
}

void type_sacrifice_window::OfferAllCreatures() {
  // Each slot's limit depends on the offers already made, so the loop itself leaves one creature
  // behind. With 10 in slot 0 and 4 in slot 2 and nothing offered, slot 2 gives all 4, and slot 0,
  // now the last with any left, gives 9.
  for (int s = armyGroup::kSlots - 1; s >= 0; --s) SetOfferedCount(s, GetMaxOffer(s));
  const int selected = creatures[kSelectionRecord].slot;
  if (selected >= 0) SetUpSelection(selected);
  UpdateExperienceTexts();
  Redraw(true);
}

void type_sacrifice_window::OnCreatureButton(int itemId) {
  if (itemId == kAltarMaximum) {
    slider_->SetPosition(slider_->GetLastPosition());
    // Goes through the slider's own handler so that the offer, the total and the texts change just
    // as they would on a drag.
    OnSliderMoved(slider_->GetPosition(), this);
  } else if (itemId == kAltarAllCreatures) {
    OfferAllCreatures();
  }
}

// Takes the offered creatures out of the army and clears the selection. The experience is awarded
// afterwards by Sacrifice, from totalExperience.
void type_sacrifice_window::SacrificeCreatures() {
  for (int s = 0; s < armyGroup::kSlots; ++s) {
    creatureRecord& record = creatures[static_cast<size_t>(s)];
    if (visitor->army.type[s] != -1) {
      visitor->army.count[s] -= record.offered;
      // A stack used up must be cleared, or its type would remain and the slot would still count
      // as occupied.
      if (visitor->army.count[s] <= 0) visitor->army.ClearSlot(s);
    }
    // Written directly and not through SetOfferedCount, which would take the experience off the
    // total before Sacrifice has awarded it.
    record.offered = 0;
    UpdateCreatureRecord(s);
    hide(record.armyHighlight);
    hide(record.offerHighlight);
  }
  creatures[kSelectionRecord].slot = -1;
  UpdateCreatureRecord(kSelectionRecord);
  hide(creatureName_);
  allCreatures_->SetEnabled(visitor->army.GetTotalCount() > 1);
  slider_->SetEnabled(false);
  maximum_->SetEnabled(false);
}
