// The town screen's status bar: what the item under the pointer is or
// what a click there would do.
#include "game/heroes/creature_table.h"
#include "game/heroes/hero_record.h"
#include "game/resources/text_tables.h"
#include "game/shell/format.h"
#include "game/state/game.h"
#include "game/town/building_texts.h"
#include "game/town/screens/army_strip.h"
#include "game/town/screens/town_manager.h"
#include "game/state/turn_state.h"
#include "game/town/screens/town_screen_window.h"
#include "game/town/town_record.h"
#include "game/ui/resource_display.h"

#include <string>

namespace {

// General text of the income.
constexpr int kTextIncome = 256;

// Gives an empty string for an id outside the heroes, such as the negative id of an empty place,
// so the result can go straight into a format.
const char* heroName(int id) {
  if (!gGame || id < 0 || id >= hero::kIds) return "";
  return gGame->heroes[id].name;
}

}  // namespace

// The table has 35 entries; an entry outside it, or one without text, becomes an empty string.
std::string TownCommand(int entry) {
  const char* text = entry >= 0 && entry < 35 ? gTownCommandText[entry] : nullptr;
  return text ? text : "";
}

hero* TownHeroOfId(int id) {
  if (!gGame || id < 0 || id >= hero::kIds) return nullptr;
  return &gGame->heroes[id];
}

// Translates a building into the dwelling slot where its creature is recruited, 0-6 basic and 7-13
// upgraded, or -1 if it has none. A horde building leads to the slot of the creature it belongs
// to, which depends on the town type.
int TownRecruitSlot(int townType, int building) {
  constexpr int kFirstHorde[kTownTypes] = {2, 1, 1, 0, 0, 0, 0, 0};
  // Each upgraded slot is the basic one plus 7: type 0 has 2 and 9.
  constexpr int kFirstHordeUpgraded[kTownTypes] = {9, 8, 8, 7, 7, 7, 7, 7};
  if (townType < 0 || townType >= kTownTypes) return -1;
  if (building == kBuildingHorde1) return kFirstHorde[townType];
  if (building == kBuildingHorde1Upgraded) return kFirstHordeUpgraded[townType];
  // Types 1 and 3 are the ones with a second horde building here; for the others the answer is -1.
  if (building == kBuildingHorde2 || building == kBuildingHorde2Upgraded) {
    const bool upgraded = building == kBuildingHorde2Upgraded;
    if (townType == 1) return upgraded ? 11 : 4;
    if (townType == 3) return upgraded ? 9 : 2;
    return -1;
  }
  if (building >= kBuildingFirstDwelling && building < kBuildingCount) return building - kBuildingFirstDwelling;
  return -1;
}

std::string townManager::BuildingStatus(int building) const {
  if (!currentTown) return {};
  const town& shown = *currentTown;
  switch (building) {
    case 0: case 1: case 2: case 3: case 4: return TownCommand(14);
    case 5: return TownCommand(16);
    case 6: case 20: return TownCommand(17);
    case 7: return TownCommand(28);
    case 8: return TownCommand(29);
    case 9: return TownCommand(18);
    case 10: return TownCommand(20);
    case 11: return TownCommand(22);
    case 12: return TownCommand(23);
    case 13: return TownCommand(24);
    case 14: return TownCommand(26);
    case 15: return TownCommand(27);
    case 16: return TownCommand(19);
    // What these buildings are differs between town types, so the status is the building's name in
    // this town's type.
    case 17: case 21: case 22: case 23: case 26: {
      const char* name = GetBuildingName(shown.type, building);
      return name ? name : "";
    }
    case 27: case 28: case 29: return {};
    // The hordes and the dwellings end up here, and their text names the creature recruited there
    // in the plural.
    default: {
      const int slot = TownRecruitSlot(shown.type, building);
      const char* plural = CreatureName(shown.GetDwellingCreature(slot), true);
      return slot < 0 ? std::string() : FormatString(TownCommand(21).c_str(), plural ? plural : "");
    }
  }
}

std::string townManager::SplitStatus() const {
  const armyGroup* army = selectedStrip ? selectedStrip->army : nullptr;
  // A selected owner picture has slot -1 and holds no stack to split, so it gets the same text as
  // no selection.
  if (!army || selectedSlot < 0) return TownCommand(3);
  return FormatString(TownCommand(0).c_str(), CreatureNameOrEmpty(army->type[selectedSlot], true));
}

// Does more than return a text: with no owner picture selected and a hero present, it also records
// the hovered strip and slot and the pending action for a later click.
std::string townManager::OwnerPictureStatus(armyStrip* target, int heroId, int entry) {
  const bool pictureSelected = selectedStrip && selectedSlot == -1;
  // With an owner picture already selected, a second one is the target of an action between the
  // two, and ShowHeroActionText leaves its wording in statusText.
  if (pictureSelected && target) {
    ShowHeroActionText(target);
    return statusText;
  }
  if (heroId < 0) return TownCommand(11);
  // A null target still needs a strip to hover, so the text entry tells the rows apart: 12 is the
  // upper one, 32 the lower.
  hoveredStrip = target ? target : (entry == 12 ? topStrip : bottomStrip);
  hoveredSlot = -1;
  pendingAction = 0;
  return FormatString(TownCommand(entry).c_str(), heroName(heroId));
}

// A null event counts as a pointer over nothing, with item and flags -1. The hover fields are set
// before the test for a town, so they are reset even when no text can be shown.
void townManager::ShowStatus(const uiEvent* event) {
  const int item = event ? event->itemId : -1;
  lastHoveredItem = item;
  lastHoveredModifiers = event ? event->flags : -1;
  const int previousHovered = hoveredBuilding;
  // Items from 0 up to kBuildingCount have the building's own number as their id.
  hoveredBuilding = item >= 0 && item < kBuildingCount ? item : -1;
  pendingAction = kNoArmyAction;
  std::string text;
  if (!currentTown || !window) return;
  const town& shown = *currentTown;
  if (item >= 0 && item < kBuildingCount) {
    text = BuildingStatus(item);
  } else if (item == kStripItemCrest || item == kStripItemTopPortrait || item == kStripItemTopHighlight) {
    text = OwnerPictureStatus(topStrip, shown.garrisonHero, 12);
  } else if (item == kStripItemBottomPortrait || item == kStripItemBottomHighlight) {
    // A lower row of another player is passed as null, so its hero is named but is no target for
    // the selected picture.
    const bool viewersRow = bottomStrip && bottomStrip->owner == gTurn.viewPlayerIndex;
    text = OwnerPictureStatus(viewersRow ? bottomStrip : nullptr, shown.visitingHero, 32);
  } else if (item >= kStripItemTopFrames && item < kStripItemTopFrames + 7) {
    HoverArmySlot(topStrip, item - kStripItemTopFrames, event ? event->flags & 3 : 0, false);
    // HoverArmySlot leaves its text in statusText; without this copy the assignment at the end
    // would replace it with an empty string.
    text = statusText;
  } else if (item >= kStripItemBottomFrames && item < kStripItemBottomFrames + 7) {
    HoverArmySlot(bottomStrip, item - kStripItemBottomFrames, event ? event->flags & 3 : 0, false);
    text = statusText;
  } else if (item == kTownItemSplit) {
    text = SplitStatus();
  } else if (item >= kTownItemFirstListEntry && item < kTownItemFirstListEntry + kTownListEntries) {
    // Item 156 with firstListEntry 2 is list entry 2 + 156 - 155 = 3.
    const int id = TownListEntry(window->firstListEntry + item - kTownItemFirstListEntry);
    text = id >= 0 ? FormatString(TownCommand(4).c_str(), gGame->towns[static_cast<size_t>(id)].name) : std::string();
  } else if (item == kTownItemHall) {
    // The highest hall standing is described, tried from 13 downwards, with 10 as the fallback.
    text = BuildingStatus(shown.IsStanding(13) ? 13 : shown.IsStanding(12) ? 12 : shown.IsStanding(11) ? 11 : 10);
  } else if (item == kTownItemFort) {
    text = shown.IsStanding(9) ? TownCommand(18) : shown.IsStanding(8) ? TownCommand(29) : shown.IsStanding(7) ? TownCommand(28)
                                                                                                     : std::string();
  } else if (item == kTownItemIncome) {
    text = GeneralTextOrEmpty(kTextIncome);
  } else if (item >= kTownItemFirstPortrait && item < kTownItemFirstPortrait + kTownPortraits) {
    text = window->portraitStatus[static_cast<size_t>(item - kTownItemFirstPortrait)];
  } else if (const HelpTextPair* help = ResourceBarHelp(item)) {
    text = help->name ? help->name : "";
  } else if (item == 50) {
    text = TownCommand(25);
  } else if (item == kTownItemLeave) {
    text = TownCommand(8);
  }
  statusText = text;
  // The outline follows the pointer from one building to the next.
  if (previousHovered != hoveredBuilding) DrawBuildings(true, false, false);
  ShowStatusText();
}
