// The hero screen: its widgets, what they show of the hero, the army,
// doll, backpack and hero-column rules, the status lines and the screen's
// opening and closing.
#include "game/town/screens/hero_screen_window.h"

#include "game/heroes/artifact_rules.h"
#include "game/heroes/artifact_tables.h"
#include "game/heroes/creature_table.h"
#include "game/heroes/hero_levels.h"
#include "game/heroes/hero_record.h"
#include "game/heroes/hero_specialties.h"
#include "game/heroes/hero_tables.h"
#include "game/popups/held_artifact.h"
#include "game/popups/spellbook.h"
#include "game/popups/morale_luck_requesters.h"
#include "game/popups/quest_log_window.h"
#include "game/popups/quick_views.h"
#include "game/popups/view_army_window.h"
#include "game/resources/font.h"
#include "game/resources/general_text_ids.h"
#include "game/resources/screen_texts.h"
#include "game/resources/text_tables.h"
#include "game/shell/format.h"
#include "game/shell/key_symbols.h"
#include "game/state/game.h"
#include "game/state/game_events.h"
#include "game/state/player.h"
#include "game/state/turn_state.h"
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
#include <cstdint>
#include <iterator>
#include <string>

// Builds and runs the hero screen as a modal window over one hero. ShowHeroScreen picks the hero,
// fills the window's fields, refreshes it and runs it, then acts on the result once the window is
// gone. The constructor only lays out widgets with placeholder contents; UpdateHeroScreen and the
// Show methods fill them from shownHero. HandleMessage turns presses into OnButton, OnItem and the
// Click methods, which change the hero's record directly and then refresh and redraw. Between
// presses the state lives in selectedSlot, splitMode and the global gHeldArtifact, which carries
// an artifact that is on neither the doll nor the backpack.
THeroScreenWindow* gHeroScreenWindow = nullptr;

namespace {

// The place centres the window on an 800 by 600 screen: (800 - 672) / 2 = 64 and (600 - 586) / 2 =
// 7.
constexpr int kWindowX = 64, kWindowY = 7, kWindowWidth = 672, kWindowHeight = 586;
constexpr int kTextColour = 1;
constexpr int kCountColour = 4;

// General texts: dismissal, the war machine slot and the level line.
constexpr int kTextDismiss = 23;
constexpr int kTextWarMachineSlot = 313;
constexpr int kTextLevelLine = 343;

// The doll slots' places, slot 0-17.
constexpr int kDollX[hero::kDollSlots] = {444, 503, 444, 318, 497, 444, 366, 545, 450,
                                          318, 334, 350, 366, 499, 545, 545, 545, 545};
// Read together with kDollX by slot number: slot 0 sits at 444, 22 and slot 17 at 545, 303, both
// counted from the window's corner.
constexpr int kDollY[hero::kDollSlots] = {22, 234, 72, 61, 176, 123, 61, 176, 287, 135, 185, 236, 287, 22, 22, 68, 114, 303};
// The backpack can hold more than this. The arrows rotate the hero's backpack itself instead of
// moving a view over it, so backpack widget k stands for entry k at all times.
constexpr int kBackpackShown = 5;
constexpr int kQuickViewX = 420, kQuickViewY = 370;
// Row k of the hero column starts at 87 + 54 * k, so the third row is at 195. The constructor and
// the frame around the current hero both use this formula.
constexpr int kListY = 87, kListStep = 54;
constexpr int kCreatureViewX = (800 - 298) / 2, kCreatureViewY = (600 - 311) / 2;
// Crest frame for a hero without a valid owner; otherwise the frame is the owner's player index.
constexpr int kNoOwnerCrest = 8;

// Gate for changes to the hero: it is false while another player's turn runs and when there is no
// game.
bool currentPlayerIsLocalHuman() { return gGame && gGame->IsLocalHumanPlayer(gTurn.currentPlayerIndex); }

// Answers null without a game or when the local player's index is out of range, so callers must
// test the result.
player* localPlayer() {
  if (!gGame) return nullptr;
  const int index = gGame->GetLocalPlayerIndex();
  return index >= 0 && index < kPlayerCount ? &gGame->players[index] : nullptr;
}

// Bounds the stored count before it is used as the limit for reading owner.heroes.
int listedHeroCount(const player& owner) { return std::clamp<int>(owner.heroCount, 0, kMaxPlayerHeroes); }

hero* heroOfId(int id) { return gGame && IsValidHeroId(id) ? &gGame->heroes[id] : nullptr; }

// Levels count from 1 while the name table counts from 0; a level outside 1 to 3 or a missing name
// gives an empty string, never null.
const char* levelName(int level) {
  return level >= 1 && level <= 3 && gSkillLevelNames[level - 1] ? gSkillLevelNames[level - 1] : "";
}

const char* skillName(int skill) {
  const char* name = SecondarySkillName(skill);
  return name ? name : "";
}

bool validSlot(int slot) { return slot >= 0 && slot < armyGroup::kSlots; }

// Includes the range check, so a selectedSlot of -1 can be passed directly. A negative creature
// type marks an empty slot.
bool occupied(const armyGroup& army, int slot) { return validSlot(slot) && army.type[slot] >= 0; }

// The skill at a list position (0-7) below the skill count; -1 for none.
int skillAtListPosition(const hero& h, int position) {
  // The screen has places for eight skills, so positions from 8 on answer -1 even if the hero's
  // count is larger.
  if (position < 0 || position >= std::min<int>(h.skillCount, 8)) return -1;
  return h.GetSkillAtPosition(position);
}

int skillLevelOf(const hero& h, int skill) {
  // The level is held to 1 to 3 because callers derive picture frames and text indices from it; a
  // skill number out of range counts as level 1.
  return skill >= 0 && skill < hero::kSecondarySkills ? std::clamp<int>(h.skillLevel[skill], 1, 3) : 1;
}

textWidget* addText(heroWindow& window, int x, int y, int width, int height, int itemId, const char* fontName,
                    int alignment = kAlignCentre) {
  // The text starts empty and is filled by item id later, which is why most callers ignore the
  // returned widget.
  auto* text = window.Own(new textWidget(x, y, width, height, "", fontName, kTextColour, itemId, alignment, 0));
  return text;
}

// Widgets that only show: not found by a point, take no press.
template <typename W>
W* inert(W* w) {
  // Needed where widgets share a place: an army slot's portrait and count lie on the same spot as
  // the slot's own widget, whose id has to receive the press.
  w->flags &= ~kWidgetMouseSensitive;
  return w;
}

}  // namespace

std::string HeroScreenLine(int index) {
  const int lines = static_cast<int>(std::size(gHeroScreenText));
  // An index out of range or a missing table entry gives an empty line, so the result can go
  // straight into a format or a requester.
  return index >= 0 && index < lines && gHeroScreenText[index] ? gHeroScreenText[index] : "";
}

// ---- the window ----

THeroScreenWindow::THeroScreenWindow()
    : CAdvPopup(kWindowX, kWindowY, kWindowWidth, kWindowHeight, kWindowSaveUnder) {
  closeResult = kHeroScreenClosedForNetwork;
  Own(new bitmapBorder(0, 0, kWindowWidth, kWindowHeight, kHeroScreenBackground, "heroscr3.pcx", kTintedPicture));
  addText(*this, 82, 30, 220, 40, kHeroScreenName, "bigfont.fnt");
  addText(*this, 82, 57, 220, 30, kHeroScreenLevelLine, "medfont.fnt");
  // Created without a picture; UpdateHeroScreen sends the portrait's file name to it. The heroes
  // in the column on the right work the same way.
  Own(new bitmapBorder(19, 19, 58, 64, kHeroScreenPortrait, nullptr, 0));
  // The four skills skip frames 3 and 4 of this picture file because those serve the spell points
  // and the experience below.
  static constexpr int kPrimaryFrames[4] = {0, 1, 2, 5};
  for (int k = 0; k < 4; ++k) {
    Own(new iconWidget(32 + 70 * k, 111, 42, 42, kHeroScreenFirstSkillPicture + k, "pskil42.def", kPrimaryFrames[k], 0,
                       false, 0, kIconStyleSprite));
    addText(*this, 20 + 70 * k, 91, 66, 18, kHeroScreenFirstSkillLabel + k, "smalfont.fnt");
    inert(addText(*this, 31 + 70 * k, 158, 44, 18, kHeroScreenFirstSkillValue + k, "smalfont.fnt"));
  }
  Own(new iconWidget(18, 180, 44, 44, kHeroScreenSpecialtyPicture, "un44.def", 0, 0, false, 0, kIconStyleSprite));
  addText(*this, 68, 184, 110, 18, kHeroScreenSpecialtyTitle, "smalfont.fnt", 0);
  addText(*this, 68, 204, 110, 18, kHeroScreenSpecialtyText, "smalfont.fnt", 0);
  Own(new iconWidget(19, 229, 42, 42, kHeroScreenExperiencePicture, "pskil42.def", 4, 0, false, 0, kIconStyleSprite));
  addText(*this, 68, 232, 90, 18, kHeroScreenExperienceLabel, "smalfont.fnt", 0);
  addText(*this, 68, 252, 90, 18, kHeroScreenExperienceValue, "smalfont.fnt", 0);
  Own(new iconWidget(162, 229, 42, 42, kHeroScreenSpellPointsPicture, "pskil42.def", 3, 0, false, 0, kIconStyleSprite));
  addText(*this, 211, 232, 90, 18, kHeroScreenSpellPointsLabel, "smalfont.fnt", 0);
  addText(*this, 211, 252, 90, 18, kHeroScreenSpellPointsValue, "smalfont.fnt", 0);
  // Frame 3 is the neutral one for both morale and luck: UpdateHeroScreenStats shows frame value +
  // 3.
  Own(new iconWidget(182, 184, 58, 40, kHeroScreenMorale, "imrlb.def", 3, 0, false, 0, kIconStyleSprite));
  Own(new iconWidget(240, 184, 58, 40, kHeroScreenLuck, "ilckb.def", 3, 0, false, 0, kIconStyleSprite));
  for (int k = 0; k < 8; ++k) {
    // Skills fill two columns row by row: k = 5 gives column 1, row 2, so its picture lies at 161,
    // 276 + 96 = 372.
    const int column = k % 2, row = k / 2;
    Own(new iconWidget(column ? 161 : 18, 276 + 48 * row, 44, 44, kHeroScreenFirstSecondaryPicture + k, "secskill.def",
                       0, 0, false, 0, kIconStyleSprite));
    addText(*this, column ? 211 : 68, 280 + 48 * row, 90, 18, kHeroScreenFirstSecondaryLevel + k, "smalfont.fnt", 0);
    // Names below the first row sit one pixel higher than the even spacing would put them: row 1
    // is at 300 + 48 - 1 = 347.
    addText(*this, column ? 211 : 68, 300 + 48 * row - (row > 0 ? 1 : 0), 90, 18, kHeroScreenFirstSecondaryName + k,
            "smalfont.fnt", 0);
  }
  for (int k = 0; k < armyGroup::kSlots; ++k) {
    inert(Own(new iconWidget(15 + 66 * k, 485, 58, 64, kHeroScreenFirstArmyPortrait + k, "twcrport.def", 0, 0, false,
                             0, kIconStyleSprite)));
  }
  for (int k = 0; k < armyGroup::kSlots; ++k) {
    auto* count = inert(addText(*this, 15 + 66 * k, 534, 58, 20, kHeroScreenFirstArmyCount + k, "Verd10B.fnt",
                                kAlignRight));
    count->SetColour(kCountColour);
  }
  for (int k = 0; k < armyGroup::kSlots; ++k) {
    // Frame 1 of the portrait file is the highlight round a slot. ShowArmy turns it on and off,
    // while the portrait beneath is a separate widget.
    Own(new iconWidget(15 + 66 * k, 485, 58, 64, kHeroScreenFirstArmySlot + k, "twcrport.def", 1, 0, false, 0, kIconStyleSprite));
  }
  for (int s = 0; s < hero::kDollSlots; ++s) {
    // Every doll slot has two widgets in one place. This back layer shows the worn artifact only
    // while the front one is taken by the highlight for a held artifact that fits; see
    // ShowArtifacts.
    inert(Own(new iconWidget(kDollX[s], kDollY[s], 44, 44, kHeroScreenFirstWornLayer + s, "artifact.def", 0, 0, false,
                             0, kIconStyleSprite)));
  }
  for (int s = 0; s < hero::kDollSlots; ++s) {
    Own(new iconWidget(kDollX[s], kDollY[s], 44, 44, kHeroScreenFirstDollSlot + s, "artifact.def", 0, 0, false, 0, kIconStyleSprite));
  }
  for (int k = 0; k < kBackpackShown; ++k) {
    Own(new iconWidget(338 + 46 * k, 357, 44, 44, kHeroScreenFirstBackpack + k, "artifact.def", 0, 0, false, 0, kIconStyleSprite));
  }
  Own(new button(314, 356, 24, 46, kHeroScreenBackpackLeft, "hsbtns3.def", 0, 1, kButtonNoClose, kKeyLeft, 0));
  Own(new button(567, 356, 24, 46, kHeroScreenBackpackRight, "hsbtns5.def", 0, 1, kButtonNoClose, kKeyRight, 0));
  for (int k = 0; k < kHeroScreenListLength; ++k) {
    Own(new bitmapBorder(611, kListY + kListStep * k, 48, 32, kHeroScreenFirstListHero + k, nullptr, 0));
  }
  // One frame serves the whole column; UpdateHeroScreenListSlot moves it to the row of the hero on
  // view.
  inert(Own(new bitmapBorder(611, kListY, 48, 32, kHeroScreenListFrame, "hpsyyy.pcx", 0)));
  Own(new iconWidget(605, 7, 58, 64, kHeroScreenCrest, "crest58.def", kNoOwnerCrest, 0, false, 0, kIconStyleSprite));
  Own(new button(481, 483, 56, 34, kHeroScreenArmyOptionClear, "hsbtns6.def", 0, 1, kButtonNoClose, 'l', 0));
  Own(new button(481, 519, 56, 34, kHeroScreenArmyOptionSet, "hsbtns7.def", 0, 1, kButtonNoClose, 't', 0));
  Own(new button(539, 483, 56, 34, kHeroScreenArmyOptionToggle, "hsbtns8.def", 0, 1, kButtonNoClose, 'b', 0));
  Own(new button(539, 519, 56, 34, kHeroScreenSplit, "hsbtns9.def", 0, 1, kButtonNoClose, 0, 0));
  Own(new button(315, 430, 52, 36, kHeroScreenQuestLog, "hsbtns4.def", 0, 1, kButtonNoClose, 'q', 0));
  Own(new button(454, 430, 52, 36, kHeroScreenDismiss, "hsbtns2.def", 0, 1, kButtonNoClose, 'd', 0));
  // The only button here created with kButtonCloses. Return and Escape both work it; the other
  // buttons leave closing to the code that handles them.
  auto* close = Own(new button(610, 516, 52, 36, kHeroScreenClose, "hsbtns.def", 0, 1, kButtonCloses, kKeyReturn, 0));
  close->AddHotKey(kKeyEscape);
  addText(*this, 371, 431, 66, 40, kHeroScreenQuestLogLabel, "smalfont.fnt", kAlignMiddle);
  addText(*this, 511, 431, 66, 40, kHeroScreenDismissLabel, "smalfont.fnt", kAlignMiddle);
  inert(Own(new bitmapBorder(8, 559, 656, 19, kHeroScreenStatusBar, "HeroBar.pcx", 0)));
  inert(addText(*this, 8, 561, 656, 17, kHeroScreenStatusText, "smalfont.fnt", kAlignCentre));
  AddOwnedWidgets();
  gHeroScreenWindow = this;
}

THeroScreenWindow::~THeroScreenWindow() {
  // The screen can close while an artifact is in hand, and by then it is in no slot of the hero.
  // It is given back before the hand is emptied, so shownHero must still be a valid hero when the
  // window is destroyed. Pressing another hero in the column is ignored while holding, so this is
  // the hero it was taken from.
  if (IsHoldingArtifact()) {
    if (shownHero) shownHero->GiveArtifact(gHeldArtifact, true);
    DropHeldArtifact();
  }
  if (gHeroScreenWindow == this) gHeroScreenWindow = nullptr;
  DeleteOwnedWidgets();
}

int THeroScreenWindow::CloseForNetwork(uiEvent* event) {
  // Recorded before the base class closes the window, since ShowHeroScreen reads result after the
  // modal run and treats every answer but kHeroScreenDismissed as a plain close.
  result = kHeroScreenClosedForNetwork;
  return CAdvPopup::CloseForNetwork(event);
}

void THeroScreenWindow::SetStatus(const std::string& text) {
  SetItemText(kHeroScreenStatusText, text);
  // Before the window is open only the text is stored. Afterwards just the bar and its text are
  // redrawn and that strip alone is sent to the screen; the rectangle is in screen coordinates,
  // hence the window's x and y are added.
  if (IsOpen()) {
    Redraw(false, kHeroScreenStatusBar, kHeroScreenStatusText);
    if (gWindowManager) gWindowManager->UpdateScreenRect(x + 8, y + 559, 656, 19);
  }
}

// Checks the id ranges of doll, backpack, skills and army first, then single ids, then the
// secondary skills. Anything unknown gives an empty line, and so does everything while an artifact
// is held. The shift argument matters only for an army slot, where it makes a move read as a
// split.
std::string THeroScreenWindow::StatusLine(int id, bool shift) const {
  const hero* h = shownHero;
  if (!h || IsHoldingArtifact()) return {};
  if (id >= kHeroScreenFirstDollSlot && id < kHeroScreenFirstDollSlot + hero::kDollSlots) {
    const artifactEntry& worn = h->doll[id - kHeroScreenFirstDollSlot];
    return worn.id >= 0 ? FormatArtifactName(worn) : std::string();
  }
  if (id >= kHeroScreenFirstBackpack && id < kHeroScreenFirstBackpack + kBackpackShown) {
    const int index = id - kHeroScreenFirstBackpack;
    return index < h->backpackCount && h->backpack[index].id >= 0 ? FormatArtifactName(h->backpack[index])
                                                                   : std::string();
  }
  if (id == kHeroScreenPortrait) {
    const int heroClass = std::clamp<int>(h->heroClass, 0, kHeroClassCount - 1);
    return FormatString(GeneralTextOrEmpty(kTextHeroLine).c_str(), h->name,
                        gHeroClassTraits[heroClass].name ? gHeroClassTraits[heroClass].name : "");
  }
  if (id == kHeroScreenDismiss) return FormatString(HeroScreenLine(kLineDismiss).c_str(), h->name);
  if (id >= kHeroScreenFirstSkillPicture && id < kHeroScreenFirstSkillPicture + 4) {
    static constexpr int kSkills[4] = {0, 1, 2, 3};
    const char* name = gPrimarySkillNames[kSkills[id - kHeroScreenFirstSkillPicture]];
    return FormatString(HeroScreenLine(kLinePrimarySkill).c_str(), name ? name : "");
  }
  if (id >= kHeroScreenFirstArmySlot && id < kHeroScreenFirstArmySlot + armyGroup::kSlots) {
    const armyGroup& army = h->army;
    const int s = id - kHeroScreenFirstArmySlot;
    const int selected = selectedSlot;
    // The line foretells what a left press would do. With slot 2 selected, slot 2 itself gives the
    // select line, an empty slot gives move or split, a slot with the same creature gives merge
    // and one with another creature gives swap. With nothing selected, only select or the empty
    // line remains.
    if (!occupied(army, s) && (!validSlot(selected) || !occupied(army, selected))) return HeroScreenLine(kLineEmptyOrSpecialty);
    if (!validSlot(selected) || !occupied(army, selected) || selected == s) {
      return FormatString(HeroScreenLine(kLineSelect).c_str(), CreatureNameOrEmpty(army.type[s], false));
    }
    const int moving = army.type[selected];
    if (!occupied(army, s)) {
      const bool split = splitMode || shift;
      return FormatString(HeroScreenLine(split ? kLineSplit : kLineMove).c_str(), CreatureNameOrEmpty(moving, true));
    }
    if (army.type[s] == moving) return FormatString(HeroScreenLine(kLineMerge).c_str(), CreatureNameOrEmpty(moving, true));
    return FormatString(HeroScreenLine(kLineSwap).c_str(), CreatureNameOrEmpty(moving, false));
  }
  switch (id) {
    case kHeroScreenSpecialtyTitle:
    case kHeroScreenSpecialtyPicture:
    case kHeroScreenSpecialtyText: return HeroScreenLine(kLineEmptyOrSpecialty);
    case kHeroScreenExperienceLabel:
    case kHeroScreenExperienceValue:
    case kHeroScreenExperiencePicture: return HeroScreenLine(kLineExperience);
    case kHeroScreenSpellPointsLabel:
    case kHeroScreenSpellPointsValue:
    case kHeroScreenSpellPointsPicture: return HeroScreenLine(kLineSpellPoints);
    case kHeroScreenMorale: {
      const int value = h->GetMorale(nullptr, false, true);
      // The three lines for good, neutral and bad morale must follow each other in the text table:
      // a value of 2 adds 0, a value of 0 adds 1 and a value of -1 adds 2. Luck below relies on
      // the same order.
      return HeroScreenLine(kLineMoraleGood + (value > 0 ? 0 : value == 0 ? 1 : 2));
    }
    case kHeroScreenLuck: {
      const int value = h->GetLuck(nullptr, false, true);
      return HeroScreenLine(kLineLuckGood + (value > 0 ? 0 : value == 0 ? 1 : 2));
    }
    case kHeroScreenArmyOptionClear: return HeroScreenLine(kLineOptionClear);
    case kHeroScreenArmyOptionSet: return HeroScreenLine(kLineOptionSet);
    case kHeroScreenArmyOptionToggle: return HeroScreenLine((h->armyOptions & 2) ? kLineOptionToggleOn : kLineOptionToggleOff);
    case kHeroScreenSplit: return FormatString(HeroScreenLine(kLineSplit).c_str(), GeneralTextOrEmpty(kTextCreatures).c_str());
    case kHeroScreenQuestLog: return HeroScreenLine(kLineQuestLog);
    case kHeroScreenClose: return HeroScreenLine(kLineClose);
    default: break;
  }
  if (id >= kHeroScreenFirstSecondaryPicture && id < kHeroScreenFirstSecondaryLevel + 8) {
    // One range test covers all the widgets of a skill, so their id blocks must lie a multiple of
    // eight apart with the level block last. The remainder is the list position: an offset of 13
    // from the first picture means position 5.
    const int position = (id - kHeroScreenFirstSecondaryPicture) % 8;
    const int skill = skillAtListPosition(*h, position);
    if (skill < 0) return {};
    return FormatString(HeroScreenLine(kLineSkill).c_str(), levelName(skillLevelOf(*h, skill)), skillName(skill));
  }
  return {};
}

void THeroScreenWindow::ShowArmy() {
  const hero* h = shownHero;
  if (!h) return;
  const armyGroup& army = h->army;
  const int selected = selectedSlot;
  // Stays -1 when nothing is selected, so that split mode then lights no occupied slot.
  const int selectedType = validSlot(selected) && occupied(army, selected) ? army.type[selected] : -1;
  for (int s = 0; s < armyGroup::kSlots; ++s) {
    const bool full = occupied(army, s);
    if (full) {
      // Creature portraits start at frame 2, after the highlight in frame 1: creature type 0 uses
      // frame 2.
      SetItemFrame(kHeroScreenFirstArmyPortrait + s, army.type[s] + 2);
      SetItemText(kHeroScreenFirstArmyCount + s, FormatString("%d", army.count[s]));
    }
    SetItemVisible(kHeroScreenFirstArmyPortrait + s, full);
    SetItemVisible(kHeroScreenFirstArmyCount + s, full);
    bool highlight = false;
    // Outside split mode only the selected stack is lit. In split mode the possible targets are
    // lit instead: every empty slot, and every other stack of the selected creature. With creature
    // 10 selected in slot 0, a second stack of type 10 lights up while slot 0 does not.
    if (!full) {
      highlight = splitMode;
    } else if (!splitMode) {
      highlight = s == selected;
    } else {
      highlight = s != selected && selectedType >= 0 && army.type[s] == selectedType;
    }
    SetItemVisible(kHeroScreenFirstArmySlot + s, highlight);
  }
  // Splitting needs a selected slot to take creatures from, and the local player's own turn.
  SetItemEnabled(kHeroScreenSplit, validSlot(selected) && currentPlayerIsLocalHuman());
}

void THeroScreenWindow::ShowArtifacts() {
  const hero* h = shownHero;
  if (!h) return;
  // Null when the hand is empty, in which case no slot is highlighted and each front widget simply
  // shows what is worn.
  const artifactTraits* held = IsHoldingArtifact() ? GetArtifactTraits(gHeldArtifact.id) : nullptr;
  for (int s = 0; s < hero::kDollSlots; ++s) {
    const int worn = h->doll[s].id;
    // Bit s of the mask says that the artifact may go into doll slot s: a mask of 6 has bits 1 and
    // 2 set and so allows slots 1 and 2.
    const bool fits = held && (held->slotMask & (1u << s)) != 0;
    const int front = kHeroScreenFirstDollSlot + s, back = kHeroScreenFirstWornLayer + s;
    // The front widget can show only one frame, so when it shows the highlight the worn artifact
    // moves to the back layer. Both branches set both layers, otherwise a picture from the
    // previous state would remain.
    if (fits) {
      SetItemFrame(front, kArtifactHighlightFrame);
      SetItemVisible(front, true);
      if (worn >= 0) SetItemFrame(back, worn);
      SetItemVisible(back, worn >= 0);
    } else {
      if (worn >= 0) SetItemFrame(front, worn);
      SetItemVisible(front, worn >= 0);
      SetItemVisible(back, false);
    }
  }
  for (int k = 0; k < kBackpackShown; ++k) {
    const bool full = k < h->backpackCount && h->backpack[k].id >= 0;
    if (full) SetItemFrame(kHeroScreenFirstBackpack + k, h->backpack[k].id);
    SetItemVisible(kHeroScreenFirstBackpack + k, full);
  }
  // With five entries or fewer the whole backpack is in view and the arrows have nothing to bring
  // in.
  const bool scrolls = h->backpackCount > kBackpackShown;
  SetItemEnabled(kHeroScreenBackpackLeft, scrolls);
  SetItemEnabled(kHeroScreenBackpackRight, scrolls);
}

// The first left press selects a stack and the second one acts: on the same slot it opens the
// creature's window, on another it merges, swaps, moves or splits. A right press on a stack opens
// the creature's window at once, whatever is selected.
void THeroScreenWindow::ClickArmySlot(int s, bool right, bool shift) {
  hero* h = shownHero;
  if (!h || !validSlot(s)) return;
  armyGroup& army = h->army;
  const int selected = selectedSlot;
  if ((right && occupied(army, s)) || (!right && s == selected && occupied(army, s))) {
    // The last stack may not be dismissed, which would leave the hero without an army, and a
    // preview allows no dismissal at all.
    const bool dismissAllowed = !preview && army.CountStacks() > 1;
    splitMode = false;
    // A right press leaves the selection alone. If the selected slot has become empty meanwhile,
    // the occupied tests treat it as no selection.
    if (!right) selectedSlot = -1;
    ShowArmySlot(&army, s, h, h->placement.GetTownUnder(), kCreatureViewX, kCreatureViewY, dismissAllowed, right);
    UpdateHeroScreenStats(*this, *h);
    ShowArmy();
    Redraw(true);
    return;
  }
  if (right) return;
  // Without a usable selection the press only selects, and an empty slot clears the selection. A
  // preview always ends here, so its army cannot be rearranged.
  if (!validSlot(selected) || !occupied(army, selected) || preview) {
    selectedSlot = occupied(army, s) ? s : -1;
  } else {
    const bool sameCreature = occupied(army, s) && army.type[s] == army.type[selected];
    if (!splitMode && !shift) {
      if (sameCreature) {
        // Counts stop at the int32 limit.
        const int64_t sum = int64_t{army.count[s]} + army.count[selected];
        // The whole selected stack joins the pressed one. Two stacks of 2000000000 and 500000000
        // would end as one of 2147483647.
        army.count[s] = static_cast<int32_t>(std::min<int64_t>(sum, INT32_MAX));
        army.ClearSlot(selected);
      } else {
        // Swapping with an empty slot is also how a stack moves, so there is no separate case for
        // it.
        armyGroup::SwapSlots(army, selected, army, s);
      }
    } else if (occupied(army, s) && !sameCreature) {
      // A stack cannot be divided onto a different creature, so even in split mode or with shift
      // the two stacks change places.
      armyGroup::SwapSlots(army, selected, army, s);
    } else {
      splitMode = false;
      // Reached only when the target is empty or holds the same creature. The selected slot is the
      // source and s the target.
      RunSplitWindow(army, selected, false, army, s, false);
    }
    // Each completed action ends both the split mode and the selection, so the next press starts
    // by selecting again.
    splitMode = false;
    selectedSlot = -1;
  }
  UpdateHeroScreenStats(*this, *h);
  ShowArmy();
  Redraw(true);
}

// With an artifact in hand a left press puts it into the slot and takes up what was there. With an
// empty hand it picks up the worn artifact, except in the slots that open the spell book or show a
// message. A right press with an empty hand explains the artifact.
void THeroScreenWindow::ClickDollSlot(int slot, bool right) {
  hero* h = shownHero;
  if (!h || slot < 0 || slot >= hero::kDollSlots) return;
  if (IsHoldingArtifact()) {
    if (right) return;
    const artifactTraits* held = GetArtifactTraits(gHeldArtifact.id);
    if (!held || (held->slotMask & (1u << slot)) == 0) return;
    // A copy is kept because unequipping clears the slot, and the entry is needed afterwards
    // either to put it back or to take it into the hand.
    const artifactEntry worn = h->doll[slot];
    // The slot is emptied before the new artifact is tried. A refusal therefore has to undo this
    // step, and the held artifact stays in hand.
    if (worn.id >= 0) h->UnequipArtifact(slot);
    if (!h->EquipArtifact(gHeldArtifact, slot)) {
      // Refused: what was worn goes back on.
      if (worn.id >= 0) h->EquipArtifact(worn, slot);
      return;
    }
    // What the slot held goes into the hand. For an empty slot that is an entry with a negative
    // id, so no separate case is needed.
    gHeldArtifact = worn;
  } else {
    const artifactEntry worn = h->doll[slot];
    if (worn.id < 0) return;
    if (right) {
      h->ShowArtifactInfo(worn, true);
      return;
    }
    // This and the war machine case come before the turn and preview test, so the book can be
    // opened for reading then too. Neither slot's artifact can be picked up here.
    if (slot == hero::kSpellBookSlot) {
      RunSpellbook(*h, nullptr, kBookToLook, false);
      return;
    }
    if (slot == hero::kFirstWarMachineSlot) {
      ShowRequester(GeneralTextOrEmpty(kTextWarMachineSlot).c_str(), kRequesterOk);
      return;
    }
    // Picking up is the step that starts a change, so it is barred here for previews and outside
    // the local player's turn.
    if (!currentPlayerIsLocalHuman() || preview) return;
    h->UnequipArtifact(slot);
    gHeldArtifact = worn;
  }
  // Everything that depends on the hand follows its change: the pointer shows the new content, the
  // skills, morale and luck are read anew, and the highlights of fitting slots change.
  ShowHeldArtifactPointer();
  UpdateHeroScreenStats(*this, *h);
  ShowArtifacts();
  Redraw(true);
}

// Takes an entry out of the backpack or inserts the held artifact at the pressed place. The entry
// number can index the backpack directly because the arrows rotate the entries themselves.
void THeroScreenWindow::ClickBackpack(int entry, bool right) {
  hero* h = shownHero;
  if (!h || entry < 0 || entry >= kBackpackShown) return;
  if (!IsHoldingArtifact()) {
    if (entry >= h->backpackCount || h->backpack[entry].id < 0) return;
    if (right) {
      h->ShowArtifactInfo(h->backpack[entry], true);
      return;
    }
    if (!currentPlayerIsLocalHuman() || preview) return;
    // Copied before the removal, after which this place may hold another entry or none.
    gHeldArtifact = h->backpack[entry];
    h->RemoveBackpackArtifact(entry);
  } else {
    if (right) return;
    // When the backpack refuses the artifact, the hero's message says why and the artifact stays
    // in hand.
    if (!h->AddToBackpack(gHeldArtifact, entry)) {
      ShowRequester(h->GetBackpackMessage(gHeldArtifact.id).c_str(), kRequesterOk);
      return;
    }
    // Emptied only after the insertion succeeded; from here on the backpack holds the artifact,
    // and keeping it in hand as well would double it.
    gHeldArtifact = artifactEntry{};
  }
  ShowHeldArtifactPointer();
  UpdateHeroScreenStats(*this, *h);
  ShowArtifacts();
  Redraw(true);
}

// Right presses only show help texts. Left clicks act for all buttons but two: the close button
// works through its own kind, and dismissal is handled in HandleMessage because it must rewrite
// the event to close the window.
void THeroScreenWindow::OnButton(int id, bool right) {
  hero* h = shownHero;
  if (!h) return;
  if (right) {
    switch (id) {
      case kHeroScreenArmyOptionClear: ShowRequester(HeroScreenLine(kLineOptionClearHelp).c_str(), kRequesterPopup); break;
      case kHeroScreenArmyOptionSet: ShowRequester(HeroScreenLine(kLineOptionSetHelp).c_str(), kRequesterPopup); break;
      case kHeroScreenArmyOptionToggle: ShowRequester(HeroScreenLine(kLineOptionToggleHelp).c_str(), kRequesterPopup); break;
      case kHeroScreenSplit: ShowRequester(HeroScreenLine(kLineSplitHelp).c_str(), kRequesterPopup); break;
      case kHeroScreenQuestLog: ShowRequester(HeroScreenLine(kLineQuestLog).c_str(), kRequesterPopup); break;
      case kHeroScreenDismiss: ShowRequester(HeroScreenLine(kLineDismissHelp).c_str(), kRequesterPopup); break;
      default: break;
    }
    return;
  }
  switch (id) {
    case kHeroScreenBackpackLeft:
    case kHeroScreenBackpackRight:
      // The cast gives both branches the type void, which the conditional operator needs since
      // only one of the two methods returns a value.
      id == kHeroScreenBackpackLeft ? h->RotateBackpackLeft() : static_cast<void>(h->RotateBackpackRight());
      ShowArtifacts();
      Redraw(true);
      break;
    case kHeroScreenArmyOptionClear:
    case kHeroScreenArmyOptionSet:
    case kHeroScreenArmyOptionToggle:
      // Bit 0 belongs to the clear and set buttons, which act as a pair; bit 1 is flipped by the
      // third. Starting from 1, the toggle gives 3, and clear then gives 2.
      if (id == kHeroScreenArmyOptionClear) h->armyOptions &= ~1;
      if (id == kHeroScreenArmyOptionSet) h->armyOptions |= 1;
      if (id == kHeroScreenArmyOptionToggle) h->armyOptions ^= 2;
      // A full refresh is needed because the three buttons' pressed states are derived from the
      // bits there.
      UpdateHeroScreen(*this);
      Redraw(true);
      break;
    case kHeroScreenSplit:
      // Only arms the split: ShowArmy now lights the possible targets, and the next left press on
      // a slot chooses one or ends the mode.
      splitMode = true;
      ShowArmy();
      Redraw(true);
      break;
    case kHeroScreenQuestLog:
      if (h->owner >= 0) ShowQuestLog(h->owner);
      break;
    default: break;
  }
}

// Handles presses on everything that is not a button. Doll, backpack and army are tried first
// because they still respond while an artifact is held. For the rest, a right press differs from a
// left one mostly in the requester's style.
void THeroScreenWindow::OnItem(int id, bool right) {
  hero* h = shownHero;
  if (!h) return;
  const bool holding = IsHoldingArtifact();
  const int style = right ? kRequesterPopup : kRequesterOk;
  if (id >= kHeroScreenFirstDollSlot && id < kHeroScreenFirstDollSlot + hero::kDollSlots) {
    return ClickDollSlot(id - kHeroScreenFirstDollSlot, right);
  }
  if (id >= kHeroScreenFirstBackpack && id < kHeroScreenFirstBackpack + kBackpackShown) {
    return ClickBackpack(id - kHeroScreenFirstBackpack, right);
  }
  if (id >= kHeroScreenFirstArmySlot && id < kHeroScreenFirstArmySlot + armyGroup::kSlots) {
    // Shift is passed as false because HandleMessage sends army presses to ClickArmySlot itself,
    // with the state of the keys.
    return ClickArmySlot(id - kHeroScreenFirstArmySlot, right, false);
  }
  // The hero's own items ignore clicks while an artifact is held.
  if (holding) return;
  if (id == kHeroScreenPortrait) {
    int entry = -1;
    // Two heroes have a biography of their own in one scenario of one campaign each. These
    // entries, 128 and 129, take precedence over the entry found by hero id.
    if (gIsCampaignGame && gGame && h->id == 4 && gGame->campaign.campaignId == 1 && gGame->campaign.scenarioIndex == 0) {
      entry = 128;
    } else if (gIsCampaignGame && gGame && h->id == 5 && gGame->campaign.campaignId == 3 &&
               gGame->campaign.scenarioIndex == 2) {
      entry = 129;
    }
    std::string text;
    if (entry >= 0) {
      text = gHeroBiographies[entry] ? gHeroBiographies[entry] : "";
    } else if (IsValidHeroId(h->id) && std::string(h->name) == gHeroTraits[h->id].name) {
      // The biography is used only while the hero still bears the name from the traits table. A
      // renamed hero shows just the name.
      text = gHeroBiographies[h->id] ? gHeroBiographies[h->id] : "";
    } else {
      text = h->name;
    }
    ShowRequester(text.c_str(), style);
    return;
  }
  if (id >= kHeroScreenFirstSkillPicture && id < kHeroScreenFirstSkillPicture + 4) {
    h->ShowPrimarySkillInfo(id - kHeroScreenFirstSkillPicture, right);
    return;
  }
  if (id == kHeroScreenSpecialtyTitle || id == kHeroScreenSpecialtyPicture || id == kHeroScreenSpecialtyText) {
    const heroSpecialty* specialty = GetHeroSpecialty(h->id);
    ShowRequester(specialty && specialty->specialtyText[1] ? specialty->specialtyText[1] : "", style);
    return;
  }
  if (id == kHeroScreenExperienceLabel || id == kHeroScreenExperienceValue || id == kHeroScreenExperiencePicture) {
    // Held to the int range because the text is formatted with an int, while the threshold is
    // worked out in 64 bits.
    const int64_t next = std::clamp<int64_t>(GetExperienceForLevel(h->level + 1), INT32_MIN, INT32_MAX);
    ShowRequester(FormatString(GeneralTextOrEmpty(kTextExperience).c_str(), int{h->level}, static_cast<int>(next),
                               h->experience)
                      .c_str(),
                  style);
    return;
  }
  if (id == kHeroScreenSpellPointsLabel || id == kHeroScreenSpellPointsValue || id == kHeroScreenSpellPointsPicture) {
    ShowRequester(FormatString(GeneralTextOrEmpty(kTextSpellPoints).c_str(), h->name, int{h->spellPoints},
                               h->GetMaxSpellPoints())
                      .c_str(),
                  style);
    return;
  }
  if (id == kHeroScreenMorale || id == kHeroScreenLuck) {
    if (gGame) id == kHeroScreenMorale ? ShowMoraleExplanation(*gGame, *h, style) : ShowLuckExplanation(*gGame, *h, style);
    return;
  }
  if (id >= kHeroScreenFirstListHero && id < kHeroScreenFirstListHero + kHeroScreenListLength) {
    const player* owner = localPlayer();
    // The row counts from the first listed hero: with heroListFirst at 2, the third row stands for
    // position 4. Positions past the player's last hero are ignored.
    const int position = heroListFirst + id - kHeroScreenFirstListHero;
    if (!owner || position >= listedHeroCount(*owner)) return;
    hero* other = heroOfId(owner->heroes[position]);
    if (!other) return;
    if (right) {
      ShowQuickHeroAt(*other, 2, kQuickViewX, kQuickViewY, true);
    } else if (selectedSlot < 0) {
      // Switching is refused while an army slot is selected, since selectedSlot would then refer
      // to the new hero's army. listIndex changes with the hero so that the frame follows.
      shownHero = other;
      listIndex = position;
      UpdateHeroScreen(*this);
      Redraw(true);
    }
    return;
  }
  if (id >= kHeroScreenFirstSecondaryPicture && id < kHeroScreenFirstSecondaryLevel + 8) {
    const int skill = skillAtListPosition(*h, (id - kHeroScreenFirstSecondaryPicture) % 8);
    if (skill < 0) return;
    const int level = skillLevelOf(*h, skill);
    const char* text = SecondarySkillLevelText(skill, level - 1);
    // Each skill has three frames, one per level, after three leading frames: skill 0 at level 1
    // is frame 3, and skill 2 at level 3 is frame 11. The text index counts levels from 0, hence
    // level - 1.
    ShowRequester(text ? text : "", style, -1, -1, kPictureSecondarySkill, 3 * skill + level + 2);
  }
}

int THeroScreenWindow::HandleMessage(uiEvent* event) {
  // The base class sees each event first, and any answer other than zero ends the handling here.
  if (const int answer = CAdvPopup::HandleMessage(event)) return answer;
  if (event->type == kEventMouseMove) {
    const int id = WidgetIdAt(event->x, event->y);
    // The status line is rebuilt only when the pointer reaches another widget, which spares a
    // redraw on every small movement.
    if (id != hovered_) {
      hovered_ = id;
      SetStatus(StatusLine(id, (event->flags & 3) != 0));
    }
    return kEventNotTaken;
  }
  if (event->type == kEventKeyDown || event->type == kEventKeyUp) {
    if (event->keySymbol() == kKeyLeftShift || event->keySymbol() == kKeyRightShift) {
      // Shift can change the meaning of an army slot from move to split while the pointer rests,
      // so the line is rebuilt for the last widget pointed at. The type of the event tells whether
      // the key is now down.
      SetStatus(StatusLine(hovered_, event->type == kEventKeyDown));
    }
    return kEventNotTaken;
  }
  if (event->type != kEventCommand || !shownHero) return kEventNotTaken;
  const int id = event->itemId;
  const bool right = (event->flags & kEventFromRightButton) != 0;
  // Buttons and other widgets react at different moments: buttons act on a completed click, the
  // rest already on the press. An id without a widget counts as not a button, since casting a null
  // pointer yields null.
  const bool isButton = dynamic_cast<button*>(FindWidget(id)) != nullptr;
  if (isButton) {
    if (right && (event->subtype == kCommandPressed || event->subtype == kCommandHelp)) {
      OnButton(id, true);
      return kEventTaken;
    }
    if (event->subtype != kCommandClicked || right) return kEventNotTaken;
    if (id == kHeroScreenDismiss) {
      ShowRequester(GeneralTextOrEmpty(kTextDismiss).c_str(), kRequesterOkCancelPair);
      if (gWindowManager && gWindowManager->modalResult == kRequesterAnswerPairOk) {
        // Confirming only records the answer and turns this event into the command that closes the
        // dialog. The hero is removed later by ShowHeroScreen, when the window no longer exists.
        result = kHeroScreenDismissed;
        gWindowManager->modalResult = result;
        event->subtype = kCommandClose;
        event->itemId = kDialogClosedByCommand;
        return kEventAct;
      }
      return kEventTaken;
    }
    OnButton(id, false);
    return kEventTaken;
  }
  if (event->subtype == kCommandPressed || (event->subtype == kCommandHelp && right)) {
    if (id >= kHeroScreenFirstArmySlot && id < kHeroScreenFirstArmySlot + armyGroup::kSlots) {
      // Shift counts only for a left press, where it splits without the split button having been
      // used.
      ClickArmySlot(id - kHeroScreenFirstArmySlot, right, !right && (event->flags & 3) != 0);
    } else {
      OnItem(id, right);
    }
    return kEventTaken;
  }
  return kEventNotTaken;
}

// ---- what the window shows ----

bool HeroScreenMayDismiss(const hero& shown, bool noDismiss, bool preview) {
  // Standing in a town rules out dismissal as well, whoever the hero is.
  if (noDismiss || preview || shown.placement.GetTownUnder()) return false;
  // The hero named by the map's loss condition cannot be dismissed.
  if (gGame && gGame->header.loss.kind == 1 && gGame->header.loss.hero == shown.id) return false;
  const player* owner = localPlayer();
  // The player must keep something: with a town the last hero may go, without one at least two
  // heroes are needed.
  return owner && (owner->townCount > 0 || owner->heroCount > 1);
}

// Kept apart from the full refresh because army and artifact changes call it after each action:
// what is worn and who marches along can alter these values.
void UpdateHeroScreenStats(THeroScreenWindow& window, const hero& shown) {
  for (int k = 0; k < 4; ++k) {
    window.SetItemText(kHeroScreenFirstSkillValue + k, FormatString("%d", shown.GetPrimarySkill(k)));
  }
  // Morale and luck run to both sides of zero while frames start at 0: a value of -1 shows frame
  // 2, and 0 shows frame 3.
  window.SetItemFrame(kHeroScreenMorale, shown.GetMorale(nullptr, false, true) + 3);
  window.SetItemFrame(kHeroScreenLuck, shown.GetLuck(nullptr, false, true) + 3);
}

void UpdateHeroScreenListSlot(THeroScreenWindow& window, int k) {
  if (k < 0 || k >= kHeroScreenListLength) return;
  const player* owner = localPlayer();
  const int position = window.heroListFirst + k;
  const int item = kHeroScreenFirstListHero + k;
  // Null for rows past the player's last hero and for an invalid id; such a row is hidden below.
  const hero* listed = owner && position < listedHeroCount(*owner) ? heroOfId(owner->heroes[position]) : nullptr;
  if (listed) {
    // The command carries a bare pointer to the characters, so the name is kept in a variable that
    // outlives the call.
    const std::string name = HeroPortraitName(listed->portrait, false);
    window.SendCommand(kEventCommand, kCommandSetPicture, item, reinterpret_cast<intptr_t>(name.c_str()));
    window.SetItemShown(item, true);
  } else {
    window.SetItemShown(item, false);
  }
  // This only places and shows the frame and never hides it. UpdateHeroScreenList hides it first,
  // so it stays hidden when the current hero is not among the rows shown.
  if (listed && position == window.listIndex) {
    if (widget* frame = window.FindWidget(kHeroScreenListFrame)) {
      frame->y = kListY + kListStep * k;
      frame->SetVisible(true);
    }
  }
}

void UpdateHeroScreenList(THeroScreenWindow& window) {
  window.SetItemVisible(kHeroScreenListFrame, false);
  for (int k = 0; k < kHeroScreenListLength; ++k) UpdateHeroScreenListSlot(window, k);
}

// Refreshes the whole window from the hero's record without drawing it, so callers redraw
// afterwards. The order matters towards the end: several steps enable buttons by the hero's state,
// and the last block takes that back when it is not the local player's turn.
void UpdateHeroScreen(THeroScreenWindow& window) {
  hero* h = window.shownHero;
  if (!h) return;
  const int local = gGame ? gGame->GetLocalPlayerIndex() : 0;
  if (auto* background = dynamic_cast<bitmapBorder*>(window.FindWidget(kHeroScreenBackground))) {
    // Clamped because the local player's index may lie outside the range of players, which
    // localPlayer also allows for.
    background->SetPlayerColor(std::clamp(local, 0, kPlayerCount - 1));
  }
  window.SetItemText(kHeroScreenName, h->name);
  const int heroClass = std::clamp<int>(h->heroClass, 0, kHeroClassCount - 1);
  window.SetItemText(kHeroScreenLevelLine,
                     FormatString(GeneralTextOrEmpty(kTextLevelLine).c_str(), int{h->level},
                                  gHeroClassTraits[heroClass].name ? gHeroClassTraits[heroClass].name : ""));
  // A previewed hero may belong to nobody, so the column of the player's heroes and its frame are
  // hidden.
  if (window.preview) {
    window.SetItemVisible(kHeroScreenListFrame, false);
    for (int k = 0; k < kHeroScreenListLength; ++k) window.SetItemShown(kHeroScreenFirstListHero + k, false);
  } else {
    UpdateHeroScreenList(window);
  }
  for (int s = 0; s < armyGroup::kSlots; ++s) window.SetItemVisible(kHeroScreenFirstArmySlot + s, false);
  window.SetItemEnabled(kHeroScreenDismiss, HeroScreenMayDismiss(*h, window.noDismiss, window.preview));
  const std::string portrait = HeroPortraitName(h->portrait, true);
  window.SendCommand(kEventCommand, kCommandSetPicture, kHeroScreenPortrait, reinterpret_cast<intptr_t>(portrait.c_str()));
  UpdateHeroScreenStats(window, *h);
  window.SetItemFrame(kHeroScreenSpecialtyPicture, std::clamp(h->id, 0, hero::kIds - 1));
  window.SetItemText(kHeroScreenSpecialtyText, h->GetSpecialtyText());
  window.SetItemText(kHeroScreenExperienceValue, FormatString("%d", h->experience));
  const bool bitZero = (h->armyOptions & 1) != 0;
  // Exactly one of the two buttons appears pressed, as both show the same bit.
  window.SetItemPressed(kHeroScreenArmyOptionSet, bitZero);
  window.SetItemPressed(kHeroScreenArmyOptionClear, !bitZero);
  const bool tactics = h->HasSecondarySkill(kHeroScreenTacticsSkill);
  window.SetItemEnabled(kHeroScreenArmyOptionToggle, tactics);
  if (widget* toggle = window.FindWidget(kHeroScreenArmyOptionToggle)) {
    // The shading flag is set along with the enabled state, and it must be cleared again when
    // switching to a hero who has the skill.
    tactics ? toggle->flags &= ~kWidgetShaded : toggle->flags |= kWidgetShaded;
  }
  // The stored bit is left as it is for a hero without the skill; only the button ignores it.
  window.SetItemPressed(kHeroScreenArmyOptionToggle, tactics && (h->armyOptions & 2) != 0);
  window.SetItemText(kHeroScreenSpellPointsValue, FormatString("%d/%d", int{h->spellPoints}, h->GetMaxSpellPoints()));
  window.SetItemFrame(kHeroScreenCrest, h->owner >= 0 && h->owner < kPlayerCount ? h->owner : kNoOwnerCrest);
  window.ShowArmy();
  for (int k = 0; k < 8; ++k) {
    const int skill = skillAtListPosition(*h, k);
    const bool shown = skill >= 0;
    if (shown) {
      const int level = skillLevelOf(*h, skill);
      window.SetItemFrame(kHeroScreenFirstSecondaryPicture + k, 3 * skill + level + 2);
      window.SetItemText(kHeroScreenFirstSecondaryName + k, skillName(skill));
      window.SetItemText(kHeroScreenFirstSecondaryLevel + k, levelName(level));
    }
    // Unused places hide picture, name and level together, because texts from a hero viewed before
    // would otherwise remain.
    window.SetItemShown(kHeroScreenFirstSecondaryPicture + k, shown);
    window.SetItemShown(kHeroScreenFirstSecondaryName + k, shown);
    window.SetItemShown(kHeroScreenFirstSecondaryLevel + k, shown);
  }
  window.ShowArtifacts();
  // The split button is off unless a slot is selected; in that case the second ShowArmy call works
  // out its state again.
  window.SetItemEnabled(kHeroScreenSplit, false);
  if (window.selectedSlot >= 0) window.ShowArmy();
  const bool ourTurn = currentPlayerIsLocalHuman();
  // Has to come last, since the code above enables some of these same items without regard to
  // whose turn it is.
  if (!ourTurn) {
    for (int s = 0; s < armyGroup::kSlots; ++s) window.SetItemEnabled(kHeroScreenFirstArmySlot + s, false);
    window.SetItemEnabled(kHeroScreenSplit, false);
    window.SetItemEnabled(kHeroScreenDismiss, false);
    window.SetItemEnabled(kHeroScreenArmyOptionClear, false);
    window.SetItemEnabled(kHeroScreenArmyOptionSet, false);
    window.SetItemEnabled(kHeroScreenArmyOptionToggle, false);
  }
}

// ---- opening ----

int ShowHeroScreen(int heroId, bool noDismiss, bool skipMapRedraw, bool waitForClick, bool preview) {
  // Shows the hero and answers 1 only if the hero was dismissed; every other outcome, an invalid
  // hero included, answers 0.
  player* owner = localPlayer();
  hero* shown = heroOfId(heroId);
  // A preview may show a hero of nobody's, as the tavern's offers are.
  if (!owner || !shown || (!preview && owner->FindHero(heroId) < 0)) return 0;
  // The hand is global, so it is emptied here and the screen starts without an artifact left from
  // elsewhere.
  gHeldArtifact = artifactEntry{};
  GameEvents().ReleaseUnusedAmbientSamples(kAmbientSamplesKept);
  int answer = 0;
  // The hero may be switched in the column.
  hero* last = shown;
  {
    // The window lives only inside this block. Its destructor may return a held artifact to the
    // hero, and that must happen before the movement is worked out or the hero is removed below.
    THeroScreenWindow window;
    window.shownHero = shown;
    window.noDismiss = noDismiss;
    window.preview = preview;
    window.HandleHotKey(kScreenTextsHero);
    if (currentPlayerIsLocalHuman() && gTurn.currentPlayer && gTurn.currentPlayer->selectedHero == heroId) {
      GameEvents().PutCurrentHeroOnMap();
    }
    // For a previewed hero the player does not own, this is negative and matches no row of the
    // column.
    window.listIndex = owner->FindHero(heroId);
    UpdateHeroScreen(window);
    if (waitForClick) {
      // This way the window is only shown until a click and answer stays 0; the result is read
      // only after a modal run.
      if (gWindowManager) gWindowManager->WaitForClick(&window);
    } else {
      window.RunModal();
      answer = window.result;
      GameEvents().InvalidatePathSearch();
    }
    // The pointer is copied out because the window is gone when the code below needs the hero.
    if (window.shownHero) last = window.shownHero;
  }
  if (answer != kHeroScreenDismissed) {
    // Each army shown may have changed, and with it the day's movement.
    shown->maxMovement = shown->GetMaxMovementNow();
    // When the player switched heroes, this is the one on view at closing; otherwise it is the
    // same hero as shown and the value is simply worked out again.
    last->maxMovement = last->GetMaxMovementNow();
    return 0;
  }
  // Dismissal applies to the hero on view when the button was pressed, which need not be the one
  // the screen was opened with.
  last->RemoveFromPlayer(true, false);
  // With skipMapRedraw the hero is still removed, but the map view and the hero list are left as
  // they were for the caller to refresh.
  if (!skipMapRedraw) {
    GameEvents().FadeDismissedHero();
    GameEvents().RedrawMapView();
    GameEvents().UpdateHeroList();
  }
  return 1;
}
