// The town screen's widgets, its town list and its creature portraits.
#include "game/town/screens/town_screen_window.h"

#include "game/heroes/artifact_tables.h"
#include "game/heroes/creature_table.h"
#include "game/resources/artifact_ids.h"
#include "game/resources/font.h"
#include "game/resources/text_tables.h"
#include "game/shell/display.h"
#include "game/shell/format.h"
#include "game/shell/key_symbols.h"
#include "game/state/game.h"
#include "game/state/turn_state.h"
#include "game/town/building_ids.h"
#include "game/town/building_texts.h"
#include "game/town/screens/army_strip.h"
#include "game/town/town_record.h"
#include "game/ui/border.h"
#include "game/ui/button.h"
#include "game/ui/icon_widget.h"
#include "game/ui/requester.h"
#include "game/ui/text_widget.h"

#include <algorithm>

namespace {

// Lays out the town screen once in the constructor and later changes it through commands and flags
// sent to item ids. The town list hangs on firstListEntry: the constructor and ScrollTownList set
// it, and UpdateTownList turns it into three entries, the frame and the arrows. FillCreatureSlots
// packs the dwellings' creatures into the portraits and stores their texts beside them, where the
// status bar and ShowCreatureSlotHelp find them. Both parts therefore have to be filled again
// after the town or the list changes.
constexpr const char* kSmallFont = "smalfont.fnt";
// Four portraits to a row, 55 pixels apart, in two rows 48 apart: portrait 5 is the second of the
// lower row, at 77, 507.
constexpr int kPortraitX[kTownPortraits] = {22, 77, 132, 187, 22, 77, 132, 187};
constexpr int kPortraitY[kTownPortraits] = {459, 459, 459, 459, 507, 507, 507, 507};
constexpr int kListY[kTownListEntries] = {430, 462, 494};
constexpr int kListX = 744;
// General texts of the portraits: status, help, base growth, outside
// dwellings.
constexpr int kTextPortraitStatus = 589;
constexpr int kTextPortraitHelp = 590;
constexpr int kTextBaseGrowth = 591;
constexpr int kTextOutsideDwellings = 592;
// The fifth type's building 22 shows one creature more.
constexpr int kExtraCreatureType = 5;
constexpr int kGrowthArtifactLevels = 5;

// Turns the -1 that TownListEntry gives for an empty place into null, so callers need a single
// test.
town* townOfId(int id) {
  if (!gGame || id < 0 || id >= static_cast<int>(gGame->towns.size())) return nullptr;
  return &gGame->towns[static_cast<size_t>(id)];
}

}  // namespace

// Gives 0 without a game or with a viewer outside the players, so the range check in TownListEntry
// also guards its access to the game.
int TownListCount() {
  if (!gGame || gTurn.viewPlayerIndex < 0 || gTurn.viewPlayerIndex >= kPlayerCount) return 0;
  return gGame->players[gTurn.viewPlayerIndex].townCount;
}

int TownListEntry(int index) {
  if (index < 0 || index >= TownListCount()) return -1;
  return gGame->players[gTurn.viewPlayerIndex].towns[index];
}

TTownScreenWindow::TTownScreenWindow(int listPosition, int townCount)
    : heroWindow(0, 0, kScreenWidth, kScreenHeight, 0),
      clickMap(static_cast<size_t>(kScreenWidth) * kScreenHeight, 0) {
  // Plain initialisation leaves zeros, which would pass for creature 0; -1 marks an unfilled
  // portrait.
  portraitCreature.fill(-1);
  // A list shorter than the three entries starts at its first town.
  firstListEntry = std::clamp(listPosition - 1, 0, std::max(0, townCount - kTownListEntries));
  Own(new border(0, 0, 800, 375, kTownItemBuildingArea, 0));
  Own(new bitmapBorder(0, 374, 800, 226, kTownItemPanel, "townscrn.pcx", 0));
  // The army rows: the owner pictures with their frames, then the slots.
  Own(new iconWidget(kTownStripX, kTownTopStripY, 58, 64, kStripItemCrest, "crest58.def", 0, 0, false, 0, kIconStyleSprite));
  Own(new bitmapBorder(kTownStripX, kTownTopStripY, 58, 64, kStripItemTopPortrait, nullptr, 0));
  Own(new bitmapBorder(kTownStripX, kTownBottomStripY, 58, 64, kStripItemBottomPortrait, nullptr, 0));
  Own(new iconWidget(kTownStripX, kTownTopStripY, 58, 64, kStripItemTopHighlight, "twcrport.def", 1, 0, false, 0,
                     kIconStyleSprite));
  Own(new iconWidget(kTownStripX, kTownBottomStripY, 58, 64, kStripItemBottomHighlight, "twcrport.def", 1, 0, false, 0,
                     kIconStyleSprite));
  AddArmyStripSlots(*this, kTownStripX, kTownTopStripY, kTownBottomStripY);
  Own(new textWidget(85, 387, 147, 20, "", "medfont.fnt", 1, kTownItemName, kAlignCentre, 0));
  Own(new iconWidget(15, 387, 58, 64, kTownItemPicture, "itpt.def", 0, 0, false, 0, kIconStyleSprite));
  Own(new iconWidget(80, 413, 38, 38, kTownItemHall, "itmtl.def", 0, 0, false, 0, kIconStyleSprite));
  Own(new iconWidget(122, 413, 38, 38, kTownItemFort, "itmcl.def", 0, 0, false, 0, kIconStyleSprite));
  Own(new textWidget(163, 434, 64, 18, "", kSmallFont, 1, kTownItemIncome, 5, 0));
  // Portrait and growth text i share the offset i from their first ids, which lets
  // FillCreatureSlots reach both with one index.
  for (int i = 0; i < kTownPortraits; ++i) {
    Own(new iconWidget(kPortraitX[i], kPortraitY[i], 32, 32, kTownItemFirstPortrait + i, "cprsmall.def", 0, 0, false, 0,
                       kIconStyleSprite));
    Own(new textWidget(kPortraitX[i], kPortraitY[i] + 32, 32, 20, "", kSmallFont, 4, kTownItemFirstGrowth + i,
                       kAlignCentre, 0));
  }
  for (int i = 0; i < kTownListEntries; ++i) {
    Own(new iconWidget(kListX, kListY[i], 48, 32, kTownItemFirstListEntry + i, "ITPA.def", 0, 0, false, 0, kIconStyleSprite));
  }
  // The frame is a single widget that starts on the third entry; UpdateTownListSlot moves it to
  // the entry of the selected town.
  Own(new iconWidget(kListX, kListY[2], 48, 32, kTownItemListFrame, "ITPA.def", 1, 0, false, 0, kIconStyleSprite));
  Own(new button(kListX, 414, 48, 16, kTownItemListUp, "iam014.def", 0, 1, kButtonNoClose, 0, 2));
  Own(new button(kListX, 526, 48, 16, kTownItemListDown, "iam015.def", 0, 1, kButtonNoClose, 0, 2));
  Own(new button(kListX, 382, 48, 30, kTownItemSplit, "tsbtns.def", 0, 1, kButtonNoClose, 'd', 2));
  auto* leave = Own(new button(kListX, 544, 48, 30, kTownItemLeave, "tsbtns.def", 4, 5, kButtonCloses, kKeyReturn, 2));
  leave->AddHotKey(kKeyEscape);
  Own(new bitmapBackedTextWidget(7, 555, 734, 19, "", kSmallFont, "TStatBar.pcx", 1, kTownItemStatus, kAlignCentre));
  AddOwnedWidgets();
}

TTownScreenWindow::~TTownScreenWindow() { DeleteOwnedWidgets(); }

// Item ranges go straight to the base class. For a full redraw the panel's ids start one above the
// building area's 147, which keeps that area out. The first pass leaves the screen alone, so the
// update the caller asked for comes once, after the army rows are drawn.
void TTownScreenWindow::Redraw(bool updateScreen, int firstId, int lastId) {
  if (firstId != kAllItemsFirst || lastId != kAllItemsLast) return heroWindow::Redraw(updateScreen, firstId, lastId);
  heroWindow::Redraw(false, kTownItemPanel, kAllItemsLast);
  heroWindow::Redraw(updateScreen, kStripItemCrest, kStripItemBottomFrames + 6);
}

// The map is stored row by row: the point 10, 2 reads element 2 * kScreenWidth + 10. A point off
// the screen answers 0, the same as a pixel without a building.
uint16_t TTownScreenWindow::ClickMapAt(int px, int py) const {
  if (px < 0 || py < 0 || px >= kScreenWidth || py >= kScreenHeight) return 0;
  return clickMap[static_cast<size_t>(py) * kScreenWidth + px];
}

void TTownScreenWindow::UpdateTownListSlot(int slot) {
  const int id = TownListEntry(firstListEntry + slot);
  const int item = kTownItemFirstListEntry + slot;
  const town* shown = townOfId(id);
  if (!shown) {
    SetWidgetFlags(item, kWidgetFrozen);
    return;
  }
  ClearWidgetFlags(item, kWidgetFrozen);
  SendCommand(kEventCommand, kCommandSetFrame, item, shown->GetIconIndex(true));
  if (gGame && gTurn.viewPlayerIndex >= 0 && gTurn.viewPlayerIndex < kPlayerCount) {
    const player& viewer = gGame->players[gTurn.viewPlayerIndex];
    // This can show the frame but does not hide it again, so UpdateTownList hides it before going
    // through the slots. With the selected town scrolled out of view it then stays hidden.
    if (viewer.selectedTown == id) {
      ClearWidgetFlags(kTownItemListFrame, kWidgetFrozen);
      SendCommand(kEventCommand, kCommandSetY, kTownItemListFrame, kListY[slot]);
    }
  }
}

void TTownScreenWindow::setShaded(int item, bool shaded) {
  if (shaded) {
    SetWidgetFlags(item, kWidgetShaded | kWidgetDisabled);
  } else {
    ClearWidgetFlags(item, kWidgetShaded | kWidgetDisabled);
  }
}

void TTownScreenWindow::UpdateTownList() {
  SetWidgetFlags(kTownItemListFrame, kWidgetFrozen);
  for (int slot = 0; slot < kTownListEntries; ++slot) UpdateTownListSlot(slot);
  // With five towns and firstListEntry 2, 2 + 3 is not below 5, so the last town is in view and
  // the down arrow is shaded.
  const bool more = firstListEntry + kTownListEntries < TownListCount();
  setShaded(kTownItemListUp, firstListEntry == 0);
  setShaded(kTownItemListDown, !more);
  // The ids from the up arrow to the frame, 152 to 163, also take in the split button, hall, fort
  // and income.
  Redraw(true, kTownItemListUp, kTownItemListFrame);
}

void TTownScreenWindow::ScrollTownList(bool up) {
  // The highest first entry that still fills the list: 2 for five towns, 0 for three or fewer.
  // Clamping to it makes a scroll at either end leave the list where it is.
  const int last = std::max(0, TownListCount() - kTownListEntries);
  firstListEntry = std::clamp(firstListEntry + (up ? -1 : 1), 0, last);
  UpdateTownList();
}

// Portraits are packed without gaps, so a portrait's index counts the creatures shown and is not
// the dwelling's level. The help text of each dwelling's creature is then extended by the sources
// of its growth.
void TTownScreenWindow::FillCreatureSlots(town& shown) {
  portraitCreature.fill(-1);
  int next = 0;
  // Fills the next free portrait and moves on, so after a call the portrait just filled is next -
  // 1. Creature 0 has frame 2 of the small portraits, hence the offset.
  auto show = [&](int creature, int growth) {
    portraitCreature[static_cast<size_t>(next)] = creature;
    SendCommand(kEventCommand, kCommandSetFrame, kTownItemFirstPortrait + next, creature + 2);
    ClearWidgetFlags(kTownItemFirstPortrait + next, kWidgetFrozen);
    const std::string text = FormatString("+%d", growth);
    SendCommand(kEventCommand, kCommandSetText, kTownItemFirstGrowth + next, reinterpret_cast<intptr_t>(text.c_str()));
    const char* singular = CreatureName(creature, false);
    portraitStatus[static_cast<size_t>(next)] =
        FormatString(GeneralTextOrEmpty(kTextPortraitStatus).c_str(), singular ? singular : "");
    portraitHelp[static_cast<size_t>(next)] =
        FormatString(GeneralTextOrEmpty(kTextPortraitHelp).c_str(), singular ? singular : "", growth);
    ++next;
  };
  for (int level = 0; level < 7; ++level) {
    if (!shown.IsBuilt(kBuildingFirstDwelling + level)) continue;
    // Slots 0-6 are the basic dwellings and 7-13 the upgraded ones: level 2 reads slot 2, or slot
    // 9 once upgraded.
    const int slot = shown.IsBuilt(kBuildingFirstUpgradedDwelling + level) ? level + 7 : level;
    const int creature = shown.GetDwellingCreature(slot);
    if (creature < 0) continue;
    const int growth = shown.GetWeeklyGrowth(slot);
    show(creature, growth);
    const creatureTraits* traits = GetCreatureTraits(creature);
    const int base = traits ? traits->growth : 0;
    // Without growth above the creature's own there is nothing to break down, and the help keeps
    // its first sentence alone.
    if (growth <= base) continue;
    std::string& help = portraitHelp[static_cast<size_t>(next - 1)];
    help += FormatString(GeneralTextOrEmpty(kTextBaseGrowth).c_str(), base);
    // Holds the extra growth not yet explained. With growth 30 and base 14 it starts at 16; a fort
    // bonus of 7 and a horde bonus of 3 leave 6 for the sources below.
    int rest = growth - base;
    if (const int fort = shown.GetFortGrowthBonus(creature); fort != 0) {
      // The bonus is one number, so its line names just the highest of the three buildings that
      // stands.
      const int fortBuilding = shown.IsStanding(kBuildingCastle)    ? kBuildingCastle
                               : shown.IsStanding(kBuildingCitadel) ? kBuildingCitadel
                                                                    : kBuildingFort;
      const char* name = GetBuildingName(shown.type, fortBuilding);
      help += FormatString("\n%s %+d", name ? name : "", fort);
      rest -= fort;
    }
    if (const int horde = shown.GetHordeBonusFor(slot); horde != 0) {
      const char* name = GetBuildingName(shown.type, shown.GetHordeBuildingFor(slot));
      help += FormatString("\n%s +%d", name ? name : "", horde);
      rest -= horde;
    }
    // Levels 1-5 grow by the artifacts 118-122 in turn.
    if (const int artifact = shown.GetArtifactGrowthBonus(slot); artifact != 0 && level >= 1 && level <= kGrowthArtifactLevels) {
      const char* name = ArtifactName(kFirstGrowthArtifact + level - 1);
      help += FormatString("\n%s +%d", name ? name : "", artifact);
      rest -= artifact;
    }
    if (const int outside = shown.outsideDwellings[slot]; outside != 0) {
      help += FormatString(GeneralTextOrEmpty(kTextOutsideDwellings).c_str(), outside);
      rest -= outside;
    }
    // The Grail's share is not asked for directly: what the other sources leave over is put down
    // to it. The format writes the sign itself, as the remainder can be negative.
    if (rest != 0 && shown.IsBuilt(kBuildingGrail)) {
      const char* name = GetBuildingName(shown.type, kBuildingGrail);
      help += FormatString("\n%s %+d", name ? name : "", rest);
    }
  }
  // Seven levels fill at most seven portraits, which leaves the eighth for this creature.
  if (shown.type == kExtraCreatureType && shown.IsStanding(kBuildingSpecial3) && next < kTownPortraits) {
    // -1 means that no creature has been picked yet. The pick is kept in the town record, so
    // filling the portraits can change the town.
    if (shown.extraCreature == -1) shown.PickRandomOwnedDwellingCreature();
    if (shown.extraCreature >= 0) show(shown.extraCreature, 0);
  }
  // The window may have shown more creatures before, so the leftover portraits are hidden and
  // their texts emptied; their creatures are already -1 from the fill at the start.
  for (int i = next; i < kTownPortraits; ++i) {
    SetWidgetFlags(kTownItemFirstPortrait + i, kWidgetFrozen);
    SendCommand(kEventCommand, kCommandSetText, kTownItemFirstGrowth + i, reinterpret_cast<intptr_t>(""));
    portraitStatus[static_cast<size_t>(i)].clear();
    portraitHelp[static_cast<size_t>(i)].clear();
  }
}

void TTownScreenWindow::ShowCreatureSlotHelp(int portrait) {
  if (portrait < 0 || portrait >= kTownPortraits) return;
  const int creature = portraitCreature[static_cast<size_t>(portrait)];
  // An unfilled portrait has no pop-up.
  if (creature < 0) return;
  ShowRequester(portraitHelp[static_cast<size_t>(portrait)].c_str(), kRequesterPopup, -1, -1, kPictureCreature,
                creature);
}
