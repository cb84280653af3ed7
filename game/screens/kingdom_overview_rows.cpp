// The kingdom overview's rows: a hero's portrait, skills, luck and morale,
// army, experience, spell points, secondary skills and artifacts in one of
// three views; a town's picture, hall and fort, income, garrison and
// visiting armies, dwellings with their growth and stock and the extra
// creature; what the view and backpack buttons and the town picture do.
#include "game/heroes/creature_table.h"
#include "game/heroes/hero_record.h"
#include "game/heroes/hero_tables.h"
#include "game/resources/text_tables.h"
#include "game/screens/kingdom_overview.h"
#include "game/screens/kingdom_overview_window.h"
#include "game/shell/format.h"
#include "game/state/game.h"
#include "game/state/player.h"
#include "game/town/building_tables.h"
#include "game/town/town_record.h"
#include "game/ui/border.h"
#include "game/ui/button.h"
#include "game/ui/icon_widget.h"
#include "game/ui/text_widget.h"
#include "game/ui/widget.h"
#include "game/ui/window_manager.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr int kPictureStyle = 2048;
constexpr int kIconStyle = 16;
constexpr int kButtonStyle = 2;
constexpr int kShownBackpack = 8;
constexpr int kViewBackpack = 2;
constexpr int kExtraCreatureTownType = 5;
constexpr int kSlotX[7] = {0, 36, 72, 108, 18, 54, 90};
constexpr int kSlotY[7] = {0, 0, 0, 0, 37, 37, 37};

std::vector<widget*> gRowWidgets[kOverviewRows];

const char* orEmpty(const char* text) { return text ? text : ""; }
int rowBase(int row) { return 200 * (row + 1); }
int rowTop(int row) { return 116 * row; }
int creatureFrame(int creature) { return creature + 2; }

template <typename W>
W* add(int row, W* made) {
  gRowWidgets[row].push_back(made);
  if (TOverviewWindow* window = OverviewWindow()) window->AddWidget(made);
  return made;
}

void icon(int row, int x, int y, int w, int h, int item, const char* sprite, int frame) {
  add(row, new iconWidget(x, y, w, h, item, sprite, frame, 0, false, 0, kIconStyle));
}
void text(int row, int x, int y, int w, int h, int item, const std::string& shown, const char* font, int align,
          int colour = 1) {
  add(row, new textWidget(x, y, w, h, shown.c_str(), font, colour, item, align, 0));
}
void portrait(int row, int x, int y, int item, int heroId) {
  const int traits = heroId >= 0 && heroId < hero::kIds ? gGame->heroes[heroId].portrait : -1;
  const char* name = traits >= 0 && traits < static_cast<int>(gHeroTraits.size()) ? gHeroTraits[traits].largePortrait : "";
  add(row, new bitmapBorder(x, y, 58, 64, item, name, kPictureStyle));
}

int listedHero(int row) {
  const int entry = gOverview.first[kOverviewHeroes] + row;
  return entry < gOverview.heroCount ? entry : -1;
}

hero* heroOfEntry(game& world, int entry) {
  if (entry < 0) return nullptr;
  const int id = gOverview.heroes[entry];
  return id >= 0 && id < hero::kIds ? &world.heroes[id] : nullptr;
}

int backpackSize(const hero& h) { return h.GetLastBackpackIndex() + 1; }

void buildArtifacts(int row, const hero& h, int entry) {
  const int base = rowBase(row), y = rowTop(row);
  const int view = gOverview.view[entry];
  if (view != kViewBackpack) {
    for (int p = 0; p < 9; ++p) {
      const int slot = (p + 9 * view) % hero::kDollSlots;
      const int artifact = h.doll[slot].id;
      icon(row, 292 + 48 * p, y + 90, 44, 44, base + 119 + p, "artifact.def", std::max(0, artifact));
      if (artifact < 0) OverviewWindow()->ClearWidgetFlags(base + 119 + p, kWidgetVisible);
    }
    return;
  }
  const int n = std::max(0, backpackSize(h));
  const int offset = gOverview.backpackOffset[entry];
  for (int p = 0; p < std::min(kShownBackpack, n); ++p) {
    const int artifact = h.backpack[(offset + p) % n].id;
    icon(row, 316 + 48 * p, y + 90, 44, 44, base + 130 + p, "artifact.def", std::max(0, artifact));
    if (artifact < 0) OverviewWindow()->ClearWidgetFlags(base + 130 + p, kWidgetVisible);
  }
  add(row, new button(291, y + 90, 22, 46, base + 194, "hsbtns3.def", 0, 1, kButtonNoClose, 0, kButtonStyle));
  add(row, new button(697, y + 90, 22, 46, base + 195, "hsbtns5.def", 0, 1, kButtonNoClose, 0, kButtonStyle));
}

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
  const int luck = std::clamp(h.GetLuck(nullptr, false, true), -3, 3);
  const int morale = std::clamp(h.GetMorale(nullptr, false, true), -3, 3);
  icon(row, 246, y + 52, 30, 20, base + 187, "ILCK30.def", luck + 3);
  icon(row, 246, y + 77, 30, 20, base + 188, "IMRL30.def", morale + 3);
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
  const int maximum = static_cast<int>(h.GetPrimarySkill(3) * 10 * h.GetSpellPointFactor());
  text(row, 294, y + 49, 48, 20, base + 192, FormatString("%d/%d", h.spellPoints, maximum), "tiny.fnt", 1);
  for (int p = 0; p < 8; ++p) {
    const int skill = h.GetSkillAtPosition(p);
    if (skill < 0 || skill >= hero::kSecondarySkills) continue;
    icon(row, 433 + 36 * p, y + 29, 32, 32, base + 158 + p, "secsk32.def", 3 * skill + h.skillLevel[skill] + 2);
  }
  text(row, 294, y + 71, 93, 20, base + 139, orEmpty(GetGeneralText(259)), "smalfont.fnt", 1);
  buildArtifacts(row, h, entry);
  static constexpr int kViewButtons[3][2] = {{386, 128}, {498, 129}, {610, 138}};
  static constexpr int kCaptions[3] = {260, 262, 263};
  for (int v = 0; v < 3; ++v) {
    add(row, new textButton(kViewButtons[v][0], y + 70, 108, 16, base + kViewButtons[v][1], "OvButn3.def",
                            orEmpty(GetGeneralText(kCaptions[v])), "smalfont.fnt", 0, 1, kButtonNoClose, 0,
                            kButtonStyle, 7));
  }
  OverviewWindow()->SetWidgetFlags(base + kViewButtons[gOverview.view[entry]][1], kWidgetHighlighted);
}

int hallFrame(const town& t) {
  if (t.IsStanding(11)) return 1;
  if (t.IsStanding(12)) return 2;
  if (t.IsStanding(13)) return 3;
  return 0;
}
int fortFrame(const town& t) {
  if (t.IsStanding(7)) return 0;
  if (t.IsStanding(8)) return 1;
  if (t.IsStanding(9)) return 2;
  return 3;
}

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
  for (int d : OverviewTownDwellings(t)) {
    const int creature = knownType ? gTownDwellingCreatures[t.type][d] : -1;
    icon(row, 78 + 37 * q, y + 102, 32, 32, base + 69 + d, "cprsmall.def", creatureFrame(creature));
    text(row, 81 + 37 * q, y + 123, 28, 11, base + 83 + d, FormatString("+%d", t.GetWeeklyGrowth(d)), "tiny.fnt", 2);
    icon(row, 431 + 37 * q, y + 102, 32, 32, base + 19 + d, "cprsmall.def", creatureFrame(creature));
    text(row, 434 + 37 * q, y + 123, 28, 11, base + 33 + d, FormatString("%d", t.available[d]), "tiny.fnt", 2);
    ++q;
  }
  if (t.type == kExtraCreatureTownType && t.IsBuilt(kBuildingSpecial3)) {
    if (t.extraCreature == -1) t.PickRandomOwnedDwellingCreature();
    if (t.extraCreature != -1) {
      const int shift = 37 * q;
      icon(row, shift + 78, y + 102, 32, 32, base + 99, "cprsmall.def", creatureFrame(t.extraCreature));
      text(row, shift + 81, y + 123, 28, 11, base + 100, "+0", "tiny.fnt", 2);
      icon(row, shift + 431, y + 102, 32, 32, base + 101, "cprsmall.def", creatureFrame(t.extraCreature));
      text(row, shift + 434, y + 123, 28, 11, base + 102, FormatString("%d", t.extraAvailable), "tiny.fnt", 2);
    }
  }
}

}  // namespace

int OverviewSkillShown(int skill, int value) {
  if (value > 99) return 99;
  if (value < 1) return skill < 2 ? 0 : 1;
  return value;
}

std::string OverviewExperienceText(int experience) {
  return experience > 9999 ? FormatString("%dk", experience / 1000) : FormatString("%d", experience);
}

std::vector<int> OverviewTownDwellings(const town& place) {
  std::vector<int> shown;
  for (int i = 0; i < 7; ++i) {
    if (!place.IsBuilt(kBuildingFirstDwelling + i)) continue;
    shown.push_back(place.IsBuilt(kBuildingFirstUpgradedDwelling + i) ? i + 7 : i);
  }
  return shown;
}

void ClearOverviewRows() {
  for (auto& widgets : gRowWidgets) {
    for (widget* w : widgets) {
      if (TOverviewWindow* window = OverviewWindow()) window->RemoveWidget(w);
      delete w;
    }
    widgets.clear();
  }
}

void BuildOverviewRows(game& world, bool redraw) {
  ClearOverviewRows();
  if (!OverviewWindow()) return;
  const int mode = gOverview.mode;
  for (int r = 0; r < kOverviewRows; ++r) {
    const int entry = gOverview.first[mode] + r;
    if (entry >= gOverview.count[mode]) break;
    if (mode == kOverviewHeroes) {
      buildHeroRow(world, r, entry);
    } else {
      buildTownRow(world, r, entry);
    }
  }
  if (redraw) {
    OverviewWindow()->Redraw(false, 110, 999);
    if (gWindowManager) gWindowManager->UpdateScreenRect(0, 0, 800, 600);
  }
}

void SetOverviewHeroView(game& world, int row, int view) {
  const int entry = listedHero(row);
  if (entry < 0 || (view == kViewBackpack && gOverview.view[entry] == view)) return;
  gOverview.view[entry] = static_cast<uint8_t>(view);
  SetOverviewMode(world, kOverviewHeroes, true);
}

void RedrawOverviewBackpack(game& world, int row) {
  const int entry = listedHero(row);
  hero* h = heroOfEntry(world, entry);
  TOverviewWindow* window = OverviewWindow();
  if (!h || !window) return;
  const int n = std::max(0, backpackSize(*h));
  const int base = rowBase(row);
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
  gOverview.backpackOffset[entry] = static_cast<uint8_t>((gOverview.backpackOffset[entry] + n - 1) % n);
  RedrawOverviewBackpack(world, row);
}
