// The kingdom overview's rows: a hero's portrait, skills, luck and morale,
// army, experience, spell points, secondary skills and artifacts in one of
// three views; a town's picture, hall and fort, income, garrison and
// visiting armies, dwellings with their growth and stock and the extra
// creature; what a press on each part of a row opens, the status line over
// it, and what the view and backpack buttons do.
#include "game/heroes/artifact_rules.h"
#include "game/heroes/creature_table.h"
#include "game/heroes/hero_levels.h"
#include "game/heroes/hero_record.h"
#include "game/heroes/hero_specialties.h"
#include "game/heroes/hero_tables.h"
#include "game/popups/dwelling_info.h"
#include "game/popups/morale_luck_requesters.h"
#include "game/popups/recruit_window.h"
#include "game/popups/spellbook.h"
#include "game/popups/view_army_window.h"
#include "game/resources/text_tables.h"
#include "game/screens/kingdom_overview.h"
#include "game/screens/kingdom_overview_window.h"
#include "game/shell/format.h"
#include "game/state/game.h"
#include "game/state/object_kinds.h"
#include "game/state/player.h"
#include "game/town/building_tables.h"
#include "game/town/screens/hero_screen_window.h"
#include "game/town/town_record.h"
#include "game/ui/border.h"
#include "game/ui/button.h"
#include "game/ui/icon_widget.h"
#include "game/ui/requester.h"
#include "game/ui/resource_display.h"
#include "game/ui/text_widget.h"
#include "game/ui/widget.h"
#include "game/ui/window_manager.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr int kShownBackpack = 8;
constexpr int kViewBackpack = 2;
constexpr int kExtraCreatureTownType = 5;
// Army slots stand four above three; the lower three are shifted by 18, half the step of 36, to
// sit between the upper ones.
constexpr int kSlotX[7] = {0, 36, 72, 108, 18, 54, 90};
constexpr int kSlotY[7] = {0, 0, 0, 0, 37, 37, 37};

const char* orEmpty(const char* text) { return text ? text : ""; }
// Each row owns 200 item ids: row 0 has 200-399 and row 3 has 800-999. HandleOverviewRowPress and
// OverviewRowStatusText undo this sum, so a row's offsets must stay below 200.
int rowBase(int row) { return 200 * (row + 1); }
int rowTop(int row) { return 116 * row; }
// The shift also gives creature -1 a valid frame, 1, which buildTownRow relies on for a town type
// missing from the dwelling table.
int creatureFrame(int creature) { return creature + 2; }

// A row's widget, kept with the open overview's rows (rows are built only
// while it is open).
void add(int row, widget* made) {
  // The widget is entered twice, in the row's list for clearing and hit tests and in the window
  // itself. Without a window it is deleted here, since the callers keep no pointer to it.
  TOverviewWindow* window = OverviewWindow();
  if (!window) {
    delete made;
    return;
  }
  window->rowWidgets[row].push_back(made);
  window->AddWidget(made);
}

void icon(int row, int x, int y, int w, int h, int item, const char* sprite, int frame) {
  add(row, new iconWidget(x, y, w, h, item, sprite, frame, 0, false, 0, kIconStyleSprite));
}
void text(int row, int x, int y, int w, int h, int item, const std::string& shown, const char* font, int align,
          int colour = 1) {
  add(row, new textWidget(x, y, w, h, shown.c_str(), font, colour, item, align, 0));
}
void portrait(int row, int x, int y, int item, int heroId) {
  // Two lookups: the hero id gives a portrait index, and that index gives the picture's name. If
  // either is out of range, the border is still made, with an empty name.
  const int traits = heroId >= 0 && heroId < hero::kIds ? gGame->heroes[heroId].portrait : -1;
  const char* name = traits >= 0 && traits < static_cast<int>(gHeroTraits.size()) ? gHeroTraits[traits].largePortrait : "";
  add(row, new bitmapBorder(x, y, 58, 64, item, name, kTintedPicture));
}

int listedHero(int row) {
  // Turns a screen row into an index of gOverview.heroes, counted from the first row shown. The
  // result -1 is what heroOfEntry turns into null.
  const int entry = gOverview.first[kOverviewHeroes] + row;
  return entry < gOverview.heroCount ? entry : -1;
}

hero* heroOfEntry(game& world, int entry) {
  // Checks for a negative entry but not for one past the list, so callers must compare with the
  // hero count first, as listedHero and the mode's count test do.
  if (entry < 0) return nullptr;
  const int id = gOverview.heroes[entry];
  return id >= 0 && id < hero::kIds ? &world.heroes[id] : nullptr;
}

int backpackSize(const hero& h) { return h.GetLastBackpackIndex() + 1; }

// Builds either nine worn slots (offsets 119-127) or up to eight backpack entries (130-137) with
// their two scroll buttons. An empty slot still gets its icon, with frame 0 and hidden, because
// frame -1 would not be valid.
void buildArtifacts(int row, const hero& h, int entry) {
  const int base = rowBase(row), y = rowTop(row);
  const int view = gOverview.view[entry];
  if (view != kViewBackpack) {
    for (int p = 0; p < 9; ++p) {
      // View 0 shows slots 0-8 and view 1 shows 9-17, so position 2 of view 1 is slot 11.
      // pressHeroRow and heroRowStatus repeat this sum and must change with it.
      const int slot = (p + 9 * view) % hero::kDollSlots;
      const int artifact = h.doll[slot].id;
      icon(row, 292 + 48 * p, y + 90, 44, 44, base + 119 + p, "artifact.def", std::max(0, artifact));
      if (artifact < 0) OverviewWindow()->ClearWidgetFlags(base + 119 + p, kWidgetVisible);
    }
    return;
  }
  const int n = std::max(0, backpackSize(h));
  const int offset = gOverview.backpackOffset[entry];
  // The bound by n keeps an empty backpack from reaching the % n below. The entries wrap round:
  // with 12 entries and offset 10 the positions show 10, 11, 0, 1 and so on to 5.
  for (int p = 0; p < std::min(kShownBackpack, n); ++p) {
    const int artifact = h.backpack[(offset + p) % n].id;
    icon(row, 316 + 48 * p, y + 90, 44, 44, base + 130 + p, "artifact.def", std::max(0, artifact));
    // RedrawOverviewBackpack sets or clears this same flag when the offset moves, so a hidden icon
    // can appear later without being made again.
    if (artifact < 0) OverviewWindow()->ClearWidgetFlags(base + 130 + p, kWidgetVisible);
  }
  add(row, new button(291, y + 90, 22, 46, base + 194, "hsbtns3.def", 0, 1, kButtonNoClose, 0, kButtonStyle));
  add(row, new button(697, y + 90, 22, 46, base + 195, "hsbtns5.def", 0, 1, kButtonNoClose, 0, kButtonStyle));
}

// Makes the row's widgets from back to front: the slot background must come first, as later
// widgets lie on top. The offsets added to base are the codes that pressHeroRow and heroRowStatus
// test, so a new offset here needs a case there to react.
void buildHeroRow(game& world, int row, int entry) {
  hero* shown = heroOfEntry(world, entry);
  if (!shown) return;
  const hero& h = *shown;
  const int base = rowBase(row), y = rowTop(row);
  icon(row, 22, y + 24, 701, 113, base + 2, "OVSlot.def", gOverview.view[entry] == kViewBackpack ? 5 : 4);
  text(row, 97, y + 31, 185, 20, base + 186, h.name, "smalfont.fnt", 0);
  portrait(row, 27, y + 30, base + 103, h.id);
  for (int k = 0; k < 4; ++k) {
    text(row, 102 + 36 * k, y + 82, 30, 20, base + 154 + k, FormatString("%d", OverviewSkillShown(k, h.primarySkills[k])),
         "smalfont.fnt", 1);
    icon(row, 100 + 36 * k, y + 50, 32, 32, base + 182 + k, "pskil32.def", k);
  }
  // Clamped to -3..3 so that adding 3 gives frames 0-6; a luck of -1 shows frame 2.
  const int luck = std::clamp(h.GetLuck(nullptr, false, true), -3, 3);
  const int morale = std::clamp(h.GetMorale(nullptr, false, true), -3, 3);
  icon(row, 246, y + 52, 30, 20, base + 187, "ILCK30.def", luck + 3);
  icon(row, 246, y + 77, 30, 20, base + 188, "IMRL30.def", morale + 3);
  // j counts the stacks drawn and closes gaps, while the item ids keep the army slot s. With
  // stacks in slots 0 and 3 the second is drawn at x 64 but has offset 108, so a press still
  // reaches slot 3.
  int j = 0;
  for (int s = 0; s < 7; ++s) {
    const int type = h.army.type[s];
    if (type < 0 || h.army.count[s] <= 0) continue;
    icon(row, 28 + 36 * j, y + 101, 32, 32, base + 105 + s, "cprsmall.def", creatureFrame(type));
    text(row, 39 + 36 * j, y + 122, 20, 11, base + 112 + s, FormatString("%d", h.army.count[s]), "tiny.fnt", 2);
    ++j;
  }
  icon(row, 398, y + 30, 32, 32, base + 193, "un32.def", h.id);
  icon(row, 352, y + 29, 32, 32, base + 189, "pskil32.def", 4);
  text(row, 346, y + 49, 48, 20, base + 190, OverviewExperienceText(h.experience), "tiny.fnt", 1);
  icon(row, 302, y + 29, 32, 32, base + 191, "pskil32.def", 5);
  // The cast drops the fraction: a skill of 5 with a factor of 1.25 gives 62. The popup uses
  // maximumSpellPoints, which must stay the same sum.
  const int maximum = static_cast<int>(h.GetPrimarySkill(3) * 10 * h.GetSpellPointFactor());
  text(row, 294, y + 49, 48, 20, base + 192, FormatString("%d/%d", h.spellPoints, maximum), "tiny.fnt", 1);
  for (int p = 0; p < 8; ++p) {
    const int skill = h.GetSkillAtPosition(p);
    if (skill < 0 || skill >= hero::kSecondarySkills) continue;
    // Three frames per skill, with levels counted from 1: skill 4 at level 1 shows frame 15.
    // pressHeroRow uses the same sum for the popup's picture.
    icon(row, 433 + 36 * p, y + 29, 32, 32, base + 158 + p, "secsk32.def", 3 * skill + h.skillLevel[skill] + 2);
  }
  text(row, 294, y + 71, 93, 20, base + 139, orEmpty(GetGeneralText(259)), "smalfont.fnt", 1);
  buildArtifacts(row, h, entry);
  // Indexed by view: the button's x and its item offset. The backpack's offset is 138 because
  // 130-137 belong to the backpack entries.
  static constexpr int kViewButtons[3][2] = {{386, 128}, {498, 129}, {610, 138}};
  static constexpr int kCaptions[3] = {260, 262, 263};
  for (int v = 0; v < 3; ++v) {
    add(row, new textButton(kViewButtons[v][0], y + 70, 108, 16, base + kViewButtons[v][1], "OvButn3.def",
                            orEmpty(GetGeneralText(kCaptions[v])), "smalfont.fnt", 0, 1, kButtonNoClose, 0,
                            kButtonStyle, 7));
  }
  // Marks the current view's button. It is found by its item id, so this must follow the loop that
  // adds the buttons.
  OverviewWindow()->SetWidgetFlags(base + kViewButtons[gOverview.view[entry]][1], kWidgetHighlighted);
}

// The first building found standing decides the frame; frame 0 is for a town with none of the
// three.
int hallFrame(const town& t) {
  if (t.IsStanding(11)) return 1;
  if (t.IsStanding(12)) return 2;
  if (t.IsStanding(13)) return 3;
  return 0;
}
// Here the frame for none of the three is the last one, 3, unlike hallFrame, where it is 0.
int fortFrame(const town& t) {
  if (t.IsStanding(7)) return 0;
  if (t.IsStanding(8)) return 1;
  if (t.IsStanding(9)) return 2;
  return 3;
}

// Each stack keeps the fixed place of its slot, so gaps stay visible, unlike in buildHeroRow. The
// same code serves the garrison and the visiting army, which differ in position and in the item
// offsets passed in.
void buildArmy(int row, const armyGroup& army, int x, int textX, int textWidth, int firstItem, int countItem) {
  const int y = rowTop(row), base = rowBase(row);
  for (int s = 0; s < 7; ++s) {
    if (army.type[s] < 0 || army.count[s] <= 0) continue;
    icon(row, x + kSlotX[s], y + 27 + kSlotY[s], 32, 32, base + firstItem + s, "cprsmall.def",
         creatureFrame(army.type[s]));
    text(row, textX + kSlotX[s], y + 48 + kSlotY[s], textWidth, 11, base + countItem + s,
         FormatString("%d", army.count[s]), "tiny.fnt", 2);
  }
}

void buildTownRow(game& world, int row, int entry) {
  const player& local = world.GetLocalPlayer();
  // The entry indexes the local player's own town list, not a copy in gOverview. An entry or town
  // id past its list leaves the row empty.
  if (entry >= local.townCount) return;
  const int townId = local.towns[entry];
  if (townId >= static_cast<int>(world.towns.size())) return;
  town& t = world.towns[townId];
  const int base = rowBase(row), y = rowTop(row);
  icon(row, 22, y + 24, 701, 113, base + 2, "OVSlot.def", 6);
  text(row, 96, y + 32, 132, 19, base + 3, t.name, "smalfont.fnt", 0);
  icon(row, 27, y + 30, 58, 64, base + 4, "itpt.def", t.GetIconIndex(false));
  icon(row, 91, y + 55, 38, 38, base + 51, "itmtl.def", hallFrame(t));
  icon(row, 133, y + 55, 38, 38, base + 52, "itmcl.def", fortFrame(t));
  text(row, 180, y + 77, 62, 20, base + 68, FormatString("%d", static_cast<int16_t>(t.GetGoldIncome(true))),
       "smalfont.fnt", 1);
  if (t.garrisonHero >= 0) portrait(row, 265, y + 30, base + 53, t.garrisonHero);
  // Icons take offsets 5-11 and counts 12-18; the visiting army below takes 54-60 and 61-67.
  // pressTownRow gets the slot back by subtracting the start of the range.
  buildArmy(row, t.GetGarrisonArmyConst(), 336, 347, 20, 5, 12);
  // An int8_t id is always below the 128 hero ids.
  if (t.visitingHero >= 0) {
    portrait(row, 497, y + 30, base + 48, t.visitingHero);
    buildArmy(row, world.heroes[t.visitingHero].army, 568, 571, 28, 54, 61);
  }
  text(row, 26, y + 102, 54, 32, base + 97, orEmpty(GetGeneralText(266)), "smalfont.fnt", 0, 7);
  text(row, 373, y + 102, 56, 32, base + 47, orEmpty(GetGeneralText(267)), "smalfont.fnt", 0, 7);
  int q = 0;
  const bool knownType = t.type < gTownDwellingCreatures.size();
  // q is the column on screen and d the dwelling index, 0-6 or 7-13 when upgraded. The ids use d,
  // so a press finds the dwelling even when unbuilt ones are skipped. Each dwelling is drawn
  // twice: weekly growth on the left, stock on the right.
  for (int d : OverviewTownDwellings(t)) {
    const int creature = knownType ? gTownDwellingCreatures[t.type][d] : -1;
    icon(row, 78 + 37 * q, y + 102, 32, 32, base + 69 + d, "cprsmall.def", creatureFrame(creature));
    text(row, 81 + 37 * q, y + 123, 28, 11, base + 83 + d, FormatString("+%d", t.GetWeeklyGrowth(d)), "tiny.fnt", 2);
    icon(row, 431 + 37 * q, y + 102, 32, 32, base + 19 + d, "cprsmall.def", creatureFrame(creature));
    text(row, 434 + 37 * q, y + 123, 28, 11, base + 33 + d, FormatString("%d", t.available[d]), "tiny.fnt", 2);
    ++q;
  }
  if (t.type == kExtraCreatureTownType && t.IsBuilt(kBuildingSpecial3)) {
    // Drawing the row can change the town: a missing extra creature is picked here. The pick can
    // leave -1, so it is tested again before anything is drawn.
    if (t.extraCreature == -1) t.PickRandomOwnedDwellingCreature();
    if (t.extraCreature != -1) {
      // Places the extra creature in the first column after the q dwellings, in both the growth
      // and the stock group.
      const int shift = 37 * q;
      icon(row, shift + 78, y + 102, 32, 32, base + 99, "cprsmall.def", creatureFrame(t.extraCreature));
      text(row, shift + 81, y + 123, 28, 11, base + 100, "+0", "tiny.fnt", 2);
      icon(row, shift + 431, y + 102, 32, 32, base + 101, "cprsmall.def", creatureFrame(t.extraCreature));
      text(row, shift + 434, y + 123, 28, 11, base + 102, FormatString("%d", t.extraAvailable), "tiny.fnt", 2);
    }
  }
}

}  // namespace

// Keeps the number to two digits. The lower bound depends on the skill: a value of 0 shows as 0
// for skills 0 and 1, but as 1 for skills 2 and 3.
int OverviewSkillShown(int skill, int value) {
  if (value > 99) return 99;
  if (value < 1) return skill < 2 ? 0 : 1;
  return value;
}

std::string OverviewExperienceText(int experience) {
  // Above 9999 whole thousands are shown, rounded down: 9999 stays as it is and 12999 becomes 12k.
  return experience > 9999 ? FormatString("%dk", experience / 1000) : FormatString("%d", experience);
}

std::vector<int> OverviewTownDwellings(const town& place) {
  std::vector<int> shown;
  for (int i = 0; i < 7; ++i) {
    // The base dwelling must be built before its upgrade is looked at. An upgrade replaces the
    // base in the list: with dwellings 0 and 1 built and 1 upgraded the result is 0, 8.
    if (!place.IsBuilt(kBuildingFirstDwelling + i)) continue;
    shown.push_back(place.IsBuilt(kBuildingFirstUpgradedDwelling + i) ? i + 7 : i);
  }
  return shown;
}

void ClearOverviewRows() {
  if (TOverviewWindow* window = OverviewWindow()) window->ClearRows();
}

// Throws away the old rows and makes them again from the records, so pointers to row widgets must
// not be kept across this call. With redraw false the caller has to draw the window itself.
void BuildOverviewRows(game& world, bool redraw) {
  ClearOverviewRows();
  if (!OverviewWindow()) return;
  const int mode = gOverview.mode;
  for (int r = 0; r < kOverviewRows; ++r) {
    const int entry = gOverview.first[mode] + r;
    // Entries follow one another, so the first one past the count ends the loop and the remaining
    // rows stay empty.
    if (entry >= gOverview.count[mode]) break;
    if (mode == kOverviewHeroes) {
      buildHeroRow(world, r, entry);
    } else {
      buildTownRow(world, r, entry);
    }
  }
  if (redraw) {
    // The item range takes in the ids of all four rows, 200-999.
    OverviewWindow()->Redraw(false, 110, 999);
    if (gWindowManager) gWindowManager->UpdateScreenRect(0, 0, 800, 600);
  }
}

void SetOverviewHeroView(game& world, int row, int view) {
  const int entry = listedHero(row);
  // Choosing the backpack while it is already shown does nothing; the other two views go through
  // SetOverviewMode even when unchanged.
  if (entry < 0 || (view == kViewBackpack && gOverview.view[entry] == view)) return;
  // Must be stored before SetOverviewMode, since the row builders read the view from gOverview.
  gOverview.view[entry] = static_cast<uint8_t>(view);
  SetOverviewMode(world, kOverviewHeroes, true);
}

// Changes the existing icons in place, without making the row again. It needs the row to be in
// backpack view, because buildArtifacts makes offsets 130-137 in that view alone.
void RedrawOverviewBackpack(game& world, int row) {
  const int entry = listedHero(row);
  hero* h = heroOfEntry(world, entry);
  TOverviewWindow* window = OverviewWindow();
  if (!h || !window) return;
  const int n = std::max(0, backpackSize(*h));
  const int base = rowBase(row);
  // Same order and wrapping as in buildArtifacts; with no entries the loop does not run and % n is
  // not reached.
  for (int p = 0; p < std::min(kShownBackpack, n); ++p) {
    const int artifact = h->backpack[(gOverview.backpackOffset[entry] + p) % n].id;
    window->SendCommand(kEventCommand, kCommandSetFrame, base + 130 + p, std::max(0, artifact));
    window->SendCommand(kEventCommand, artifact >= 0 ? kCommandSetFlags : kCommandClearFlags, base + 130 + p,
                        kWidgetVisible);
  }
  window->Redraw(false, base + 130, base + 137);
  if (gWindowManager) gWindowManager->UpdateScreenRect(293, rowTop(row) + 91, 428, 46);
}

void RotateOverviewBackpackForward(game& world, int row) {
  const int entry = listedHero(row);
  hero* h = heroOfEntry(world, entry);
  if (!h) return;
  const int n = backpackSize(*h);
  // With eight entries or fewer the whole backpack is in sight, so there is nothing to scroll.
  if (n <= kShownBackpack) return;
  gOverview.backpackOffset[entry] = static_cast<uint8_t>((gOverview.backpackOffset[entry] + 1) % n);
  RedrawOverviewBackpack(world, row);
}

void RotateOverviewBackpackBack(game& world, int row) {
  const int entry = listedHero(row);
  hero* h = heroOfEntry(world, entry);
  if (!h) return;
  const int n = backpackSize(*h);
  if (n <= kShownBackpack) return;
  // Adding n - 1 steps back without going below zero: with 12 entries, offset 0 becomes 11 and
  // offset 5 becomes 4.
  gOverview.backpackOffset[entry] = static_cast<uint8_t>((gOverview.backpackOffset[entry] + n - 1) % n);
  RedrawOverviewBackpack(world, row);
}

// --- Presses and the status line over the rows ---

namespace {

constexpr int kArmyViewX = 119, kArmyViewY = 20;
constexpr int kHeroRowPrimarySkillTexts = 2;
constexpr int kSpecialtyDescription = 1;

int requesterStyle(bool right) { return right ? kRequesterPopup : kRequesterOk; }

const char* heroScreenLine(int index) {
  return index >= 0 && index < static_cast<int>(std::size(gHeroScreenText)) && gHeroScreenText[index]
             ? gHeroScreenText[index]
             : "";
}

const char* overviewLine(int index) {
  return index >= 0 && index < static_cast<int>(std::size(gOverviewText)) ? orEmpty(gOverviewText[index]) : "";
}

const char* className(const hero& h) {
  return h.heroClass >= 0 && h.heroClass < kHeroClassCount ? orEmpty(gHeroClassTraits[h.heroClass].name) : "";
}

std::string heroLine(const hero& h) { return FormatString(GeneralTextOrEmpty(16).c_str(), h.name, className(h)); }

std::string creatureLine(int line, int creature, bool plural) {
  return FormatString(heroScreenLine(line), CreatureNameOrEmpty(creature, plural));
}

int maximumSpellPoints(const hero& h) { return static_cast<int>(h.GetPrimarySkill(3) * 10 * h.GetSpellPointFactor()); }

const char* levelName(int level) {
  // Levels count from 1 and the name table from 0; level 0, an unlearned skill, gives an empty
  // string.
  return level >= 1 && level <= 3 && gSkillLevelNames[level - 1] ? gSkillLevelNames[level - 1] : "";
}

// The town shown by a town row's list entry; null past the list.
town* townOfEntry(game& world, int entry) {
  const player& local = world.GetLocalPlayer();
  // Unlike in buildTownRow, the entry is also held to the size of the town array and a negative
  // town id gives null.
  if (entry < 0 || entry >= local.townCount || entry >= static_cast<int>(std::size(local.towns))) return nullptr;
  const int index = local.towns[entry];
  return index >= 0 && index < static_cast<int>(world.towns.size()) ? &world.towns[index] : nullptr;
}

hero* heroOfId(game& world, int id) { return id >= 0 && id < hero::kIds ? &world.heroes[id] : nullptr; }

int dwellingCreature(const town& t, int d) {
  // Covers the seven base dwellings and their seven upgrades; -1 for anything outside.
  return t.type < gTownDwellingCreatures.size() && d >= 0 && d < 14 ? gTownDwellingCreatures[t.type][d] : -1;
}

// After a dialog that may have changed the row's records: the rows made
// again and the whole screen redrawn.
void rebuildAndRedrawAll(game& world) {
  // No redraw here, because the whole window is drawn on the next line and the rows would be drawn
  // twice.
  BuildOverviewRows(world, false);
  if (TOverviewWindow* window = OverviewWindow()) window->Redraw(false);
  if (gWindowManager) gWindowManager->UpdateScreenRect(0, 0, 800, 600);
}

void showHeroScreen(game& world, const hero& h) {
  ShowHeroScreen(h.id, true, true, false);
  rebuildAndRedrawAll(world);
}

void showArmySlot(game& world, armyGroup& army, int slot, hero* commander, town* place, bool dismissAllowed,
                  bool right) {
  if (slot < 0 || slot >= armyGroup::kSlots || army.type[slot] < 0) return;
  ShowArmySlot(&army, slot, commander, place, kArmyViewX, kArmyViewY, dismissAllowed, right);
  // A left press can change the army, so the rows are made again; a right press leaves them as
  // they are.
  if (!right) BuildOverviewRows(world, true);
}

void afterRecruiting(game& world) {
  // Recruiting spends resources, so the bar is brought up to date along with the stock and
  // garrison numbers in the rows.
  if (TResourceDisplay* bar = OverviewResourceBar()) bar->Update(true, false);
  BuildOverviewRows(world, true);
}

// Acts on the item offset k that buildHeroRow gave the widget. Icon and count of a stack have
// separate ranges but lead to the same slot. Offsets without a case do nothing. The view is read
// afresh, because it decides which worn slot an offset stands for.
void pressHeroRow(game& world, hero& h, int entry, int k, bool right) {
  const int style = requesterStyle(right);
  const int view = gOverview.view[entry];
  const int n = std::max(0, backpackSize(h));
  if (k == 103) {
    showHeroScreen(world, h);
  } else if ((k >= 105 && k <= 111) || (k >= 112 && k <= 118)) {
    // Dismissing is allowed when the hero has more than one stack, so the last one cannot be
    // dismissed from here.
    showArmySlot(world, h.army, k <= 111 ? k - 105 : k - 112, &h, nullptr, h.army.CountStacks() > 1, right);
  } else if (k >= 119 && k <= 127) {
    ShowOverviewArtifactInfo(h, h.doll[(k - 119 + 9 * view) % hero::kDollSlots], right);
  } else if (k == 128 || k == 129 || k == 138) {
    // A right press explains the button; a left press has no effect in this function.
    if (right) ShowRequester(overviewLine(k == 128 ? 8 : k == 129 ? 9 : 10), kRequesterPopup);
  } else if (k >= 130 && k <= 137) {
    // The test for zero guards the % n that follows.
    if (n != 0) ShowOverviewArtifactInfo(h, h.backpack[(k - 130 + gOverview.backpackOffset[entry]) % n], right);
  } else if (k >= 158 && k <= 165) {
    const int skill = h.GetSkillAtPosition(k - 158);
    if (skill < 0 || skill >= hero::kSecondarySkills) return;
    const int level = h.skillLevel[skill];
    // The level texts count from 0, while skillLevel counts from 1.
    const char* text = SecondarySkillLevelText(skill, level - 1);
    ShowRequester(orEmpty(text), style, -1, -1, kPictureSecondarySkill, 3 * skill + level + 2);
  } else if (k >= 182 && k <= 185) {
    ShowRequester(ArrayTextOrEmpty(kHeroRowPrimarySkillTexts + k - 182).c_str(), style);
  } else if (k == 187) {
    ShowLuckExplanation(world, h, style);
  } else if (k == 188) {
    ShowMoraleExplanation(world, h, style);
  } else if (k == 189) {
    // Brought into 32-bit range first, so the cast to int for the format cannot change the value.
    const int64_t next = std::clamp<int64_t>(GetExperienceForLevel(h.level + 1), INT32_MIN, INT32_MAX);
    ShowRequester(
        FormatString(GeneralTextOrEmpty(3).c_str(), int{h.level}, static_cast<int>(next), h.experience).c_str(), style);
  } else if (k == 191) {
    ShowRequester(
        FormatString(GeneralTextOrEmpty(206).c_str(), h.name, int{h.spellPoints}, maximumSpellPoints(h)).c_str(),
        style);
  } else if (k == 193) {
    const heroSpecialty* specialty = GetHeroSpecialty(h.id);
    ShowRequester(specialty ? orEmpty(specialty->specialtyText[kSpecialtyDescription]) : "", style);
  }
}

// Answers true for one case, the town's picture, whose choice is left in gOverviewSelection.
// HandleOverviewRowPress passes the answer on.
bool pressTownRow(game& world, town& t, int k, bool right) {
  if (k == 4) {
    // The index comes from pointer distance, so t must be an element of world.towns and not a
    // copy.
    gOverviewSelection = {kOverviewSelectTown, static_cast<int32_t>(&t - world.towns.data())};
    return true;
  }
  hero* visitor = heroOfId(world, t.visitingHero);
  if ((k >= 5 && k <= 11) || (k >= 12 && k <= 18)) {
    showArmySlot(world, t.GetGarrisonArmy(), k <= 11 ? k - 5 : k - 12, nullptr, &t, true, right);
  } else if (k >= 19 && k <= 46) {
    // Icons are 19-32 and counts 33-46, fourteen each: both 26 and 40 give dwelling 7, the upgrade
    // of the first one.
    const int d = k <= 32 ? k - 19 : k - 33;
    if (right) {
      RecruitFromDwelling(t, d);
    } else {
      RunRecruitment(recruitUnit::InitTownDwelling(t, d, 0));
      afterRecruiting(world);
    }
  } else if (k == 48 || k == 53) {
    // Either button opens the hero's screen; the rows are made again afterwards.
    if (hero* shown = heroOfId(world, k == 48 ? t.visitingHero : t.garrisonHero)) showHeroScreen(world, *shown);
  } else if ((k >= 54 && k <= 60) || (k >= 61 && k <= 67)) {
    if (visitor) showArmySlot(world, visitor->army, k <= 60 ? k - 54 : k - 61, nullptr, &t, true, right);
  } else if (k == 101 || k == 102) {
    if (t.extraCreature < 0) return false;
    if (right) {
      ShowDwellingInfo(t.extraCreature, &t.extraAvailable);
      return false;
    }
    const int32_t types[recruitUnit::kSlots] = {t.extraCreature, -1, -1, -1};
    // Points at the town's own stock, so the recruitment works on that number and not on a copy.
    // The unused slots pair creature -1 with a null pool.
    int16_t* const pools[recruitUnit::kSlots] = {&t.extraAvailable, nullptr, nullptr, nullptr};
    RunRecruitment(new recruitUnit(&t.GetGarrisonArmy(), true, types, pools));
    afterRecruiting(world);
  }
  return false;
}

// Reads the same offsets as pressHeroRow, and the two must agree on which slot or entry an offset
// means. An empty string is returned for parts without a text and for empty artifact slots.
std::string heroRowStatus(const hero& h, int entry, int k) {
  const int view = gOverview.view[entry];
  const int n = std::max(0, backpackSize(h));
  if (k == 103) return heroLine(h);
  if (k >= 105 && k <= 118) {
    const int slot = k <= 111 ? k - 105 : k - 112;
    return creatureLine(1, h.army.type[slot], true);
  }
  if (k >= 119 && k <= 127) {
    const artifactEntry& worn = h.doll[(k - 119 + 9 * view) % hero::kDollSlots];
    return worn.id >= 0 ? FormatArtifactName(worn) : std::string();
  }
  if (k == 128 || k == 129 || k == 138) return overviewLine(k == 128 ? 13 : k == 129 ? 14 : 15);
  if (k >= 130 && k <= 137) {
    if (n == 0) return {};
    const artifactEntry& carried = h.backpack[(k - 130 + gOverview.backpackOffset[entry]) % n];
    return carried.id >= 0 ? FormatArtifactName(carried) : std::string();
  }
  if (k >= 158 && k <= 165) {
    const int skill = h.GetSkillAtPosition(k - 158);
    if (skill < 0 || skill >= hero::kSecondarySkills) return {};
    return FormatString(heroScreenLine(21), levelName(h.skillLevel[skill]), orEmpty(SecondarySkillName(skill)));
  }
  if (k >= 182 && k <= 185) return FormatString(heroScreenLine(1), orEmpty(gPrimarySkillNames[k - 182]));
  if (k == 187 || k == 188) {
    const int value = k == 187 ? h.GetLuck(nullptr, false, true) : h.GetMorale(nullptr, false, true);
    return heroScreenLine((k == 187 ? 6 : 3) + (value > 0 ? 0 : value == 0 ? 1 : 2));
  }
  switch (k) {
    case 189: return heroScreenLine(9);
    case 191: return heroScreenLine(22);
    case 193: return heroScreenLine(27);
    default: return {};
  }
}

// Covers more offsets than pressTownRow: the growth icons and numbers (69-96, 99 and 100) have a
// status text but no press.
std::string townRowStatus(game& world, town& t, int k) {
  const hero* visitor = heroOfId(world, t.visitingHero);
  if (k >= 5 && k <= 18) {
    return creatureLine(1, t.GetGarrisonArmyConst().type[k <= 11 ? k - 5 : k - 12], true);
  }
  if (k >= 19 && k <= 46) return creatureLine(1, dwellingCreature(t, k <= 32 ? k - 19 : k - 33), false);
  if (k == 48 || k == 53) {
    const hero* shown = heroOfId(world, k == 48 ? t.visitingHero : t.garrisonHero);
    return shown ? heroLine(*shown) : std::string();
  }
  if (k >= 54 && k <= 67) {
    return visitor ? creatureLine(1, visitor->army.type[k <= 60 ? k - 54 : k - 61], true) : std::string();
  }
  if (k >= 69 && k <= 96) {
    return FormatString(GeneralTextOrEmpty(589).c_str(),
                        CreatureNameOrEmpty(dwellingCreature(t, k <= 82 ? k - 69 : k - 83), false));
  }
  if (k == 99 || k == 100) return FormatString(GeneralTextOrEmpty(589).c_str(), CreatureNameOrEmpty(t.extraCreature, false));
  if (k == 101 || k == 102) return creatureLine(1, t.extraCreature, false);
  return {};
}

}  // namespace

void ShowOverviewArtifactInfo(hero& h, const artifactEntry& entry, bool right) {
  if (entry.id < 0) return;
  // The spell book opens the hero's spells instead of a description, whichever button was pressed.
  if (entry.id == kSpellBookArtifact) {
    RunSpellbook(h, nullptr, 2, h.GetSpecialGroundKind() == kObjectExpertGround);
    return;
  }
  ShowRequester(h.GetArtifactDescription(entry).c_str(), requesterStyle(right), -1, 28);
}

// True means that a town was chosen; other presses are dealt with here and answer false, as do
// items outside the rows.
bool HandleOverviewRowPress(game& world, int itemId, bool right) {
  if (itemId < 200 || itemId >= 1000) return false;
  // Undoes rowBase: item 463 is row 1, offset 63, the count of the visiting army's slot 2 in a
  // town row.
  const int row = (itemId - 200) / 200, k = (itemId - 200) % 200;
  const int entry = gOverview.first[gOverview.mode] + row;
  // A row past the end of the list has no entry behind it, so nothing may be looked up.
  if (entry >= gOverview.count[gOverview.mode]) return false;
  if (gOverview.mode == kOverviewHeroes) {
    if (hero* h = heroOfEntry(world, entry)) pressHeroRow(world, *h, entry, k, right);
    return false;
  }
  town* t = townOfEntry(world, entry);
  return t && pressTownRow(world, *t, k, right);
}

// The answer tells whether the item belongs to a filled row, not whether there is a text: a part
// without a description gives true with an empty string.
bool OverviewRowStatusText(game& world, int itemId, std::string& text) {
  text.clear();
  if (itemId < 200 || itemId >= 1000) return false;
  const int row = (itemId - 200) / 200, k = (itemId - 200) % 200;
  const int entry = gOverview.first[gOverview.mode] + row;
  if (entry >= gOverview.count[gOverview.mode]) return false;
  if (gOverview.mode == kOverviewHeroes) {
    if (const hero* h = heroOfEntry(world, entry)) text = heroRowStatus(*h, entry, k);
  } else if (town* t = townOfEntry(world, entry)) {
    text = townRowStatus(world, *t, k);
  }
  return true;
}

widget* OverviewRowWidgetAt(int screenX, int screenY) {
  TOverviewWindow* window = OverviewWindow();
  if (!window) return nullptr;
  // Later rows' widgets lie above earlier ones; within a row the last made
  // lies on top.
  for (int r = kOverviewRows - 1; r >= 0; --r) {
    if (widget* found = window->WidgetAmong(window->rowWidgets[r], screenX, screenY)) return found;
  }
  return nullptr;
}
