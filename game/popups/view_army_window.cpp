// The creature information window's forms, its help and buttons, and the
// army slot view that acts on its result.
#include "game/popups/view_army_window.h"

#include "game/heroes/creature_sprite_groups.h"
#include "game/heroes/creature_table.h"
#include "game/heroes/hero_record.h"
#include "game/heroes/hero_specialties.h"
#include "game/heroes/spell_table.h"
#include "game/resources/font.h"
#include "game/resources/text_tables.h"
#include "game/shell/format.h"
#include "game/shell/idle_pump.h"
#include "game/shell/key_symbols.h"
#include "game/shell/timing.h"
#include "game/state/army_group.h"
#include "game/state/game.h"
#include "game/state/player.h"
#include "game/state/turn_state.h"
#include "game/town/building_tables.h"
#include "game/town/town_record.h"
#include "game/ui/border.h"
#include "game/ui/button.h"
#include "game/ui/hero_window.h"
#include "game/ui/icon_widget.h"
#include "game/ui/mouse_manager.h"
#include "game/ui/requester.h"
#include "game/ui/text_widget.h"
#include "game/ui/window_manager.h"

#include <algorithm>
#include <vector>

// Shows a creature information window for an army slot, a bare creature type or a battle stack,
// and carries out an upgrade or dismissal chosen in it. Each Init method fills the window's
// members and a set of current values, then hands them to Build, which makes the widgets, so
// whatever Build reads must be set first. While the window is open, HandleMessage turns hovering
// into status text, right clicks into help and left clicks into calls of OnClick. OnClick leaves
// the chosen button's id in the window manager's modalResult, and ShowArmySlot acts on that result
// once the window has closed.
const char* const gCreatureBackgrounds[9] = {"CrBkgNeu.pcx", "CrBkgCas.pcx", "CrBkgRam.pcx",
                                              "CrBkgTow.pcx", "CrBkgInf.pcx", "CrBkgNec.pcx",
                                              "CrBkgDun.pcx", "CrBkgStr.pcx", "CrBkgFor.pcx"};

// The neutral picture sits at index 0, so a faction is shifted up by one: faction 0 takes
// CrBkgCas.pcx and faction 7 takes CrBkgFor.pcx. An unknown creature, or a faction outside 0 to 7,
// falls back to the neutral one.
const char* CreatureBackground(int creature) {
  const creatureTraits* traits = GetCreatureTraits(creature);
  const int faction = traits ? traits->faction : -1;
  return gCreatureBackgrounds[faction >= 0 && faction < 8 ? faction + 1 : 0];
}

namespace {

constexpr int kWindowWidth = 298, kWindowHeight = 311;
constexpr int kCreatureResource = 119;  // its damage grows with the hero's attack
// Limits only the figures shown; the speeds themselves are not changed.
constexpr int kMaxShownSpeed = 20;

constexpr int kHelpSection = 9;
// Must cover the highest row GetHelpRow returns, which is 14, or helpRow would refuse it.
constexpr int kHelpRows = 15;

constexpr int kTextShots = 199, kTextDamage = 200, kTextHealthLeft = 201, kTextHealth = 389, kTextSpeed = 194;
constexpr int kTextSpellRounds = 611, kTextSpellLasting = 680;
constexpr int kPortraitFrameTime = 100;
constexpr int kShownSpells = 3;
constexpr int kTextUpgradeQuestion = 208, kTextDismissQuestion = 13;

// Shows one figure when nothing alters the base: 8 and 8 give "8", while 8 and 11 give "8(11)".
std::string pair(int base, int current) {
  return base == current ? FormatString("%d", base) : FormatString("%d(%d)", base, current);
}
int clampSkill(int value) { return std::clamp(value, 0, 99); }

// Sections are numbered from 1, hence the minus one on the index. A row of -1 from GetHelpRow, or
// a table shorter than expected, gives null, so callers must test the result.
const HelpTextPair* helpRow(int row) {
  if (row < 0 || row >= kHelpRows) return nullptr;
  const std::vector<HelpTextPair>& block = gHelpText[kHelpSection - 1];
  return static_cast<size_t>(row) < block.size() ? &block[static_cast<size_t>(row)] : nullptr;
}

// All seven resources must suffice, and having no current player counts as unable to pay.
// ShowArmySlot relies on that before it touches the player's resources.
bool canPay(const int32_t cost[7]) {
  if (!gTurn.currentPlayer) return false;
  for (int i = 0; i < 7; ++i) {
    if (gTurn.currentPlayer->resources[i] < cost[i]) return false;
  }
  return true;
}

}  // namespace

TViewArmyWindow::TViewArmyWindow(int x, int y) : CAdvPopup(x, y, kWindowWidth, kWindowHeight, kWindowFlags) {}

TViewArmyWindow::~TViewArmyWindow() { DeleteOwnedWidgets(); }

// A label and its value have neighbouring ids and share a row, so 205 and 206 both give 2. Rows 9,
// 10 and 11 (morale, luck and the spell icons) get special treatment from ShowRowHelp or
// StatusTextOf; -1 means the item has no help.
int TViewArmyWindow::GetHelpRow(int itemId) {
  switch (itemId) {
    case 203: return 0;
    case 204: return 1;
    case 205: case 206: return 2;
    case 207: case 208: return 3;
    case 209: case 210: return 4;
    case 211: case 212: return 5;
    case 213: case 214: return 6;
    case 215: case 216: return 7;
    case 217: case 218: return 8;
    case 219: return 9;
    case 220: return 10;
    case 221: case 222: case 223: return 11;
    case kViewArmyDismiss: return 12;
    case kViewArmyUpgrade: return 13;
    case kViewArmyOk: return 14;
    default: return -1;
  }
}

// Reads creatureType, count, the morale and luck members, the spell icons and the button flags, so
// an Init method has to set them beforehand. It only adds widgets and clears no earlier ones, so a
// window should be initialised once.
void TViewArmyWindow::Build(const values& current, int colourPlayer, bool slotForm) {
  const creatureTraits* traits = GetCreatureTraits(creatureType);
  // An unknown creature gets an empty record, which lets the rows below read base values without
  // testing for null each time.
  const creatureTraits base = traits ? *traits : creatureTraits{};
  auto* background =
      Own(new bitmapBorder(0, 0, kWindowWidth, kWindowHeight, kViewArmyBackground, "CrStkPU.pcx", kTintedPicture));
  background->SetPlayerColor(colourPlayer);
  Own(new textWidget(20, 21, 258, 19, CreatureNameOrEmpty(creatureType, !singularName_), "smalfont.fnt", 7,
                     kViewArmyName, kAlignCentre | kAlignMiddle, 0));
  Own(new bitmapBorder(21, 48, 100, 130, 202, CreatureBackground(creatureType), 0));
  Own(new iconWidget(21, 48, 100, 130, kViewArmyPortrait, traits ? base.spriteName : "", 0, kGroupStanding, false, 0,
                     kIconStylePictureBox));
  // The creature type form sets the count to 0 and so shows no number.
  if (count > 0) {
    Own(new textWidget(21, 160, 100, 20, FormatString("%d", count).c_str(), "Verd10B.fnt", 4, kViewArmyCount,
                       kAlignRight | kAlignBottom, 0));
  }
  // Label and value are laid over the same 122-pixel box, one at the left and one at the right.
  // The value's id must be the label's plus one, because GetHelpRow pairs them that way.
  auto row = [&](int labelId, int y, const std::string& label, const std::string& value) {
    Own(new textWidget(154, y, 122, 17, label.c_str(), "smalfont.fnt", 1, labelId, kAlignMiddle, 0));
    Own(new textWidget(154, y, 122, 17, value.c_str(), "smalfont.fnt", 1, labelId + 1, kAlignRight | kAlignMiddle,
                       0));
  };
  row(205, 48, gPrimarySkillNames[0] ? gPrimarySkillNames[0] : "", pair(base.attack, current.attack));
  row(207, 66, gPrimarySkillNames[1] ? gPrimarySkillNames[1] : "", pair(base.defence, current.defence));
  // A negative shooter value leaves the decision to the creature's own flag; the battle form
  // passes 0 or 1 and so overrides it.
  const bool shooter = current.shooter >= 0 ? current.shooter != 0 : (base.flags & kCreatureShoots) != 0;
  if (shooter) row(209, 85, GeneralTextOrEmpty(kTextShots), pair(base.shots, current.shots));
  row(211, 104, GeneralTextOrEmpty(kTextDamage),
      current.minDamage == current.maxDamage ? FormatString("%d", current.minDamage)
                                             : FormatString("%d - %d", current.minDamage, current.maxDamage));
  row(213, 123, GeneralTextOrEmpty(kTextHealth), pair(base.hitPoints, current.health));
  // A negative value means there is no such figure, and the row is left out.
  if (current.healthLeft >= 0) {
    row(215, 142, GeneralTextOrEmpty(kTextHealthLeft), FormatString("%d", current.healthLeft));
  }
  // Both speeds are capped before they are compared: 19 and 22 read "19(20)", while 21 and 23 read
  // just "20".
  row(217, 161, GeneralTextOrEmpty(kTextSpeed),
      pair(std::clamp(base.speed, 0, kMaxShownSpeed), std::clamp(current.speed, 0, kMaxShownSpeed)));
  if (hasMoraleAndLuck) {
    // Values from -3 to 3 map to frames 0 to 6, so -1 shows frame 2. Anything beyond is held to
    // the end frames, while the member keeps its full value.
    Own(new iconWidget(23, 189, 42, 38, kViewArmyMorale, "imrl42.def", std::clamp(morale, -3, 3) + 3, 0, false, 0,
                       kIconStyleSprite));
    Own(new iconWidget(77, 189, 42, 38, kViewArmyLuck, "ilck42.def", std::clamp(luck, -3, 3) + 3, 0, false, 0,
                       kIconStyleSprite));
  }
  // A negative id marks an unused place, which stays blank without moving the others; places start
  // at x 127, 179 and 231. The picture's frame is the spell id plus one.
  for (int i = 0; i < kShownSpells; ++i) {
    if (iconSpells[i] < 0) continue;
    Own(new iconWidget(127 + 52 * i, 186, 48, 36, kViewArmyFirstSpell + i, "spellint.def", iconSpells[i] + 1, 0, false,
                       0, kIconStyleSprite));
  }
  if (interactive) {
    Own(new bitmapBorder(215, 237, 66, 32, 225, "Box64x30.pcx", 0));
    auto* ok = Own(new button(216, 238, 64, 30, kViewArmyOk, "iOKAY.def", 0, 1, kButtonNoClose, kKeyEscape, 2));
    ok->AddHotKey(kKeyReturn);
  }
  if (hasUpgrade) Own(new button(75, 237, 46, 32, kViewArmyUpgrade, "iViewCr.def", 0, 1, kButtonNoClose, 'u', 2));
  if (hasDismiss) Own(new button(20, 237, 46, 32, kViewArmyDismiss, "iViewCr2.def", 0, 1, kButtonNoClose, 'd', 2));
  // The ability text covers the area where the upgrade and dismiss buttons stand, so the slot form
  // drops it as soon as either button is present.
  if (base.abilityText && *base.abilityText && (!slotForm || (!hasUpgrade && !hasDismiss))) {
    Own(new textWidget(20, 232, 192, 41, base.abilityText, "smalfont.fnt", 4, -1, 0, 0));
  }
  Own(new bitmapBackedTextWidget(7, 285, 284, 19, "", "smalfont.fnt", "VARBack.pcx", 1, kViewArmyStatus,
                                 kAlignCentre));
  AddOwnedWidgets();
}

// Returns false for a null army or a slot out of range, before any widget is made; the caller must
// not show the window then. Bonuses are worked out here from the commander, unlike the battle
// form, which receives finished figures.
bool TViewArmyWindow::InitForArmySlot(const armyGroup* army, int slot, const hero* commander, const town* place,
                                      int target, bool dismissAllowed, bool isInteractive) {
  if (!army || slot < 0 || slot >= armyGroup::kSlots) return false;
  creatureType = army->type[slot];
  count = army->count[slot];
  interactive = isInteractive;
  // A window that is not interactive discards the target, so it gets no upgrade button whatever
  // the caller passed.
  upgradeTarget = isInteractive ? target : -1;
  hasUpgrade = upgradeTarget >= 0;
  hasDismiss = isInteractive && dismissAllowed;
  hasMoraleAndLuck = true;
  const creatureTraits* traits = GetCreatureTraits(creatureType);
  const creatureTraits base = traits ? *traits : creatureTraits{};
  values current{base.attack, base.defence, base.shots, base.minDamage, base.maxDamage, base.hitPoints, base.speed};
  if (commander && traits) {
    current.attack += clampSkill(commander->primarySkills[0]);
    current.defence += clampSkill(commander->primarySkills[1]);
    const heroSpecialty* specialty = GetHeroSpecialty(commander->id);
    // The specialty also covers the upgraded form of its subject, except that a subject of
    // kCreatureResource matches only that creature itself.
    if (specialty && specialty->kind == kSpecialtyCreature &&
        (specialty->subject == creatureType ||
         (specialty->subject != kCreatureResource && GetUpgradedCreature(specialty->subject) == creatureType))) {
      // Whole-number division, so the bonus grows in steps: a level 10 commander and a base level
      // of 2 give 10 / 3 = 3. The added one also keeps a base level of 0 from dividing by zero.
      const int n = commander->level / (base.level + 1);
      current.attack += CreatureSpecialtyBonus(n, base.attack);
      current.defence += CreatureSpecialtyBonus(n, base.defence);
      current.speed += 1;
    }
    current.health += commander->GetArtifactHitPointBonus();
    if (creatureType == kCreatureResource) {
      // The added one leaves damage unchanged at attack 0; with attack 4, a base of 2 to 3 becomes
      // 10 to 15.
      const int factor = clampSkill(commander->primarySkills[0]) + 1;
      current.minDamage *= factor;
      current.maxDamage *= factor;
    }
  }
  // Worked out with or without a commander. The values must come before the texts, which take them
  // as arguments.
  morale = army->GetStackMorale(slot, commander, place, false, false);
  luck = army->GetStackLuck(slot, commander, place, false, true);
  moraleText = army->GetMoraleText(creatureType, morale, commander, place, nullptr, nullptr, false);
  luckText = army->GetLuckText(luck, commander, place, nullptr, nullptr, false);
  // An owner outside 0 to 7, or no commander, falls back to the local player's colour, and to 0
  // when there is no game.
  const int colour = commander && commander->owner >= 0 && commander->owner < 8
                         ? commander->owner
                         : (gGame ? gGame->GetLocalPlayerIndex() : 0);
  Build(current, colour, true);
  // Has to follow Build, since the button must exist before it can be disabled. ShowArmySlot
  // checks the cost again before paying.
  if (hasUpgrade) {
    int32_t cost[7];
    GetUpgradeCost(creatureType, count, cost);
    if (!canPay(cost)) SetWidgetFlags(kViewArmyUpgrade, kWidgetDisabled);
  }
  return true;
}

// Passes the base values as the current ones, so no row shows a second figure in brackets.
void TViewArmyWindow::InitForCreatureType(int creature, bool isInteractive) {
  creatureType = creature;
  count = 0;
  interactive = isInteractive;
  const creatureTraits* traits = GetCreatureTraits(creature);
  const creatureTraits base = traits ? *traits : creatureTraits{};
  Build({base.attack, base.defence, base.shots, base.minDamage, base.maxDamage, base.hitPoints, base.speed},
        gGame ? gGame->GetLocalPlayerIndex() : 0, false);
}

// Attack, defence, health and speed arrive with the battle's changes already in them. The
// controller is used only for the window's colour and for the damage factor of kCreatureResource.
void TViewArmyWindow::InitForCombatStack(const battleStackFacts& stack, bool isInteractive) {
  creatureType = stack.creature;
  count = stack.count;
  interactive = isInteractive;
  upgradeTarget = -1;
  hasUpgrade = hasDismiss = false;
  hasMoraleAndLuck = true;
  morale = stack.morale;
  luck = stack.luck;
  moraleText = stack.moraleText;
  luckText = stack.luckText;
  // The last three spells put on.
  const size_t n = stack.spells.size();
  // With five spells this starts at index 2 and takes 2, 3 and 4; with two it starts at 0 and the
  // third place stays empty.
  const size_t first = n > kShownSpells ? n - kShownSpells : 0;
  for (int i = 0; i < kShownSpells; ++i) {
    const size_t at = first + static_cast<size_t>(i);
    // An id that is not valid becomes -1, which Build skips and StatusTextOf answers with an empty
    // text.
    iconSpells[i] = at < n && IsValidSpellId(stack.spells[at].first) ? stack.spells[at].first : -1;
    iconRounds[i] = at < n ? stack.spells[at].second : 0;
  }
  values current{stack.attack, stack.defence, stack.shotsLeft, stack.minDamage, stack.maxDamage, stack.hitPoints,
                 stack.speed};
  // Held at 0 or above because Build takes a negative value to mean that there is no such row.
  current.healthLeft = std::max(0, stack.healthLeft);
  current.shooter = stack.shooter ? 1 : 0;
  if (creatureType == kCreatureResource && stack.controller) {
    const int factor = clampSkill(stack.controller->primarySkills[0]) + 1;
    current.minDamage *= factor;
    current.maxDamage *= factor;
  }
  const hero* controller = stack.controller;
  const int colour = controller && controller->owner >= 0 && controller->owner < 8
                         ? controller->owner
                         : (gGame ? gGame->GetLocalPlayerIndex() : 0);
  // Must be set before Build, which chooses the title's form by it.
  singularName_ = count == 1;
  Build(current, colour, false);
}

// Spell icons get a text made from the spell's name and its duration; other items use the short
// name of their help row, and items without a row give an empty text.
std::string TViewArmyWindow::StatusTextOf(int item) const {
  const int row = GetHelpRow(item);
  if (row == 11) {
    const int icon = item - kViewArmyFirstSpell;
    const int spell = icon >= 0 && icon < kShownSpells ? iconSpells[icon] : -1;
    if (spell < 0) return "";
    const char* name = SpellName(spell);
    // Spells that last the battle say so instead of counting rounds.
    const int lasting = spell == 72 ? 681 : spell == 59 ? 682 : spell == 47 ? 683 : -1;
    // Text 680 joins the spell's name with a second text, so spell 59 is shown with text 682. For
    // other spells lasting is -1 and the rounds are shown instead.
    if (lasting >= 0) {
      return FormatString(GeneralTextOrEmpty(kTextSpellLasting).c_str(), name ? name : "",
                          GeneralTextOrEmpty(lasting).c_str());
    }
    return FormatString(GeneralTextOrEmpty(kTextSpellRounds).c_str(), name ? name : "", iconRounds[icon]);
  }
  const HelpTextPair* help = helpRow(row);
  return help && help->name ? help->name : "";
}

// Does nothing until RunViewArmyWindow switches portraitMoves_ on, and then advances at most one
// frame per call.
void TViewArmyWindow::AnimatePortrait() {
  if (!portraitMoves_) return;
  const int now = GetTickCount();
  if (now - nextPortraitFrame_ < 0) return;
  if (auto* portrait = static_cast<iconWidget*>(FindWidget(kViewArmyPortrait))) {
    IsWarMachineCreature(creatureType) ? portrait->NextIdleFrameAlt() : portrait->NextIdleFrame();
  }
  Redraw(true);
  // A small delay keeps the rhythm: a frame due at 1000 and drawn at 1030 is followed by one due
  // at 1100. After a long one, say drawn at 1250, the next is due at 1250, so missed frames do not
  // pile up.
  nextPortraitFrame_ += std::max(kPortraitFrameTime, now - nextPortraitFrame_);
}

void TViewArmyWindow::ShowRowHelp(int row) {
  if (row == 9 || row == 10) {
    const bool isLuck = row == 10;
    const int value = isLuck ? luck : morale;
    const int standing = value > 0 ? 0 : (value == 0 ? 1 : 2);
    const int wordLine = (isLuck ? 59 : 84) + standing;
    std::string text = FormatString(ArrayTextOrEmpty(isLuck ? 62 : 87).c_str(), ArrayTextOrEmpty(wordLine).c_str());
    const std::string& explanation = isLuck ? luckText : moraleText;
    // Without an explanation of the modifiers, a stock line stands in for it.
    text += explanation.empty() ? ArrayTextOrEmpty(isLuck ? 77 : 107) : explanation;
    ShowRequester(text.c_str(), kRequesterPopup, -1, -1, (isLuck ? kPictureLuckGood : kPictureMoraleGood) + standing,
                  0);
    return;
  }
  const HelpTextPair* help = helpRow(row);
  if (help && help->text && *help->text) ShowRequester(help->text, kRequesterPopup);
}

// Upgrade and dismiss close the window only after the player confirms; otherwise answer is left
// alone and the window stays open.
void TViewArmyWindow::OnClick(int itemId, uiEvent* event, int* answer) {
  bool close = itemId == kViewArmyOk;
  if (itemId == kViewArmyUpgrade) {
    int32_t cost[7];
    GetUpgradeCost(creatureType, count, cost);
    int other = -1;
    // Searches down from 5 for a second resource to show beside entry 6, which is always shown.
    // With costs in 6 and 4 both appear; with none but 6 the second picture is kPictureNone.
    for (int r = 5; r >= 0 && other < 0; --r) {
      if (cost[r] > 0) other = r;
    }
    ShowRequester(GeneralTextOrEmpty(kTextUpgradeQuestion).c_str(), kRequesterOkCancelPair, -1, -1, 6, cost[6],
                  other >= 0 ? other : kPictureNone, other >= 0 ? cost[other] : 0);
    close = gWindowManager && gWindowManager->modalResult == kRequesterAnswerPairOk;
  } else if (itemId == kViewArmyDismiss) {
    ShowRequester(GeneralTextOrEmpty(kTextDismissQuestion).c_str(), kRequesterOkCancelPair);
    close = gWindowManager && gWindowManager->modalResult == kRequesterAnswerPairOk;
  }
  if (!close) return;
  // The requester leaves its own answer in this same field, so the item id may be written only
  // after that answer has been read. ShowArmySlot compares the result with the button ids.
  if (gWindowManager) gWindowManager->modalResult = itemId;
  // The click is rewritten into a close command, and kEventAct makes HandleMessage return at once
  // with the changed event.
  event->subtype = kCommandClose;
  event->itemId = kDialogClosedByCommand;
  *answer = kEventAct;
}

// The base class sees each event first, and any nonzero answer from it ends the handling here.
int TViewArmyWindow::HandleMessage(uiEvent* event) {
  PumpIdle();
  if (const int answer = CAdvPopup::HandleMessage(event)) return answer;
  // Right-button commands are used up here, so they cannot reach OnClick and set off an upgrade or
  // dismissal. This path returns early and therefore steps the portrait itself.
  if ((event->flags & kEventFromRightButton) && event->type == kEventCommand &&
      (event->subtype == kCommandPressed || event->subtype == kCommandHelp)) {
    ShowRowHelp(GetHelpRow(event->itemId));
    AnimatePortrait();
    return kEventTaken;
  }
  if (event->type == kEventCommand && event->subtype == kCommandClicked) {
    int answer = kEventTaken;
    OnClick(event->itemId, event, &answer);
    if (answer != kEventTaken) return answer;
  }
  if (event->type == kEventMouseMove) {
    const int item = WidgetIdAt(event->x, event->y);
    // Pointer and status line are refreshed only when the item under the mouse changes, not on
    // each movement.
    if (item != hovered_) {
      hovered_ = item;
      if (gMouseManager) gMouseManager->SetPointer(item >= 0 ? 1 : 0, kPointerDefault);
      const std::string text = StatusTextOf(item);
      if (auto* status = static_cast<textWidget*>(FindWidget(kViewArmyStatus))) {
        status->SetText(text.c_str());
        Redraw(false, kViewArmyStatus, kViewArmyStatus);
        // The status widget's position is relative to the window, so the window's own x and y are
        // added to get screen coordinates.
        if (gWindowManager) gWindowManager->UpdateScreenRect(x + status->x, y + status->y, status->width, status->height);
      }
    }
  }
  AnimatePortrait();
  return kEventTaken;
}

void ShowViewArmyWindowUntilClick(TViewArmyWindow& window) {
  if (gWindowManager) gWindowManager->WaitForClick(&window);
}

// Outside a local human player's turn the upgrade and dismiss buttons are disabled, leaving the
// window for reading only. The portrait moves only while the modal loop runs, its first step due
// after one frame time. Returns the modal result.
int RunViewArmyWindow(TViewArmyWindow& window) {
  if (!gGame || !gGame->IsLocalHumanPlayer(gTurn.currentPlayerIndex)) {
    if (widget* upgrade = window.FindWidget(kViewArmyUpgrade)) upgrade->SetEnabled(false);
    if (widget* dismiss = window.FindWidget(kViewArmyDismiss)) dismiss->SetEnabled(false);
  }
  window.portraitMoves_ = true;
  window.nextPortraitFrame_ = GetTickCount() + kPortraitFrameTime;
  const int result = window.RunModal(false);
  window.portraitMoves_ = false;
  return result;
}

// Gives the upgraded creature only when the creature belongs to one of this town's first seven
// dwelling entries and the upgraded dwelling is built; otherwise -1, which means no upgrade
// button.
int ArmySlotUpgradeTarget(int creature, const town* place) {
  if (!place || place->type >= kTownTypes) return -1;
  for (int k = 0; k < 7; ++k) {
    if (gTownDwellingCreatures[place->type][static_cast<size_t>(k)] != creature) continue;
    const int upgraded = GetUpgradedBuilding(kBuildingFirstDwelling + k);
    // The range is tested first, so BuildingBit is only asked for buildings 0 to 63.
    if (upgraded < 0 || upgraded >= 64 || !(place->builtBuildings & BuildingBit(upgraded))) return -1;
    return GetUpgradedCreature(creature);
  }
  return -1;
}

// As a popup it only shows the slot until a click and never changes the army. Otherwise the
// window's result may upgrade the stack at the current player's expense or clear the slot.
void ShowArmySlot(armyGroup* army, int slot, hero* commander, town* place, int x, int y, bool dismissAllowed,
                  bool popup) {
  if (!army || slot < 0 || slot >= armyGroup::kSlots) return;
  const int creature = army->type[slot];
  const int target = ArmySlotUpgradeTarget(creature, place);
  TViewArmyWindow window(x, y);
  if (!window.InitForArmySlot(army, slot, commander, place, target, dismissAllowed, !popup)) return;
  if (popup) {
    ShowViewArmyWindowUntilClick(window);
    return;
  }
  const int result = RunViewArmyWindow(window);
  // The slot is compared again with the creature the window was opened for, and the price is
  // worked out afresh from the present count, because the window has been handling events in
  // between.
  if (result == kViewArmyUpgrade && target >= 0 && army->type[slot] == creature) {
    int32_t cost[7];
    GetUpgradeCost(creature, army->count[slot], cost);
    // A cost the player cannot meet (the window's button is only a guard
    // of the moment) changes nothing.
    if (!canPay(cost)) return;
    // canPay has just confirmed that there is a current player and that each resource covers its
    // cost, so none drops below zero. Only the slot's type changes afterwards; the count stays.
    for (int i = 0; i < 7; ++i) gTurn.currentPlayer->resources[i] -= cost[i];
    army->type[slot] = target;
  } else if (result == kViewArmyDismiss) {
    army->ClearSlot(slot);
  }
}
