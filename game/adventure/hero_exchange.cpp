// The hero exchange: its window, the army, doll and backpack rules, the
// status line, the information requesters and the manager's run.
#include "game/adventure/hero_exchange.h"

#include "game/adventure/adv_manager.h"
#include "game/adventure/adventure_map_window.h"
#include "game/heroes/artifact_rules.h"
#include "game/heroes/artifact_tables.h"
#include "game/heroes/creature_table.h"
#include "game/heroes/hero_levels.h"
#include "game/heroes/hero_record.h"
#include "game/heroes/hero_specialties.h"
#include "game/heroes/hero_tables.h"
#include "game/net/chat_log.h"
#include "game/net/net_globals.h"
#include "game/popups/held_artifact.h"
#include "game/popups/morale_luck_requesters.h"
#include "game/popups/quest_log_window.h"
#include "game/popups/view_army_window.h"
#include "game/resources/bitmap8.h"
#include "game/resources/font.h"
#include "game/resources/general_text_ids.h"
#include "game/resources/resource_manager.h"
#include "game/resources/text_tables.h"
#include "game/shell/display.h"
#include "game/shell/format.h"
#include "game/shell/key_symbols.h"
#include "game/shell/manager_list.h"
#include "game/state/chat_messages.h"
#include "game/state/game.h"
#include "game/state/turn_state.h"
#include "game/town/screens/hero_screen_window.h"
#include "game/town/screens/split_window.h"
#include "game/ui/border.h"
#include "game/ui/button.h"
#include "game/ui/icon_widget.h"
#include "game/ui/mouse_manager.h"
#include "game/ui/requester.h"
#include "game/ui/text_widget.h"
#include "game/ui/window_manager.h"

#include <algorithm>
#include <climits>

// Runs the window in which two heroes trade stacks and artifacts. RunHeroExchange runs a
// swapManager modally: Open builds the TSwapWindow, Main turns events into clicks, and Close
// returns a carried artifact and removes the window. Item ids do the routing, as each block holds
// the first hero's items and then the second's, so side and slot are computed from the id. Clicks
// change the hero records directly, and the Update methods copy them to the widgets. The selected
// stack is kept in the manager, the carried artifact in the shared gHeldArtifact.
swapManager* gSwapManager = nullptr;

namespace {

constexpr int kHotSeat = 3;
constexpr int kCreatureViewX = 119, kCreatureViewY = 20;
// Added to a doll x for the second hero: slot 0 lies at 174 on the first doll and at 174 + 432 =
// 606 on the second.
constexpr int kSecondDollShift = 432;
constexpr int kFrameY = 129;
constexpr int kStatusX = 4, kStatusY = 578, kStatusWidth = 724, kStatusHeight = 18;
// The chat display's rows.
constexpr int kChatRows = 20;

// General texts.
constexpr int kTextTitle = 139;

// Indexed by doll slot together with kDollY, so the two tables must keep the same order; slot 1,
// for example, is at (233, 392).
constexpr int kDollX[hero::kDollSlots] = {174, 233, 174, 48, 227, 174, 96, 275, 180,
                                          48,  64,  80,  96, 229, 275, 275, 275, 275};
constexpr int kDollY[hero::kDollSlots] = {180, 392, 230, 219, 334, 281, 219, 334, 445,
                                          293, 343, 394, 445, 180, 180, 226, 272, 461};

bool validSlot(int slot) { return slot >= 0 && slot < armyGroup::kSlots; }
bool validSide(int side) { return side == 0 || side == 1; }

const char* className(const hero& h) {
  const int heroClass = std::clamp<int>(h.heroClass, 0, kHeroClassCount - 1);
  return gHeroClassTraits[heroClass].name ? gHeroClassTraits[heroClass].name : "";
}

int localPlayer() { return gGame ? gGame->GetLocalPlayerIndex() : 0; }

// Limits only what is displayed; the record keeps its value. The first two skills may show 0, the
// last two show at least 1: a stored 0 reads 0 for k = 1 but 1 for k = 2, and 120 reads 99.
int primarySkillShown(const hero& h, int k) {
  return std::clamp<int>(h.primarySkills[k], k < 2 ? 0 : 1, 99);
}

template <typename W>
W* inert(W* w) {
  // For widgets that must not take the mouse, such as the worn layer, which lies exactly beneath
  // the clickable doll icons.
  w->flags &= ~kWidgetMouseSensitive;
  return w;
}

// How many of the artifact the hero wears or carries.
int countOf(const hero& h, int artifact) {
  // Counts copies instead of testing for one, because ReturnCarriedArtifact compares the number
  // before and after giving.
  int n = 0;
  for (const artifactEntry& e : h.doll) n += e.id == artifact;
  for (const artifactEntry& e : h.backpack) n += e.id == artifact;
  return n;
}

// Expects an id inside a block of two equal halves. With a count of 7, offset 6 is the first
// hero's last slot and offset 7 the second hero's first.
int sideOf(int itemId, int first, int count) { return itemId >= first + count ? 1 : 0; }

}  // namespace

std::string SwapExperienceText(int32_t experience) {
  // The division drops the rest, which keeps the text short for its 32-pixel field: 9999 is
  // written out, 10000 becomes 10k and 12999 becomes 12k.
  return experience > 9999 ? FormatString("%dk", experience / 1000) : FormatString("%d", experience);
}

// ---- the window ----

TSwapWindow::TSwapWindow(hero* first, hero* second) : heroWindow(0, 0, kScreenWidth, kScreenHeight, kWindowBackground) {
  ownedWidgets.reserve(125);
  const auto text = [this](int x, int y, int w, int h, int id, const char* font, int alignment) {
    return Own(new textWidget(x, y, w, h, "", font, 1, id, alignment, 0));
  };
  const auto icon = [this](int x, int y, int w, int h, int id, const char* sprite, int frame = 0) {
    return Own(new iconWidget(x, y, w, h, id, sprite, frame, 0, false, 0, kIconStyleSprite));
  };
  Own(new bitmapBorder(0, 0, kScreenWidth, kScreenHeight, kSwapBackground, "trade.pcx", kTintedPicture));
  // The pass button and the arrows are made only if the second hero is not the local player's.
  // Both arrows fill the same rectangle and carry the background's item id, so they are told apart
  // by the pointers kept here, not by id.
  if (first && second && second->owner != localPlayer()) {
    rightArrow = Own(new bitmapBorder((kScreenWidth - 67) / 2, 250, 67, 271, kSwapBackground, "trarrowr.pcx", 0));
    leftArrow = Own(new bitmapBorder((kScreenWidth - 67) / 2, 250, 67, 271, kSwapBackground, "trarrowl.pcx", 0));
    passButton =
        Own(new button((kScreenWidth - 98) / 2, 189, 98, 48, kSwapPass, "trrecb.def", 0, 1, kButtonNoClose, 0, 0));
  }
  chatLog = inert(text(325, 250, 148, 306, kSwapChatLog, "smalfont.fnt", kAlignBottom));
  static_cast<textWidget*>(chatLog)->SetColour(13);
  for (int k = 0; k < 4; ++k) icon(384, 17 + 36 * k, 32, 32, kSwapCentreSkill + k, "pskil32.def", k);
  for (int side = 0; side < 2; ++side) {
    const int dx = side ? 490 : 0;
    icon(side ? 558 : 67, 45, 32, 32, kSwapFirstSpecialty + side, "un32.def");
    icon(103 + dx, 45, 32, 32, kSwapFirstExperienceIcon + side, "pskil32.def", 4);
    icon(139 + dx, 45, 32, 32, kSwapFirstSpellPointsIcon + side, "pskil32.def", 5);
    icon(176 + dx, 45, 30, 20, kSwapFirstMorale + side, "imrl30.def");
    icon(212 + dx, 45, 30, 20, kSwapFirstLuck + side, "ilck30.def");
  }
  for (int k = 0; k < 4; ++k) text(330, 27 + 36 * k, 46, 20, kSwapFirstSkillText + k, "smalfont.fnt", kAlignCentre);
  for (int k = 0; k < 4; ++k) text(424, 26 + 36 * k, 46, 20, kSwapSecondSkillText + k, "smalfont.fnt", kAlignCentre);
  text(44, 17, 200, 20, kSwapFirstTitle, "smalfont.fnt", kAlignRight);
  text(555, 17, 200, 20, kSwapFirstTitle + 1, "smalfont.fnt", 0);
  for (int side = 0; side < 2; ++side) {
    text(side ? 593 : 103, 63, 32, 20, kSwapFirstExperience + side, "smalfont.fnt", kAlignCentre);
    text(side ? 629 : 139, 63, 32, 20, kSwapFirstSpellPoints + side, "smalfont.fnt", kAlignCentre);
  }
  for (int side = 0; side < 2; ++side) {
    Own(new button(side ? 740 : 10, 44, 52, 36, kSwapFirstQuestLog + side, "hsbtns4.def", 0, 1, kButtonNoClose, 0, 0));
  }
  for (int side = 0; side < 2; ++side) {
    Own(new button(side ? 740 : 10, 132, 48, 30, kSwapFirstSplit + side, "tsbtns.def", 0, 1, kButtonNoClose, 0, 0));
  }
  for (int side = 0; side < 2; ++side) {
    Own(new button(side ? 477 : 46, 515, 22, 46, kSwapFirstBackpackRight + side, "hsbtns3.def", 0, 1, kButtonNoClose,
                   0, 0));
  }
  for (int side = 0; side < 2; ++side) {
    Own(new button(side ? 730 : 299, 515, 22, 46, kSwapFirstBackpackLeft + side, "hsbtns5.def", 0, 1, kButtonNoClose,
                   0, 0));
  }
  Own(new bitmapBorder(257, 13, 58, 64, kSwapFirstPortrait, nullptr, 0));
  Own(new bitmapBorder(485, 13, 58, 64, kSwapFirstPortrait + 1, nullptr, 0));
  for (int side = 0; side < 2; ++side) {
    // The slots are 36 pixels apart, so the first hero's third icon is at 69 + 72 = 141.
    // DrawSelectionFrames has its own copy of these positions, and the two must be changed
    // together.
    const int x0 = side ? 487 : 69;
    for (int k = 0; k < armyGroup::kSlots; ++k) {
      icon(x0 + 36 * k, 131, 32, 32, kSwapFirstArmy + 7 * side + k, "cprsmall.def");
    }
    for (int k = 0; k < armyGroup::kSlots; ++k) {
      text(x0 + 1 + 36 * k, 153, 29, 20, kSwapFirstCount + 7 * side + k, "tiny.fnt", kAlignRight);
    }
  }
  // This layer is made before the doll icons at the same places. While an artifact is carried, the
  // upper icon shows the highlight and this one shows what is worn in the slot.
  for (int side = 0; side < 2; ++side) {
    for (int s = 0; s < hero::kDollSlots; ++s) {
      inert(icon(kDollX[s] + kSecondDollShift * side, kDollY[s], 44, 44, kSwapFirstWornLayer + 18 * side + s,
                 "artifact.def"));
    }
  }
  for (int side = 0; side < 2; ++side) {
    for (int s = 0; s < hero::kDollSlots; ++s) {
      icon(kDollX[s] + kSecondDollShift * side, kDollY[s], 44, 44, kSwapFirstDoll + 18 * side + s, "artifact.def");
    }
  }
  for (int side = 0; side < 2; ++side) {
    for (int k = 0; k < kSwapBackpackShown; ++k) {
      icon((side ? 500 : 68) + 46 * k, 515, 44, 44, kSwapFirstBackpack + kSwapBackpackShown * side + k, "artifact.def");
    }
  }
  for (int side = 0; side < 2; ++side) {
    for (int k = 0; k < 8; ++k) {
      icon((side ? 484 : 30) + 36 * k, 87, 32, 32, kSwapFirstSecondary + 8 * side + k, "secsk32.def");
    }
  }
  inert(Own(new bitmapBorder(kStatusX, kStatusY, kStatusWidth, kStatusHeight, kSwapStatusBar, "TStatBar.pcx", 0)));
  inert(text(kStatusX, kStatusY, kStatusWidth, kStatusHeight, kSwapStatusText, "smalfont.fnt", kAlignCentre));
  chatLine = Own(new CSwapManagerChatEdit(kStatusX, kStatusY, kStatusWidth, kStatusHeight));
  Own(new button(732, 567, 64, 30, kSwapOk, "iOkay.def", 0, 1, kButtonCloses, kKeyReturn, 0));
  AddOwnedWidgets();
}

TSwapWindow::~TSwapWindow() { DeleteOwnedWidgets(); }

// ---- the manager ----

swapManager::swapManager(hero* first, hero* second) {
  // The heroes are borrowed: the destructor deletes the window but not them, so they must outlive
  // the manager.
  heroes[0] = first;
  heroes[1] = second;
  gSwapManager = this;
  DecideNetworked();
}

swapManager::~swapManager() {
  // Close does this too and leaves the window null, which makes the delete below do nothing; the
  // destructor also covers a manager that was never closed.
  RemoveNetHandler();
  delete window;
  // Cleared only while it still points here, so that destroying an older manager does not
  // unregister a newer one.
  if (gSwapManager == this) gSwapManager = nullptr;
}

bool swapManager::IsFirstHeroLocal() const { return heroes[0] && heroes[0]->owner == localPlayer(); }
bool swapManager::IsSecondHeroLocal() const { return heroes[1] && heroes[1]->owner == localPlayer(); }
// With both heroes local, the first counts as the own hero and the second as the other. With
// neither local, the roles turn round: the second is taken as own and the first as other.
hero* swapManager::GetOtherHero() const { return IsFirstHeroLocal() ? heroes[1] : heroes[0]; }
hero* swapManager::GetOwnHero() const { return IsFirstHeroLocal() ? heroes[0] : heroes[1]; }

// Decides whether the local player may take things from this hero. In hot seat the owner must be
// an ally of the local player, and that answer is final. Otherwise the owner must be the local
// player, and a networked exchange also requires the edit right.
bool swapManager::CanChangeHero(int side) const {
  if (!validSide(side) || !heroes[side]) return false;
  const int owner = heroes[side]->owner;
  const int local = localPlayer();
  if (gMultiplayerMode == kHotSeat) return owner >= 0 && local >= 0 && gGame && gGame->AreAllies(owner, local);
  if (networked && !editRight) return false;
  return owner == local;
}

void swapManager::ResetSelection() {
  // noSelection is 0 while a stack is selected and -1 otherwise. The indices are cleared with it,
  // because the other methods take them as valid only while it is 0.
  selectedSide = targetSide = selectedSlot = targetSlot = noSelection = -1;
  splitMode = 0;
  if (!window) return;
  for (int side = 0; side < 2; ++side) {
    window->SetItemFlags(kSwapFirstSplit + side, kWidgetShaded, true);
    if (!heroes[side]) continue;
    // Values from -3 to 3 map to frames 0 to 6, so -1 shows frame 2; anything beyond is shown as
    // the nearest end. They are read again here because a finished stack move ends in this method
    // and may have changed them.
    window->SetItemFrame(kSwapFirstMorale + side, std::clamp(heroes[side]->GetMorale(nullptr, false, true), -3, 3) + 3);
    window->SetItemFrame(kSwapFirstLuck + side, std::clamp(heroes[side]->GetLuck(nullptr, false, true), -3, 3) + 3);
  }
}

// Covers the skills, armies and dolls, but not the backpacks: code that changes a backpack must
// call UpdateBackpackRow as well.
void swapManager::UpdateHeroValues() {
  if (!window) return;
  for (int side = 0; side < 2; ++side) {
    const hero* h = heroes[side];
    if (!h) continue;
    for (int k = 0; k < 4; ++k) {
      window->SetItemText((side ? kSwapSecondSkillText : kSwapFirstSkillText) + k,
                          FormatString("%d", primarySkillShown(*h, k)));
    }
    for (int k = 0; k < armyGroup::kSlots; ++k) {
      const int type = h->army.type[k];
      const int icon = kSwapFirstArmy + 7 * side + k, count = kSwapFirstCount + 7 * side + k;
      if (type >= 0) {
        // Creature pictures start at frame 2, so creature 0 uses frame 2 and creature 5 frame 7.
        window->SetItemFrame(icon, type + 2);
        window->SetItemText(count, FormatString("%d", h->army.count[k]));
      }
      // An empty slot is only hidden; its widgets keep the old frame and number until a stack
      // stands there again.
      window->SetItemVisible(icon, type >= 0);
      window->SetItemVisible(count, type >= 0);
    }
  }
  UpdateDollSlots();
}

void swapManager::UpdateDollSlots() {
  if (!window) return;
  // Null when nothing is carried, which sends each slot to the plain branch below and so removes
  // earlier highlights.
  const artifactTraits* held = IsHoldingArtifact() ? GetArtifactTraits(gHeldArtifact.id) : nullptr;
  for (int side = 0; side < 2; ++side) {
    if (!heroes[side]) continue;
    for (int s = 0; s < hero::kDollSlots; ++s) {
      const int a = heroes[side]->doll[s].id;
      const int lower = kSwapFirstWornLayer + 18 * side + s, upper = kSwapFirstDoll + 18 * side + s;
      // Bit s of the mask stands for doll slot s, so a mask of 6 highlights slots 1 and 2. An
      // occupied slot is highlighted too, with its artifact moved to the lower layer, because
      // dropping there exchanges the two.
      if (held && (held->slotMask & (1u << s))) {
        if (a >= 0) window->SetItemFrame(lower, a);
        window->SetItemVisible(lower, a >= 0);
        window->SetItemFrame(upper, kArtifactHighlightFrame);
        window->SetItemVisible(upper, true);
      } else {
        window->SetItemVisible(lower, false);
        if (a >= 0) window->SetItemFrame(upper, a);
        window->SetItemVisible(upper, a >= 0);
      }
    }
  }
}

void swapManager::UpdateBackpackRow(int side) {
  if (!window || !validSide(side) || !heroes[side]) return;
  const hero& h = *heroes[side];
  for (int k = 0; k < kSwapBackpackShown; ++k) {
    const int id = kSwapFirstBackpack + kSwapBackpackShown * side + k;
    const int a = h.backpack[k].id;
    if (a >= 0) window->SetItemFrame(id, a);
    window->SetItemVisible(id, a >= 0);
  }
  // The last index counts from zero: an index of kSwapBackpackShown - 1 just fills the row, and
  // one higher is the first that needs scrolling.
  const bool scrolls = h.GetLastBackpackIndex() + 1 > kSwapBackpackShown;
  // Shaded and deaf to the mouse, or neither.
  for (int arrow : {kSwapFirstBackpackRight + side, kSwapFirstBackpackLeft + side}) {
    window->SetItemFlags(arrow, kWidgetShaded, !scrolls);
    window->SetItemFlags(arrow, kWidgetMouseSensitive, scrolls);
  }
}

// Repaints everything, including any selection frames, which are not widgets. DrawSelectionFrames
// therefore has to come after this call.
void swapManager::RedrawAll() {
  if (!window) return;
  window->Redraw(false);
  if (gWindowManager) gWindowManager->UpdateScreenRect(0, 0, kScreenWidth, kScreenHeight);
}

// Without split mode the selected stack itself is framed. In split mode the frames mark where the
// split may go instead: slots on either side that are empty or hold the same creature, without the
// source. Indices 0 to 6 are the first hero's and 7 to 13 the second's, so the second hero's third
// slot is 9.
std::array<bool, 14> swapManager::SelectionFrameSlots() const {
  std::array<bool, 14> framed{};
  if (noSelection != 0 || !validSide(selectedSide) || !validSlot(selectedSlot) || !heroes[selectedSide]) return framed;
  if (!splitMode) {
    framed[7 * selectedSide + selectedSlot] = true;
    return framed;
  }
  const int type = heroes[selectedSide]->army.type[selectedSlot];
  for (int side = 0; side < 2; ++side) {
    if (!heroes[side]) continue;
    for (int k = 0; k < armyGroup::kSlots; ++k) {
      if (side == selectedSide && k == selectedSlot) continue;
      const int here = heroes[side]->army.type[k];
      framed[7 * side + k] = here < 0 || here == type;
    }
  }
  return framed;
}

void swapManager::DrawSelectionFrames() {
  if (!selectionFrame || !gWindowManager || !gWindowManager->GetBackBuffer()) return;
  const std::array<bool, 14> framed = SelectionFrameSlots();
  for (int i = 0; i < 14; ++i) {
    if (!framed[i]) continue;
    // The frames start 4 pixels to the left of the army icons, at 65 for icons at 69 and at 483
    // for icons at 487.
    const int x = (i < 7 ? 65 : 483) + 36 * (i % 7);
    selectionFrame->DrawToBitmap16(0, 0, 36, 36, *gWindowManager->GetBackBuffer(), x, kFrameY, true);
    gWindowManager->UpdateScreenRect(x, kFrameY, 36, 36);
  }
}

// ---- the army ----

void swapManager::ClickArmySlot(int side, int slot, bool info, bool splitKey) {
  if (!validSide(side) || !validSlot(slot) || !heroes[side]) return;
  armyGroup& army = heroes[side]->army;
  // Information is shown without touching the selection, so a player can inspect other stacks
  // between choosing a source and a target.
  if (info) {
    if (army.type[slot] >= 0) ShowArmySlot(&army, slot, heroes[side], nullptr, kCreatureViewX, kCreatureViewY, false, true);
    return;
  }
  // First of two clicks. Only a filled slot of a hero the player may change becomes the source; a
  // click anywhere else clears what is left of an earlier choice, split mode included.
  if (noSelection != 0) {
    if (army.type[slot] >= 0 && CanChangeHero(side)) {
      selectedSide = side;
      selectedSlot = slot;
      targetSide = targetSlot = -1;
      noSelection = 0;
      // Both split buttons are freed together, whichever side was chosen, but only for a hero of
      // the player whose turn it is, because the second click refuses to move the stacks of
      // others.
      if (window && heroes[side]->owner == gTurn.currentPlayerIndex) {
        window->SetItemFlags(kSwapFirstSplit, kWidgetShaded, false);
        window->SetItemFlags(kSwapFirstSplit + 1, kWidgetShaded, false);
      }
      return;
    }
    ResetSelection();
    return;
  }
  // Second click: this slot becomes the target. Whatever comes of it, the selection is cleared at
  // the end, so each move starts again with a source.
  targetSide = side;
  targetSlot = slot;
  hero* selected = heroes[selectedSide];
  armyGroup& from = selected->army;
  if (targetSide == selectedSide && targetSlot == selectedSlot) {
    ShowSelectedStack();
  } else if (selected->owner != gTurn.currentPlayerIndex) {
    // Only the player whose turn it is moves stacks.
  } else if ((!splitMode && !splitKey) || (army.type[slot] >= 0 && army.type[slot] != from.type[selectedSlot])) {
    // Reached when no split was asked for, and also when the target holds a different creature: a
    // split can only go to an empty slot or to its own kind, so the click then counts as an
    // ordinary move.
    MoveStack();
  } else {
    splitMode = 0;
    if (CanChangeHero(targetSide)) RunSplitWindow(from, selectedSlot, true, army, slot, true);
  }
  ResetSelection();
}

// Merges equal creatures, and otherwise swaps the two slots, where a swap with an empty slot is a
// plain move. The source hero must never be left without a stack, which accounts for the refusals.
void swapManager::MoveStack() {
  if (!validSide(selectedSide) || !validSide(targetSide) || !validSlot(selectedSlot) || !validSlot(targetSlot)) return;
  armyGroup& p = heroes[selectedSide]->army;
  armyGroup& q = heroes[targetSide]->army;
  if (p.type[selectedSlot] == q.type[targetSlot]) {
    if (&p == &q && selectedSlot == targetSlot) return;
    // Merging the only stack into the other hero's army would leave this one empty.
    if (p.CountStacks() == 1) return;
    // Added in 64 bits, because two large stacks can exceed the 32-bit count: 2000000000 +
    // 500000000 is stored as 2147483647.
    const int64_t sum = int64_t{q.count[targetSlot]} + p.count[selectedSlot];
    q.count[targetSlot] = static_cast<int32_t>(std::min<int64_t>(sum, INT32_MAX));
    p.ClearSlot(selectedSlot);
    return;
  }
  if (&p != &q) {
    // The last stack may not move to an empty slot of the other hero. Exchanging it for a filled
    // slot is allowed, since a stack comes back.
    if (p.CountStacks() == 1 && q.type[targetSlot] < 0) return;
    // An exchange takes a stack away from the target hero, which needs the right to change that
    // hero; moving into an empty slot or merging only gives.
    if (q.type[targetSlot] >= 0 && !CanChangeHero(targetSide)) return;
  }
  armyGroup::SwapSlots(p, selectedSlot, q, targetSlot);
}

void swapManager::ShowSelectedStack() {
  if (!validSide(selectedSide) || !validSlot(selectedSlot) || !heroes[selectedSide]) return;
  armyGroup& army = heroes[selectedSide]->army;
  // The flag tells the view whether the hero has another stack besides this one.
  ShowArmySlot(&army, selectedSlot, heroes[selectedSide], nullptr, kCreatureViewX, kCreatureViewY,
               army.CountStacks() > 1, false);
}

// ---- artifacts ----

void swapManager::ClickDollSlot(int side, int slot, bool info) {
  if (!validSide(side) || slot < 0 || slot >= hero::kDollSlots || !heroes[side]) return;
  hero& h = *heroes[side];
  // A copy, because UnequipArtifact changes the slot while the artifact is still needed, either
  // for the hand or to be put back.
  const artifactEntry worn = h.doll[slot];
  if (!IsHoldingArtifact()) {
    if (worn.id < 0) return;
    if (info) {
      if (worn.id == kSpellBookArtifact) {
        ShowRequester(GeneralTextOrEmpty(kTextFixedSlot).c_str(), kRequesterPopup, -1, kArtifactTextTop);
      } else {
        h.ShowArtifactInfo(worn, true);
      }
      return;
    }
    // The spell book and the first war machine slot cannot be emptied by hand; the click is
    // answered with a message instead.
    if (slot == hero::kFirstWarMachineSlot || slot == hero::kSpellBookSlot) {
      ShowRequester(GeneralTextOrEmpty(kTextFixedSlot).c_str(), kRequesterOk);
      return;
    }
    if (!CanChangeHero(side)) return;
    // Set before UpdateHeroValues, whose doll pass reads the carried artifact to choose the slots
    // to highlight.
    gHeldArtifact = worn;
    h.UnequipArtifact(slot);
    UpdateHeroValues();
    ShowHeldArtifactPointer();
    ResetSelection();
    return;
  }
  if (info) return;
  const artifactTraits* held = GetArtifactTraits(gHeldArtifact.id);
  // Tested before anything is taken off, so a click on an unsuitable slot leaves both the doll and
  // the hand as they were.
  if (!held || (held->slotMask & (1u << slot)) == 0) return;
  if (worn.id < 0) {
    // Filling an empty slot needs only EquipArtifact's consent. The exchange below also takes the
    // worn artifact away, and so asks for the right to change the hero.
    if (!h.EquipArtifact(gHeldArtifact, slot)) return;
    gHeldArtifact = artifactEntry{};
  } else {
    if (!CanChangeHero(side)) return;
    h.UnequipArtifact(slot);
    // The slot has to be emptied before the new artifact can be tried. If that is refused, the old
    // one goes back on and the hand keeps what it carried.
    if (!h.EquipArtifact(gHeldArtifact, slot)) {
      h.EquipArtifact(worn, slot);
      return;
    }
    gHeldArtifact = worn;
  }
  UpdateHeroValues();
  ShowHeldArtifactPointer();
  ResetSelection();
}

void swapManager::ClickBackpackSlot(int side, int entry, bool info) {
  if (!validSide(side) || entry < 0 || entry >= kSwapBackpackShown || !heroes[side]) return;
  hero& h = *heroes[side];
  if (!IsHoldingArtifact()) {
    const artifactEntry there = h.backpack[entry];
    // The right to change the hero is required here even for information, unlike on the doll.
    if (there.id < 0 || !CanChangeHero(side)) return;
    if (info) {
      h.ShowArtifactInfo(there, true);
      return;
    }
    gHeldArtifact = there;
    h.RemoveBackpackArtifact(entry);
    UpdateBackpackRow(side);
    UpdateDollSlots();
    ShowHeldArtifactPointer();
    return;
  }
  if (info) return;
  // If the backpack refuses, the hero's message explains it and the artifact stays in the hand;
  // the hand is cleared only after success.
  if (!h.AddToBackpack(gHeldArtifact, entry)) {
    ShowRequester(h.GetBackpackMessage(gHeldArtifact.id).c_str(), kRequesterOk);
    return;
  }
  gHeldArtifact = artifactEntry{};
  UpdateBackpackRow(side);
  // Putting the artifact down ends its highlights on both dolls, so these are refreshed although
  // only the backpack changed.
  UpdateDollSlots();
  ShowHeldArtifactPointer();
}

// Close calls this so that an artifact still in the hand goes back to a hero. The first hero is
// tried first, even if the artifact came from the second.
void swapManager::ReturnCarriedArtifact() {
  if (!IsHoldingArtifact()) return;
  // A carried artifact that fits nowhere on the first hero (a full
  // backpack, a war machine whose slot is taken) goes to the second.
  for (hero* h : heroes) {
    if (!h) continue;
    // Whether the hero took the artifact is read from the number of copies: 1 before and 2 after
    // means it was taken. Testing only for presence would mistake a copy the hero already had for
    // success.
    const int before = countOf(*h, gHeldArtifact.id);
    h->GiveArtifact(gHeldArtifact, true);
    if (countOf(*h, gHeldArtifact.id) > before) break;
  }
  // The hand is emptied after the loop, because each attempt reads gHeldArtifact.
  DropHeldArtifact();
}

// ---- other items ----

void swapManager::PressItem(int id, bool info) {
  // While an artifact is carried, clicks serve only to put it down.
  if (IsHoldingArtifact()) return;
  const int style = info ? kRequesterPopup : kRequesterOk;
  if (id == kSwapFirstPortrait || id == kSwapFirstPortrait + 1) {
    const int side = id - kSwapFirstPortrait;
    hero* h = heroes[side];
    // The hero screen opens only on a left click, for a local hero and with the edit right, as the
    // hero can be changed there.
    if (info || !h || h->owner != localPlayer() || !editRight) return;
    ShowHeroScreen(h->id, true, false, false);
    // The hero may come back with another army, doll or backpack, so the selection is dropped,
    // both sides are read again and the result is sent on.
    ResetSelection();
    UpdateBackpackRow(0);
    UpdateBackpackRow(1);
    UpdateHeroValues();
    RedrawAll();
    SendHeroUpdate();
    return;
  }
  if (id >= kSwapCentreSkill && id < kSwapCentreSkill + 4) {
    // The icons in the middle belong to both heroes, but a click explains the second hero's value.
    if (heroes[1]) heroes[1]->ShowPrimarySkillInfo(id - kSwapCentreSkill, info);
    return;
  }
  if ((id >= kSwapFirstSkillText && id < kSwapFirstSkillText + 4) ||
      (id >= kSwapSecondSkillText && id < kSwapSecondSkillText + 4)) {
    const int side = id >= kSwapSecondSkillText ? 1 : 0;
    if (heroes[side]) heroes[side]->ShowPrimarySkillInfo(id - (side ? kSwapSecondSkillText : kSwapFirstSkillText), info);
    return;
  }
  if (id >= kSwapFirstSecondary && id < kSwapFirstSecondary + 16) {
    // Eight skill places for each hero: offset 11 is side 1, position 3.
    const int side = (id - kSwapFirstSecondary) / 8, position = (id - kSwapFirstSecondary) % 8;
    const hero* h = heroes[side];
    if (!h || position >= h->skillCount) return;
    const int skill = h->GetSkillAtPosition(position);
    if (skill < 0 || skill >= hero::kSecondarySkills) return;
    const int level = std::clamp<int>(h->skillLevel[skill], 1, 3);
    const char* text = SecondarySkillLevelText(skill, level - 1);
    // Each skill has three frames, one for each level, starting at frame 3 for skill 0: skill 4 at
    // level 2 gives 2 + 12 + 2 = 16.
    ShowRequester(text ? text : "", style, -1, -1, kPictureSecondarySkill, level + 3 * skill + 2);
    return;
  }
  const int side = (id & 1) ? 0 : 1;  // the pairs below start at odd ids
  const hero* h = heroes[side];
  if (!h) return;
  switch (id) {
    case kSwapFirstSpecialty:
    case kSwapFirstSpecialty + 1: {
      const heroSpecialty* specialty = GetHeroSpecialty(h->id);
      ShowRequester(specialty && specialty->specialtyText[2] ? specialty->specialtyText[2] : "", style);
      break;
    }
    case kSwapFirstMorale:
    case kSwapFirstMorale + 1:
      if (gGame) ShowMoraleExplanation(*gGame, *h, style);
      break;
    case kSwapFirstLuck:
    case kSwapFirstLuck + 1:
      if (gGame) ShowLuckExplanation(*gGame, *h, style);
      break;
    case kSwapFirstExperienceIcon:
    case kSwapFirstExperienceIcon + 1: {
      // The experience for a level is computed in 64 bits but printed as an int, so it is limited
      // to that range first.
      const int64_t next = std::clamp<int64_t>(GetExperienceForLevel(h->level + 1), INT32_MIN, INT32_MAX);
      ShowRequester(FormatString(GeneralTextOrEmpty(kTextExperience).c_str(), int{h->level}, static_cast<int>(next),
                                 h->experience)
                        .c_str(),
                    style);
      break;
    }
    case kSwapFirstSpellPointsIcon:
    case kSwapFirstSpellPointsIcon + 1: {
      // Ten points for each point of the fourth primary skill, times the hero's factor, with the
      // fraction dropped: a skill of 3 and a factor of 1.25 give 37.
      const int most = static_cast<int>(h->primarySkills[3] * 10 * h->GetSpellPointFactor());
      ShowRequester(
          FormatString(GeneralTextOrEmpty(kTextSpellPoints).c_str(), h->name, int{h->spellPoints}, most).c_str(), style);
      break;
    }
    default: break;
  }
}

void swapManager::HandleCommand(int id) {
  switch (id) {
    case kSwapPass:
      PassEditRight();
      break;
    case kSwapFirstQuestLog:
    case kSwapFirstQuestLog + 1:
      // The quest log opens only from the side of a local hero, although what it shows depends on
      // the player whose turn it is.
      if ((id == kSwapFirstQuestLog ? IsFirstHeroLocal() : IsSecondHeroLocal())) ShowQuestLog(gTurn.currentPlayerIndex);
      break;
    case kSwapFirstBackpackRight:
    case kSwapFirstBackpackRight + 1:
    case kSwapFirstBackpackLeft:
    case kSwapFirstBackpackLeft + 1: {
      // The two right arrows are followed directly by the two left arrows, so the remainder gives
      // the side: offset 3 is the second hero's left arrow. The renumbering of either pair would
      // break this.
      const int side = (id - kSwapFirstBackpackRight) % 2;
      if (!heroes[side]) break;
      // The cast gives both branches the type void, as the conditional operator demands.
      id < kSwapFirstBackpackLeft ? static_cast<void>(heroes[side]->RotateBackpackRight())
                                  : heroes[side]->RotateBackpackLeft();
      UpdateBackpackRow(side);
      RedrawAll();
      SendHeroUpdate();
      break;
    }
    case kSwapFirstSplit:
    case kSwapFirstSplit + 1:
      // Nothing is split yet: the mode makes the next army click a split, and the frames drawn
      // below change from the source to the slots that can receive it.
      splitMode = 1;
      UpdateHeroValues();
      RedrawAll();
      DrawSelectionFrames();
      break;
    default: break;
  }
}

std::string swapManager::StatusText(int id) const {
  const auto heroAt = [this](int side) -> const hero* { return validSide(side) ? heroes[side] : nullptr; };
  if (id == kSwapFirstPortrait || id == kSwapFirstPortrait + 1) {
    const hero* h = heroAt(id - kSwapFirstPortrait);
    return h ? FormatString(GeneralTextOrEmpty(kTextHeroLine).c_str(), h->name, className(*h)) : std::string();
  }
  if ((id >= kSwapFirstSkillText && id < kSwapFirstSkillText + 4) ||
      (id >= kSwapSecondSkillText && id < kSwapSecondSkillText + 4) ||
      (id >= kSwapCentreSkill && id < kSwapCentreSkill + 4)) {
    // The highest block is tested first, which relies on the centre ids lying above the second
    // hero's and those above the first hero's.
    const int k = id >= kSwapCentreSkill ? id - kSwapCentreSkill
                  : id >= kSwapSecondSkillText ? id - kSwapSecondSkillText
                                               : id - kSwapFirstSkillText;
    return FormatString(HeroScreenLine(kLinePrimarySkill).c_str(), gPrimarySkillNames[k] ? gPrimarySkillNames[k] : "");
  }
  if (id >= kSwapFirstArmy && id < kSwapFirstArmy + 14) {
    const hero* h = heroAt(sideOf(id, kSwapFirstArmy, 7));
    const int type = h ? h->army.type[(id - kSwapFirstArmy) % 7] : -1;
    return type < 0 ? std::string() : FormatString(HeroScreenLine(kLinePrimarySkill).c_str(), CreatureNameOrEmpty(type, true));
  }
  if (id >= kSwapFirstDoll && id < kSwapFirstDoll + 36) {
    const hero* h = heroAt(sideOf(id, kSwapFirstDoll, 18));
    const artifactEntry* entry = h ? &h->doll[(id - kSwapFirstDoll) % 18] : nullptr;
    return entry && entry->id >= 0 ? FormatArtifactName(*entry) : std::string();
  }
  if (id >= kSwapFirstBackpack && id < kSwapFirstBackpack + 2 * kSwapBackpackShown) {
    const hero* h = heroAt(sideOf(id, kSwapFirstBackpack, kSwapBackpackShown));
    const artifactEntry* entry = h ? &h->backpack[(id - kSwapFirstBackpack) % kSwapBackpackShown] : nullptr;
    return entry && entry->id >= 0 ? FormatArtifactName(*entry) : std::string();
  }
  if (id >= kSwapFirstSecondary && id < kSwapFirstSecondary + 16) {
    const hero* h = heroAt((id - kSwapFirstSecondary) / 8);
    const int position = (id - kSwapFirstSecondary) % 8;
    if (!h || position >= h->skillCount) return {};
    const int skill = h->GetSkillAtPosition(position);
    if (skill < 0 || skill >= hero::kSecondarySkills) return {};
    const int level = std::clamp<int>(h->skillLevel[skill], 1, 3);
    const char* levelName = gSkillLevelNames[level - 1] ? gSkillLevelNames[level - 1] : "";
    const char* name = SecondarySkillName(skill);
    return FormatString(HeroScreenLine(kLineSkill).c_str(), levelName, name ? name : "");
  }
  // As in PressItem, odd ids of these pairs belong to the first hero and even ones to the second.
  // An id of -1, for no widget under the pointer, ends in the default and gives an empty line.
  const hero* h = heroAt((id & 1) ? 0 : 1);
  switch (id) {
    case kSwapFirstQuestLog:
    case kSwapFirstQuestLog + 1: return HeroScreenLine(kLineQuestLog);
    case kSwapFirstSplit:
    case kSwapFirstSplit + 1: return FormatString(HeroScreenLine(kLineSplit).c_str(), GeneralTextOrEmpty(kTextCreatures).c_str());
    case kSwapFirstSpecialty:
    case kSwapFirstSpecialty + 1: return HeroScreenLine(kLineEmptyOrSpecialty);
    case kSwapFirstMorale:
    case kSwapFirstMorale + 1: {
      const int value = h ? h->GetMorale(nullptr, false, true) : 0;
      // Three consecutive lines, for good, neutral and bad: a value of 2 takes the first, 0 the
      // second and -1 the third. Without a hero the neutral line is used.
      return HeroScreenLine(kLineMoraleGood + (value > 0 ? 0 : value == 0 ? 1 : 2));
    }
    case kSwapFirstLuck:
    case kSwapFirstLuck + 1: {
      const int value = h ? h->GetLuck(nullptr, false, true) : 0;
      return HeroScreenLine(kLineLuckGood + (value > 0 ? 0 : value == 0 ? 1 : 2));
    }
    case kSwapFirstExperienceIcon:
    case kSwapFirstExperienceIcon + 1: return HeroScreenLine(kLineExperience);
    case kSwapFirstSpellPointsIcon:
    case kSwapFirstSpellPointsIcon + 1: return HeroScreenLine(kLineSpellPoints);
    default: return {};
  }
}

void swapManager::ShowStatusText(int id) {
  // The chat line lies over the status bar while it is open.
  if (!window || (window->chatLine && window->chatLine->IsChatActive())) return;
  window->SetItemText(kSwapStatusText, StatusText(id));
  if (!window->IsOpen()) return;
  // The bar is drawn again along with the text, so that the previous words are covered.
  window->Redraw(false, kSwapStatusBar, kSwapStatusText);
  if (gWindowManager) gWindowManager->UpdateScreenRect(kStatusX, kStatusY, kStatusWidth, kStatusHeight);
}

// ---- the run ----

int swapManager::Open(int argument) {
  // Cleared at the start, since Close would hand anything left here from elsewhere to one of the
  // heroes.
  gHeldArtifact = artifactEntry{};
  window = new TSwapWindow(heroes[0], heroes[1]);
  ResetSelection();
  const int local = std::clamp(localPlayer(), 0, kPlayerCount - 1);
  if (auto* background = dynamic_cast<bitmapBorder*>(window->FindWidget(kSwapBackground))) {
    background->SetPlayerColor(local);
  }
  for (int side = 0; side < 2; ++side) {
    const hero* h = heroes[side];
    if (!h) continue;
    const std::string portrait = HeroPortraitName(h->portrait, true);
    // Only the address of the characters is passed, and the string lives until the end of this
    // turn of the loop.
    window->SendCommand(kEventCommand, kCommandSetPicture, kSwapFirstPortrait + side,
                        reinterpret_cast<intptr_t>(portrait.c_str()));
    window->SetItemText(kSwapFirstTitle + side,
                        FormatString(GeneralTextOrEmpty(kTextTitle).c_str(), h->name, int{h->level}, className(*h)));
    window->SetItemText(kSwapFirstExperience + side, SwapExperienceText(h->experience));
    window->SetItemText(kSwapFirstSpellPoints + side, FormatString("%d", int{h->spellPoints}));
    window->SetItemFrame(kSwapFirstSpecialty + side, std::clamp(h->id, 0, hero::kIds - 1));
    for (int k = 0; k < 8; ++k) {
      const int item = kSwapFirstSecondary + 8 * side + k;
      const int skill = k < h->skillCount ? h->GetSkillAtPosition(k) : -1;
      const bool shown = skill >= 0 && skill < hero::kSecondarySkills;
      // The same frame formula as for the picture in PressItem; the two must agree.
      if (shown) window->SetItemFrame(item, std::clamp<int>(h->skillLevel[skill], 1, 3) + 3 * skill + 2);
      window->SetItemVisible(item, shown);
    }
  }
  UpdateBackpackRow(0);
  UpdateBackpackRow(1);
  if (gAdvManager) gAdvManager->DisableMapButtons();
  UpdateHeroValues();
  // The chat display shows the log from the start, not only once it changes.
  gChatLog.ShowInWidget(static_cast<textWidget*>(window->chatLog), true, kChatRows);
  if (gWindowManager) gWindowManager->AddWindow(window, -1, true);
  selectionFrame = ResourceManager::GetBitmap8("TradeSel.pcx");
  if (gWindowManager) gWindowManager->UpdateScreenRect(0, 0, kScreenWidth, kScreenHeight);
  if (gMouseManager) gMouseManager->SetPointer(0, 0);
  MarkOpen(kManagerSwap, argument, "swapManager");
  // Comes last, when the window and its values already exist for whatever the handler does with
  // them.
  InstallNetHandler();
  return 0;
}

void swapManager::Close() {
  // Removed before anything is taken down, so that the handler does not work on a half-closed
  // exchange.
  RemoveNetHandler();
  ReturnCarriedArtifact();
  ResourceManager::Release(selectionFrame);
  selectionFrame = nullptr;
  if (window) {
    // The window manager has to let go of the window before it is deleted.
    if (gWindowManager) gWindowManager->RemoveWindow(window);
    delete window;
    window = nullptr;
  }
  state = kManagerClosed;
  if (gAdvManager) {
    // The state is set first because EnableMapButtons does nothing unless the map's manager counts
    // as open.
    gAdvManager->state = kManagerOpen;
    gAdvManager->EnableMapButtons();
    gAdvManager->InvalidatePathSearch();
  }
}

int swapManager::Main(uiEvent* event) {
  const auto end = [event] {
    // Rewrites the event itself into the control event that ends the modal loop with result 0.
    event->type = kEventManagerControl;
    event->subtype = kControlEndLoopWithResult;
    event->value = 0;
    return kEventAct;
  };
  // Checked before the event is looked at, so an exchange ended over the network closes on
  // whatever event comes next. No end message is sent in this case, unlike for the close command
  // below.
  if (NetworkEndsExchange()) {
    ShowChat();
    return end();
  }
  if (event->type == kEventMouseMove) {
    if (gWindowManager) gWindowManager->SendEvent(event);
    const int id = window ? window->WidgetIdAt(event->x, event->y) : -1;
    // The status line is redrawn only when the pointer reaches another widget, not for each
    // movement within one.
    if (id == hovered_) return kEventTaken;
    hovered_ = id;
    ShowStatusText(id);
    ShowChat();
    return kEventTaken;
  }
  if (event->type == kEventRightDown) {
    // A right press cancels a chosen stack and split mode, and the redraw removes their frames.
    ResetSelection();
    UpdateHeroValues();
    RedrawAll();
    ShowChat();
    return kEventTaken;
  }
  if (event->type != kEventCommand) {
    ShowChat();
    return kEventTaken;
  }
  if (event->subtype == kCommandClose) {
    SendExchangeEnd();
    return end();
  }
  const int id = event->itemId;
  const bool info = (event->flags & kEventFromRightButton) != 0;
  // Presses act at once on slots and pictures, while the buttons wait for the completed click
  // handled by HandleCommand further down.
  if (event->subtype == kCommandPressed || event->subtype == kCommandHelp) {
    if (id >= kSwapFirstArmy && id < kSwapFirstArmy + 14) {
      if (!IsHoldingArtifact()) ClickArmySlot(sideOf(id, kSwapFirstArmy, 7), (id - kSwapFirstArmy) % 7, info,
                                              (event->flags & kModifierShift) != 0);
      SendHeroUpdate();
    } else if (id >= kSwapFirstCount && id < kSwapFirstCount + 14) {
      // The numbers lie over the army icons, so a click on a number has to act like one on the
      // stack.
      if (!IsHoldingArtifact()) ClickArmySlot(sideOf(id, kSwapFirstCount, 7), (id - kSwapFirstCount) % 7, info,
                                              (event->flags & kModifierShift) != 0);
      SendHeroUpdate();
    } else if (id >= kSwapFirstDoll && id < kSwapFirstDoll + 36) {
      ClickDollSlot(sideOf(id, kSwapFirstDoll, 18), (id - kSwapFirstDoll) % 18, info);
      SendHeroUpdate();
    } else if (id >= kSwapFirstBackpack && id < kSwapFirstBackpack + 2 * kSwapBackpackShown) {
      ClickBackpackSlot(sideOf(id, kSwapFirstBackpack, kSwapBackpackShown), (id - kSwapFirstBackpack) % kSwapBackpackShown,
                        info);
      SendHeroUpdate();
    } else if (info && (id == kSwapFirstSplit || id == kSwapFirstSplit + 1)) {
      ShowRequester(HeroScreenLine(kLineSplitHelp).c_str(), kRequesterPopup);
    } else {
      PressItem(id, info);
    }
    // Information changes nothing on the window, and the chat line is left out of the refresh.
    // After anything else, the frames are drawn last, on top of the fresh window.
    if (!info && id != kSwapChatLine) {
      UpdateHeroValues();
      RedrawAll();
      DrawSelectionFrames();
    }
    ShowChat();
    return kEventTaken;
  }
  if (event->subtype == kCommandClicked && !info) HandleCommand(id);
  ShowChat();
  return kEventTaken;
}

void swapManager::ShowChat() {
  // The display is rebuilt only when the log has changed or its oldest line has expired, which
  // makes this cheap enough to call after nearly every event.
  if (!window || !window->chatLog || !(gChatLog.Changed() || gChatLog.IsOldestLineStale())) return;
  gChatLog.ShowInWidget(static_cast<textWidget*>(window->chatLog), true, kChatRows);
  if (window->IsOpen()) RedrawAll();
}

CSwapManagerChatEdit::CSwapManagerChatEdit(int x, int y, int width, int height)
    : CGameChatEdit(x, y, width, height, kChatLength, "smalfont.fnt", 4, kAlignCentre, "TStatBar.pcx", kSwapChatLine,
                    4, 1) {}

void CSwapManagerChatEdit::SendText(const std::string& line, int colour) {
  SendChatMessage(line, colour);
  Deactivate();
}

void CSwapManagerChatEdit::Deactivate() {
  CGameChatEdit::Deactivate();
  // The base class has closed the line by now; the status bar beneath it is drawn again only while
  // the window is open.
  if (!owner || !owner->IsOpen()) return;
  owner->Redraw(false, kSwapStatusBar, kSwapStatusText);
  if (gWindowManager) gWindowManager->UpdateScreenRect(kStatusX, kStatusY, kStatusWidth, kStatusHeight);
}

// RunModal returns when the exchange has ended, so the manager can be deleted right after it. With
// a hero or the manager list absent, nothing happens.
void RunHeroExchange(hero* first, hero* second) {
  if (!first || !second || !gManagerList) return;
  auto* manager = new swapManager(first, second);
  gManagerList->RunModal(manager);
  delete manager;
}

// ---- the map's buttons while the exchange is up ----

namespace {
void setMapButtonsSensitive(advManager& manager, bool sensitive) {
  if (manager.state != kManagerOpen || !manager.window) return;
  for (int id = kAdvItemKingdom; id <= kAdvItemTownListDown; ++id) {
    // The loop runs over consecutive item ids, and those strictly between the hero list and the
    // town list keep their flags.
    if (id > kAdvItemHeroListDown && id < kAdvItemTownListUp) continue;
    if (widget* w = manager.window->FindWidget(id)) {
      sensitive ? w->flags |= kWidgetMouseSensitive : w->flags &= ~kWidgetMouseSensitive;
    }
  }
}
}  // namespace

void advManager::DisableMapButtons() { setMapButtonsSensitive(*this, false); }
void advManager::EnableMapButtons() { setMapButtonsSensitive(*this, true); }
