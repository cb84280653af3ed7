// The altar of sacrifice's window: its construction, the artifact page's
// places and moves, the returns, the sacrifice and the shared texts.
#include "game/screens/sacrifice_window.h"

#include "game/heroes/artifact_tables.h"
#include "game/heroes/hero_levels.h"
#include "game/popups/spellbook.h"
#include "game/resources/artifact_ids.h"
#include "game/resources/font.h"
#include "game/resources/text_tables.h"
#include "game/state/game.h"
#include "game/state/object_kinds.h"
#include "game/ui/border.h"
#include "game/ui/button.h"
#include "game/ui/mouse_manager.h"
#include "game/ui/requester.h"
#include "game/ui/slider.h"
#include "game/ui/text_widget.h"
#include "game/ui/window_manager.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace {

// Marks an artifact that came from the backpack. It has to lie outside the doll's slots, because
// ReturnArtifact takes a smaller source for the slot to put the artifact back in.
constexpr int kBackpackSource = 18;
// The artifact with this id cannot be picked up from the doll; a click on it only brings up a
// message.
constexpr int kUntakenArtifact = 3;
constexpr int kHighlightFrame = 127;

// The window's block of "Help.txt".
constexpr int kHelpSection = 11;
// Entries 0 to 19 of the window are pairs 28 to 47 of the section.
constexpr int kHelpFirstPair = 28;
constexpr int kHelpPairs = 20;

// General texts.
constexpr int kTextLevelLabel = 476;
constexpr int kTextTotalLabel = 477;
constexpr int kTextAltarHeading = 478;
constexpr int kTextOfferingHeading = 479;
constexpr int kTextUntaken = 483;

struct point {
  int x;
  int y;
};
// Top left corners of the doll's slots within the window, indexed by slot number, so the order
// must not change.
constexpr point kDollSlots[hero::kDollSlots] = {
    {143, 18}, {202, 230}, {143, 68}, {17, 57},  {196, 172}, {143, 119}, {65, 57},   {244, 172}, {149, 283},
    {17, 131}, {33, 181},  {49, 232}, {65, 283}, {198, 18},  {244, 18},  {244, 64},  {244, 110}, {244, 299},
};

// The first twenty places form four rows of five; later ones go in a row of their own starting
// further right. Place 7 is column 2 of row 1, at 314 + 108 = 422 and 50 + 70 = 120, and place 20
// is at 395, 330.
point offeringPlace(int k) {
  if (k >= 20) return {395 + 54 * (k - 20), 330};
  return {314 + 54 * (k % 5), 50 + 70 * (k / 5)};
}

// Null for an entry outside the window's block and also where the loaded help text is too short,
// so callers have to test the result.
const HelpTextPair* altarHelp(int entry) {
  if (entry < 0 || entry >= kHelpPairs) return nullptr;
  const std::vector<HelpTextPair>& block = gHelpText[kHelpSection];
  const size_t index = static_cast<size_t>(kHelpFirstPair + entry);
  return index < block.size() ? &block[index] : nullptr;
}

// Null for -1, the mark of an empty place, as for any id outside the table. Callers use this as
// their test for no artifact.
const artifactTraits* traitsOf(int id) { return id >= 0 && id < kArtifactCount ? &gArtifactTraits[id] : nullptr; }

// The mask has one bit for each doll slot: slot 3 is allowed when bit 8 is set. The range is
// checked first because shifting by a negative or too large number is undefined.
bool allowsSlot(int id, int slot) {
  const artifactTraits* traits = traitsOf(id);
  return traits && slot >= 0 && slot < hero::kDollSlots && (traits->slotMask & (1u << slot)) != 0;
}

// An artifact's id is also its frame in "artifact.def". With no artifact the icon is hidden and
// its help emptied, so callers that want help on an empty place must set it after this call.
void showArtifactIcon(iconWidget* icon, artifactEntry artifact) {
  const artifactTraits* traits = traitsOf(artifact.id);
  if (!traits) {
    icon->flags &= static_cast<uint16_t>(~kWidgetVisible);
    icon->SetHelpText(nullptr, nullptr, true);
    return;
  }
  icon->frame = artifact.id;
  icon->flags |= kWidgetVisible;
  icon->SetHelpText(traits->name, nullptr, true);
}

// The shared click handling of the three kinds of artifact slot: only a press counts, and it goes
// to the given method of the window with the slot's own index. The press is taken even if the
// owner is some other window.
template <typename Slot>
bool pressTo(Slot& slotWidget, bool pressed, bool rightButton, void (type_sacrifice_window::*handler)(int, bool),
             int index) {
  if (!pressed) return false;
  if (auto* window = dynamic_cast<type_sacrifice_window*>(slotWidget.owner)) (window->*handler)(index, rightButton);
  return true;
}

}  // namespace

// Fills in an offer and fixes its experience now, for the given hero. The same figure is later
// added to or taken from the total, so the two always cancel out.
void SetAltarArtifactOffer(altarOffer& offer, artifactEntry artifact, int source, const hero& owner) {
  offer.artifact = artifact;
  offer.source = source;
  int base = 0;
  if (const artifactTraits* traits = traitsOf(artifact.id)) {
    switch (traits->classBit) {
      case 2: base = 1000; break;
      case 4: base = 1500; break;
      case 8: base = 3000; break;
      case 16: base = 6000; break;
      default: break;
    }
  }
  // The fraction is dropped: a base of 1500 at a factor of 1.25 gives 1875. An artifact of a class
  // not listed above, or an unknown one, is worth 0.
  offer.experience = static_cast<int32_t>(static_cast<float>(base) * owner.GetExperienceFactor());
}

std::string FormatNumberWithCommas(int64_t value) {
  // Negating the unsigned value also works for the smallest 64-bit number, whose positive
  // counterpart does not fit in int64_t.
  const uint64_t magnitude = value < 0 ? uint64_t{0} - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  const std::string digits = std::to_string(magnitude);
  std::string grouped;
  for (size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in where the digits still to come are a multiple of three. For 1234567 that is
    // before the 2 and before the 5, giving 1,234,567; i > 0 keeps 123 from starting with one.
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
    grouped += digits[i];
  }
  return value < 0 ? "-" + grouped : grouped;
}

type_doll_slot_widget::type_doll_slot_widget(int x, int y, int index, int itemId)
    : iconWidget(x, y, 44, 44, itemId, "artifact.def", 0, 0, false, 0, kIconStyleSprite), slot(index) {}
type_doll_slot_widget::~type_doll_slot_widget() = default;
bool type_doll_slot_widget::OnClick(bool pressed, bool rightButton) {
  return pressTo(*this, pressed, rightButton, &type_sacrifice_window::OnDollSlotClick, slot);
}

type_backpack_slot_widget::type_backpack_slot_widget(int x, int y, int index, int itemId)
    : iconWidget(x, y, 44, 44, itemId, "artifact.def", 0, 0, false, 0, kIconStyleSprite), place(index) {}
type_backpack_slot_widget::~type_backpack_slot_widget() = default;
bool type_backpack_slot_widget::OnClick(bool pressed, bool rightButton) {
  return pressTo(*this, pressed, rightButton, &type_sacrifice_window::OnBackpackSlotClick, place);
}

type_artifact_offering_widget::type_artifact_offering_widget(int x, int y, int index, int itemId)
    : iconWidget(x, y, 44, 44, itemId, "artifact.def", 0, 0, false, 0, kIconStyleSprite), place(index) {}
type_artifact_offering_widget::~type_artifact_offering_widget() = default;
bool type_artifact_offering_widget::OnClick(bool pressed, bool rightButton) {
  return pressTo(*this, pressed, rightButton, &type_sacrifice_window::OnOfferingSlotClick, place);
}

// Builds both pages and the shared widgets at once; RunModal then decides which page is seen
// first. The order of the three build calls fixes the item ids, which count up from 100.
type_sacrifice_window::type_sacrifice_window(hero& owner, int playerColour)
    : CAdvPopup(0, 0, 800, 600, 0), visitor(&owner) {
  x = 100;
  y = 2;
  width = 600;
  height = 593;
  flags = kWindowSaveUnder | kWindowShadow;
  // A default entry serves as the sign for an empty hand or place, and the window's tests for
  // emptiness look for the id -1.
  carried.artifact = {};
  ownedWidgets.reserve(150);
  // The list keeps this size for the window's lifetime. UpdateOfferingSlot indexes it unchecked,
  // and an empty place is an offer without an artifact, not a missing element.
  offers.assign(kAltarPlaces, altarOffer());
  int nextId = 100;
  BuildArtifactPage(nextId);
  BuildCreaturePage(nextId);
  BuildSharedWidgets(nextId);
  // The backgrounds are found by item id, so this works only once both pages have been built.
  for (widget* page : {static_cast<widget*>(FindOwned(kAltarArtifactBackground)),
                       static_cast<widget*>(FindOwned(kAltarCreatureBackground))}) {
    if (auto* background = dynamic_cast<bitmapBorder*>(page)) background->SetPlayerColor(playerColour);
  }
  // Two hero classes belong to each faction. Factions 0 to 2 may offer only artifacts, 3 to 5 only
  // creatures and later ones both: class 5 is faction 2, class 7 is faction 3 and class 12 is
  // faction 6. At least one of the two flags is therefore set.
  const int faction = owner.heroClass / 2;
  artifactsAllowed = faction <= 2 || faction > 5;
  creaturesAllowed = faction > 2;
  totalExperience = 0;
  AddOwnedWidgets();
}

type_sacrifice_window::~type_sacrifice_window() {
  // OK and CloseForNetwork have emptied the hand by now. This covers a window that goes while an
  // artifact still hangs on the pointer.
  if (gMouseManager && carried.artifact.id != -1) gMouseManager->SetPointer(0, kPointerDefault);
  DeleteOwnedWidgets();
}

widget* type_sacrifice_window::FindOwned(int itemId) const {
  for (widget* w : ownedWidgets) {
    if (w && w->itemId == itemId) return w;
  }
  return nullptr;
}

void type_sacrifice_window::SetHelp(widget* target, int entry) {
  if (const HelpTextPair* help = altarHelp(entry)) {
    target->SetHelpText(help->name, help->text, false);
  } else {
    target->SetHelpText(nullptr, nullptr, true);
  }
}

// Lists the page's widgets in artifactPage_ and also keeps the slots in vectors of their own,
// indexed by slot or place. As on the creature page, the order of creation decides the item ids.
void type_sacrifice_window::BuildArtifactPage(int& nextId) {
  const auto page = [this](widget* w) {
    artifactPage_.push_back(w);
    return w;
  };
  page(Own(new bitmapBorder(0, 0, 600, 593, nextId++, "AltarArt.pcx", kTintedPicture)));
  for (int s = 0; s < hero::kDollSlots; ++s) {
    const point at = kDollSlots[s];
    // A doll slot has two icons in one spot. Normally the clickable slot widget shows the worn
    // artifact; while a fitting artifact is carried it turns into the highlight, and this picture
    // shows the worn one.
    dollPictures_.push_back(
        Own(new iconWidget(at.x, at.y, 44, 44, nextId++, "artifact.def", 0, 0, false, 0, kIconStyleSprite)));
    dollSlots_.push_back(static_cast<iconWidget*>(page(Own(new type_doll_slot_widget(at.x, at.y, s, nextId++)))));
  }
  // The five slots always show the first five backpack entries. Scrolling turns the hero's
  // backpack instead of moving a window over it.
  for (int p = 0; p < 5; ++p) {
    backpackSlots_.push_back(
        static_cast<iconWidget*>(page(Own(new type_backpack_slot_widget(43 + 44 * p, 352, p, nextId++)))));
  }
  const auto makeButton = [&](int bx, int by, int bw, int bh, const char* sprite, int helpEntry) {
    auto* made = Own(new type_func_button(bx, by, bw, bh, nextId++, sprite,
                                          [this, helpEntry](uiEvent* event) { return OnButton(event, helpEntry); }, 0,
                                          1));
    SetHelp(made, helpEntry);
    page(made);
    return made;
  };
  backpackLeft_ = makeButton(20, 352, 22, 46, "hsbtns3.def", 18);
  backpackRight_ = makeButton(264, 352, 22, 46, "hsbtns5.def", 19);
  // The scroll buttons explain on a right click only.
  backpackLeft_->SetHelpText(nullptr, altarHelp(18) ? altarHelp(18)->text : nullptr, false);
  backpackRight_->SetHelpText(nullptr, altarHelp(19) ? altarHelp(19)->text : nullptr, false);
  for (int k = 0; k < kAltarPlaces; ++k) {
    const point at = offeringPlace(k);
    // The text is 48 wide and the icon 44, so starting 2 to the left centres it below the icon.
    offerTexts_.push_back(static_cast<textWidget*>(
        page(Own(new textWidget(at.x - 2, at.y + 47, 48, 16, "", "smalfont.fnt", 1, nextId++, kAlignCentre, 0)))));
    offerIcons_.push_back(
        static_cast<iconWidget*>(page(Own(new type_artifact_offering_widget(at.x, at.y, k, nextId++)))));
  }
  carriedText_ = static_cast<textWidget*>(
      page(Own(new textWidget(269, 492, 66, 16, "0", "smalfont.fnt", 1, nextId++, kAlignCentre, 0))));
  carriedIcon_ = static_cast<iconWidget*>(
      page(Own(new iconWidget(279, 440, 44, 44, nextId++, "artifact.def", 0, 0, false, 0, kIconStyleSprite))));
  SetHelp(carriedIcon_, 1);
  emptyBackpack_ = makeButton(146, 520, 64, 32, "AltEmBk.def", 2);
  fill_ = makeButton(392, 520, 64, 32, "AltFill.def", 3);
  toCreatures_ = makeButton(515, 421, 64, 32, "AltSacC.def", 4);
  page(Own(new textWidget(317, 23, 256, 18, GeneralTextOrEmpty(kTextAltarHeading).c_str(), "smalfont.fnt", 7,
                          nextId++, kAlignCentre, 0)));
  page(Own(new textWidget(159, 415, 283, 18, GeneralTextOrEmpty(kTextOfferingHeading).c_str(), "smalfont.fnt", 7,
                          nextId++, kAlignCentre, 0)));
}

// These widgets are entered in neither page's list, so ShowPage leaves them alone and they stay in
// view on both pages.
void type_sacrifice_window::BuildSharedWidgets(int& nextId) {
  Own(new textWidget(24, 414, 104, 50, GeneralTextOrEmpty(kTextLevelLabel).c_str(), "smalfont.fnt", 7, nextId++,
                     kAlignCentre, 0));
  levelText_ = Own(new textWidget(44, 468, 66, 16, "0", "smalfont.fnt", 1, nextId++, kAlignCentre, 0));
  Own(new textWidget(24, 492, 104, 42, GeneralTextOrEmpty(kTextTotalLabel).c_str(), "smalfont.fnt", 7, nextId++,
                     kAlignCentre, 0));
  totalText_ = Own(new textWidget(41, 536, 66, 16, "0", "smalfont.fnt", 1, nextId++, kAlignCentre, 0));
  sacrifice_ = Own(new type_func_button(269, 520, 64, 32, nextId++, "AltSacr.def",
                                        [this](uiEvent* event) { return OnButton(event, 16); },
                                        0, 1));
  SetHelp(sacrifice_, 16);
  auto* ok = Own(new type_func_button(515, 520, 64, 30, nextId++, "iOkay.def",
                                      [this](uiEvent* event) { return OnButton(event, 0); }, 0, 1));
  SetHelp(ok, 0);
  status_ = Own(new textWidget(8, 567, 584, 18, "", "smalfont.fnt", 1, nextId++, kAlignCentre, 0));
}

// The first page is prepared just before the window runs. A hero who may offer both kinds begins
// with the artifacts.
int type_sacrifice_window::RunModal(bool fadeIn) {
  if (artifactsAllowed) {
    ShowArtifactPage();
  } else {
    ShowCreaturePage();
  }
  return heroWindow::RunModal(fadeIn);
}

int type_sacrifice_window::HandleMessage(uiEvent* event) { return CAdvPopup::HandleMessage(event); }

int type_sacrifice_window::CloseForNetwork(uiEvent* event) {
  // Artifacts on the altar or in the hand have already left the hero, so they must go back before
  // the window closes.
  ReturnAllArtifacts();
  if (gMouseManager) gMouseManager->SetPointer(0, kPointerDefault);
  closeResult = 0;
  return CAdvPopup::CloseForNetwork(event);
}

widget* type_sacrifice_window::StatusBarWidget() { return status_; }

// Mouse sensitivity is switched along with visibility so that the hidden page, which lies in the
// same area, takes no clicks. The shown page comes up with all its widgets visible, so the caller
// must then hide the ones for empty places.
void type_sacrifice_window::ShowPage(const std::vector<widget*>& shown, const std::vector<widget*>& hidden) {
  for (widget* w : hidden) w->flags &= static_cast<uint16_t>(~(kWidgetVisible | kWidgetMouseSensitive));
  for (widget* w : shown) w->flags |= kWidgetVisible | kWidgetMouseSensitive;
}

void type_sacrifice_window::ShowArtifactPage() {
  ShowPage(artifactPage_, creaturePage_);
  // This empties the hand without giving anything back; a caller that may be holding an artifact
  // must run ReturnAllArtifacts first.
  carried.artifact = {};
  UpdateDollSlots();
  for (int k = 0; k < kAltarPlaces; ++k) UpdateOfferingSlot(k);
  UpdateBackpack();
  ShowArtifactOffer(carriedIcon_, carriedText_, carried);
  artifactPageShown = true;
  // The buttons are set from what the hero has as the page opens: the backpack button needs
  // something in the backpack, while the fill button also accepts worn artifacts.
  const bool backpack = visitor->CountBackpackArtifacts(true) > 0;
  emptyBackpack_->SetEnabled(backpack);
  sacrifice_->SetEnabled(false);
  SetHelp(sacrifice_, 16);
  fill_->SetEnabled(backpack || visitor->CountWornArtifacts(false) > 0);
  toCreatures_->SetEnabled(creaturesAllowed);
  UpdateExperienceTexts();
}

// Has to follow every change of totalExperience. Besides writing both texts it decides whether the
// sacrifice button works, overriding what was set earlier.
void type_sacrifice_window::UpdateExperienceTexts() {
  const int64_t needed = GetExperienceForLevel(visitor->level + 1) - visitor->experience;
  levelText_->SetText(FormatNumberWithCommas(needed).c_str());
  totalText_->SetText(FormatNumberWithCommas(totalExperience).c_str());
  sacrifice_->SetEnabled(totalExperience > 0);
}

// Shared by the altar's places and the hand. The help for an empty place is set after
// showArtifactIcon, which has just cleared it.
void type_sacrifice_window::ShowArtifactOffer(iconWidget* icon, textWidget* text, const altarOffer& offer) {
  showArtifactIcon(icon, offer.artifact);
  if (offer.artifact.id == -1) {
    SetHelp(icon, 14);
    text->flags &= static_cast<uint16_t>(~kWidgetVisible);
    text->SetHelpText(nullptr, nullptr, true);
    return;
  }
  text->SetText(FormatNumberWithCommas(offer.experience).c_str());
  text->flags |= kWidgetVisible;
  SetHelp(text, 15);
}

void type_sacrifice_window::UpdateOfferingSlot(int place) {
  ShowArtifactOffer(offerIcons_[static_cast<size_t>(place)], offerTexts_[static_cast<size_t>(place)],
                    offers[static_cast<size_t>(place)]);
}

// Depends on the carried artifact as well as the worn one, so picking up or dropping means
// updating the whole doll, not just the slot concerned.
void type_sacrifice_window::UpdateDollSlot(int s) {
  const artifactEntry worn = visitor->doll[s];
  iconWidget* picture = dollPictures_[static_cast<size_t>(s)];
  iconWidget* slotWidget = dollSlots_[static_cast<size_t>(s)];
  if (carried.artifact.id != -1 && allowsSlot(carried.artifact.id, s)) {
    showArtifactIcon(picture, worn);
    slotWidget->frame = kHighlightFrame;
    slotWidget->flags |= kWidgetVisible;
    // The highlight covers the worn artifact, so it borrows the picture's text and hovering still
    // names what is worn.
    slotWidget->SetHelpText(picture->GetStatusText(), nullptr, true);
  } else {
    picture->flags &= static_cast<uint16_t>(~kWidgetVisible);
    showArtifactIcon(slotWidget, worn);
  }
  // Comes last because both branches leave an empty slot without its name.
  if (worn.id == -1) slotWidget->SetHelpText(gArtifactSlotNames[s] ? gArtifactSlotNames[s] : "", nullptr, true);
}

void type_sacrifice_window::UpdateDollSlots() {
  for (int s = 0; s < hero::kDollSlots; ++s) UpdateDollSlot(s);
}

void type_sacrifice_window::UpdateBackpack() {
  for (int p = 0; p < 5; ++p) showArtifactIcon(backpackSlots_[static_cast<size_t>(p)], visitor->backpack[p]);
  // Scrolling is offered once something lies beyond the fifth place: a last index of 4 gives 5 and
  // no scrolling, an index of 5 gives 6.
  const bool scrolls = visitor->GetLastBackpackIndex() + 1 > 5;
  backpackLeft_->SetEnabled(scrolls);
  backpackRight_->SetEnabled(scrolls);
}

// Takes an artifact into the hand, which must be empty because its content is overwritten. The
// caller has already removed the artifact from where it lay. What is carried counts in the total,
// so add is true for one coming from the hero and false for one already counted on the altar.
void type_sacrifice_window::PickUpArtifact(artifactEntry artifact, int source, bool add) {
  SetAltarArtifactOffer(carried, artifact, source, *visitor);
  if (add) {
    totalExperience += carried.experience;
    UpdateExperienceTexts();
  }
  ShowArtifactOffer(carriedIcon_, carriedText_, carried);
  if (gMouseManager) gMouseManager->SetPointer(artifact.id, kPointerArtifact);
  UpdateDollSlots();
  Redraw(true);
}

// Empties the hand after the caller has put the artifact somewhere. subtract is true when it went
// back to the hero and false when it stays on the altar or is sacrificed.
void type_sacrifice_window::DropCarriedArtifact(bool subtract) {
  if (subtract) {
    // Uses the figure stored at pick-up, so exactly what was added is taken off again.
    totalExperience -= carried.experience;
    UpdateExperienceTexts();
  }
  carried.artifact = {};
  ShowArtifactOffer(carriedIcon_, carriedText_, carried);
  if (gMouseManager) gMouseManager->SetPointer(0, kPointerDefault);
  UpdateDollSlots();
  Redraw(true);
}

// With an empty hand a right click explains the artifact and a left click takes it, except that
// the spell book opens instead and one artifact only gives a message. With a full hand a left
// click puts the artifact on, if the slot allows it.
void type_sacrifice_window::OnDollSlotClick(int s, bool rightButton) {
  if (s < 0 || s >= hero::kDollSlots) return;
  const artifactEntry worn = visitor->doll[s];
  if (carried.artifact.id == -1) {
    if (worn.id == -1) return;
    if (rightButton) {
      visitor->ShowArtifactInfo(worn, true);
    } else if (worn.id == kSpellBookArtifact) {
      RunSpellbook(*visitor, nullptr, kBookToLook, visitor->GetSpecialGroundKind() == kObjectExpertGround);
    } else if (worn.id == kUntakenArtifact) {
      ShowRequester(GeneralTextOrEmpty(kTextUntaken).c_str(), kRequesterOk);
    } else {
      visitor->UnequipArtifact(s);
      UpdateDollSlot(s);
      PickUpArtifact(worn, s, true);
    }
    return;
  }
  if (rightButton || !allowsSlot(carried.artifact.id, s)) return;
  // A copy is needed because DropCarriedArtifact empties the hand. For a swap the order is fixed:
  // take off the worn artifact, put on the held one, empty the hand, then pick up the old one.
  // Holding one worth 1500 over one worth 1000 changes the total by -1500 and then +1000.
  const artifactEntry held = carried.artifact;
  if (worn.id != -1) visitor->UnequipArtifact(s);
  visitor->EquipArtifact(held, s);
  UpdateDollSlot(s);
  DropCarriedArtifact(true);
  if (worn.id != -1) PickUpArtifact(worn, s, true);
}

void type_sacrifice_window::OnBackpackSlotClick(int p, bool rightButton) {
  if (p < 0 || p >= 5) return;
  const artifactEntry entry = visitor->backpack[p];
  if (carried.artifact.id == -1) {
    if (entry.id == -1) return;
    if (rightButton) {
      visitor->ShowArtifactInfo(entry, true);
      return;
    }
    // The entry was copied above, since removing it changes what the backpack holds at p.
    visitor->RemoveBackpackArtifact(p);
    UpdateBackpack();
    PickUpArtifact(entry, kBackpackSource, true);
    return;
  }
  if (rightButton) return;
  // If the backpack refuses the artifact, it stays in the hand and in the total, and the player is
  // told why.
  if (visitor->AddToBackpack(carried.artifact, p)) {
    UpdateBackpack();
    DropCarriedArtifact(true);
  } else {
    ShowRequester(visitor->GetBackpackMessage(carried.artifact.id).c_str(), kRequesterOk);
  }
}

// Moves between the hand and the altar leave the total alone, because both are counted. A left
// click with a full hand on an occupied place swaps the two.
void type_sacrifice_window::OnOfferingSlotClick(int k, bool rightButton) {
  if (k < 0 || k >= kAltarPlaces) return;
  // Copied because the place is overwritten before the old artifact reaches the hand.
  const altarOffer lying = offers[static_cast<size_t>(k)];
  if (carried.artifact.id == -1) {
    if (lying.artifact.id == -1) return;
    if (rightButton) {
      visitor->ShowArtifactInfo(lying.artifact, true);
      return;
    }
    offers[static_cast<size_t>(k)].artifact = {};
    UpdateOfferingSlot(k);
    // Its experience is counted already.
    PickUpArtifact(lying.artifact, lying.source, false);
    return;
  }
  if (rightButton) return;
  offers[static_cast<size_t>(k)] = carried;
  UpdateOfferingSlot(k);
  DropCarriedArtifact(false);
  if (lying.artifact.id != -1) PickUpArtifact(lying.artifact, lying.source, false);
}

// Uses the first free place and returns false when there is none. It doesn't take the artifact
// from the hero: the caller does that, and only after true, and it also refreshes the experience
// texts.
bool type_sacrifice_window::PlaceArtifactOnAltar(artifactEntry artifact, int source) {
  for (int k = 0; k < kAltarPlaces; ++k) {
    altarOffer& offer = offers[static_cast<size_t>(k)];
    if (offer.artifact.id != -1) continue;
    SetAltarArtifactOffer(offer, artifact, source, *visitor);
    totalExperience += offer.experience;
    UpdateOfferingSlot(k);
    return true;
  }
  return false;
}

// Moves entries over one at a time until the backpack is empty or the altar is full. The search
// starts again after each removal, so it doesn't matter how the backpack closes the gap.
void type_sacrifice_window::PutBackpackOnAltar() {
  while (visitor->CountBackpackArtifacts(true) > 0) {
    int first = -1;
    for (int i = 0; i < hero::kBackpackSlots && first < 0; ++i) {
      if (visitor->backpack[i].id != -1) first = i;
    }
    // Removal comes only after placing has succeeded, so what no longer fits stays in the
    // backpack. The test for no entry also ends the loop if the count and the slots should
    // disagree.
    if (first < 0 || !PlaceArtifactOnAltar(visitor->backpack[first], kBackpackSource)) break;
    visitor->RemoveBackpackArtifact(first);
  }
  UpdateBackpack();
}

// Worn artifacts go first, so they take the free places ahead of the backpack's when there is not
// room for everything.
void type_sacrifice_window::FillAltar() {
  // The catapult's and the book's slots (16, 17) are never taken.
  for (int s = 0; s < 16; ++s) {
    const artifactEntry worn = visitor->doll[s];
    if (worn.id == -1) continue;
    if (!PlaceArtifactOnAltar(worn, s)) break;
    visitor->UnequipArtifact(s);
    UpdateDollSlot(s);
  }
  PutBackpackOnAltar();
  UpdateExperienceTexts();
  Redraw(true);
}

// Tries the slot the artifact came from if that is still empty, then another doll slot, then the
// backpack. One that came from the backpack tries the backpack first and the doll last. Returns
// false if nothing takes it.
bool type_sacrifice_window::ReturnArtifact(const altarOffer& offer) {
  const artifactEntry artifact = offer.artifact;
  if (artifact.id == -1) return true;
  if (offer.source >= 0 && offer.source < hero::kDollSlots) {
    if (visitor->doll[offer.source].id == -1 && visitor->EquipArtifact(artifact, offer.source)) return true;
    if (visitor->EquipArtifact(artifact, -1)) return true;
  }
  if (visitor->AddToBackpack(artifact, -1)) return true;
  return visitor->EquipArtifact(artifact, -1);
}

// Leaves the altar and the hand empty and sets the total to 0. Neither the widgets nor the pointer
// are updated, so the caller must close the window or set up a page afterwards.
void type_sacrifice_window::ReturnAllArtifacts() {
  for (altarOffer& offer : offers) {
    if (offer.artifact.id == -1) continue;
    ReturnArtifact(offer);
    offer.artifact = {};
  }
  if (carried.artifact.id != -1) {
    ReturnArtifact(carried);
    carried.artifact = {};
  }
  totalExperience = 0;
}

// Gives up what is offered on the page in view and awards the experience. The total must survive
// until the award, so the artifacts are cleared directly and not through ReturnAllArtifacts.
void type_sacrifice_window::Sacrifice() {
  if (artifactPageShown) {
    for (int k = 0; k < kAltarPlaces; ++k) {
      offers[static_cast<size_t>(k)].artifact = {};
      UpdateOfferingSlot(k);
    }
    // A carried artifact is sacrificed along with the rest, since its experience has been in the
    // total since it was picked up.
    if (carried.artifact.id != -1) DropCarriedArtifact(false);
  } else {
    SacrificeCreatures();
  }
  Redraw(true);
  // The total is kept in 64 bits but GainExperience takes an int, so the award is capped at the
  // largest value that fits.
  const int64_t award = std::min<int64_t>(totalExperience, INT32_MAX);
  visitor->GainExperience(static_cast<int>(award), true, true);
  // Cleared only after the award. The texts then show the hero's new distance to the next level,
  // and the sacrifice button is disabled again.
  totalExperience = 0;
  UpdateExperienceTexts();
  Redraw(true);
}

// The common handler of the window's buttons. The item id chooses the action, while helpEntry
// serves only the help popup.
int type_sacrifice_window::OnButton(uiEvent* event, int helpEntry) {
  if (event->type != kEventCommand) return kEventNotTaken;
  const bool right = (event->flags & kEventFromRightButton) != 0;
  if (event->subtype == kCommandHelp) {
    const HelpTextPair* help = altarHelp(helpEntry);
    ShowRequester(help ? help->text : "", kRequesterPopup);
    return kEventTaken;
  }
  if (event->subtype != kCommandClicked) return kEventNotTaken;
  // Other right clicks are taken without effect, so a button acts on the left button alone.
  if (right) return kEventTaken;
  switch (event->itemId) {
    case kAltarOk:
      ReturnAllArtifacts();
      if (gMouseManager) gMouseManager->SetPointer(0, kPointerDefault);
      if (gWindowManager) gWindowManager->modalResult = 0;
      // The click is rewritten into a close command and returned with kEventAct so that the window
      // ends. The artifacts must have gone back by then.
      event->subtype = kCommandClose;
      event->itemId = kDialogClosedByCommand;
      return kEventAct;
    case kAltarEmptyBackpack:
      PutBackpackOnAltar();
      UpdateExperienceTexts();
      Redraw(true);
      break;
    case kAltarFill: FillAltar(); break;
    case kAltarToCreatures:
      // Beyond returning the artifacts this sets the total to 0, which ShowCreaturePage counts on.
      ReturnAllArtifacts();
      if (gMouseManager) gMouseManager->SetPointer(0, kPointerDefault);
      ShowCreaturePage();
      Redraw(true);
      break;
    case kAltarSacrifice: Sacrifice(); break;
    case kAltarBackpackLeft:
      // Going left means turning the entries to the right, which brings the last ones round to the
      // front.
      visitor->RotateBackpackRight();
      UpdateBackpack();
      Redraw(true);
      break;
    case kAltarBackpackRight:
      visitor->RotateBackpackLeft();
      UpdateBackpack();
      Redraw(true);
      break;
    case kAltarToArtifacts:
      // No artifacts lie on the altar here, but the call also clears the total that the creature
      // offers have built up.
      ReturnAllArtifacts();
      ShowArtifactPage();
      Redraw(true);
      break;
    case kAltarMaximum:
    case kAltarAllCreatures: OnCreatureButton(event->itemId); break;
    default: return kEventNotTaken;
  }
  return kEventTaken;
}

// The window lives on the stack, so its widgets are deleted when this returns. Without a running
// game the backgrounds take the colour of player 0.
void RunAltarOfSacrifice(hero& visitor) {
  type_sacrifice_window window(visitor, gGame ? gGame->GetLocalPlayerIndex() : 0);
  window.MoveTo(-1, -1);
  window.RunModal(false);
}
