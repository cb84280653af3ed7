// A scenario's town events: the buildings and creatures they grant, and the
// two messages that tell the owner.
#include "game/heroes/creature_table.h"
#include "game/resources/general_text_ids.h"
#include "game/resources/text_tables.h"
#include "game/shell/format.h"
#include "game/state/game.h"
#include "game/state/turn_state.h"
#include "game/town/building_tables.h"
#include "game/town/building_texts.h"
#include "game/town/town_record.h"
#include "game/ui/requester.h"

namespace {

constexpr int kTextNewBuildings = 587;
constexpr int kTextNewCreatures = 588;
// A requester shows at most eight pictures; longer lists go in groups.
constexpr size_t kPicturesAtOnce = 8;

std::string generalText(int index) {
  const char* text = GetGeneralText(index);
  return text ? text : "";
}

// ", " between the items of a list, the general text for "and" before the
// last.
std::string listSeparator(size_t index, size_t count) {
  return index + 1 == count ? generalText(kTextAnd) : ", ";
}

uint32_t creaturePicture(int count, int creature) {
  return static_cast<uint32_t>(count) << 16 | static_cast<uint32_t>(creature & 0xFFFF);
}

// The owner sees what its town gained when it plays here and has the turn.
bool ownerWatches(const town& place) {
  return place.owner == gTurn.currentPlayerIndex && gGame->IsLocalHumanPlayer(place.owner);
}

}  // namespace

std::string town::NewBuildingsText(const std::vector<int>& buildings) const {
  std::string list;
  for (size_t i = 0; i < buildings.size(); ++i) {
    if (i > 0) list += listSeparator(i, buildings.size());
    const char* buildingName = GetBuildingName(type, buildings[i]);
    list += buildingName ? buildingName : "";
  }
  return FormatString(generalText(kTextNewBuildings).c_str(), name, list);
}

std::string town::NewCreaturesText(const std::vector<uint32_t>& creaturePictures) const {
  std::string list;
  for (size_t i = 0; i < creaturePictures.size(); ++i) {
    const int count = static_cast<int>(creaturePictures[i] >> 16);
    const char* creatureName = CreatureName(static_cast<int>(creaturePictures[i] & 0xFFFF), count != 1);
    if (i > 0) list += listSeparator(i, creaturePictures.size()) + std::to_string(count) + " ";
    list += creatureName ? creatureName : "";
  }
  const int firstCount = creaturePictures.empty() ? 0 : static_cast<int>(creaturePictures.front() >> 16);
  return FormatString(generalText(kTextNewCreatures).c_str(), firstCount, list, name);
}

void town::ShowNewBuildingsMessage(std::vector<int>& buildings) const {
  if (!buildings.empty() && ownerWatches(*this)) {
    std::vector<RequesterPictureEntry> pictures;
    for (int building : buildings) pictures.push_back({kPictureFirstBuilding + type, building});
    ShowPictureRequesters(NewBuildingsText(buildings).c_str(), pictures);
  }
  buildings.clear();
}

void town::ShowNewCreaturesMessage(std::vector<uint32_t>& creaturePictures) const {
  if (!creaturePictures.empty() && ownerWatches(*this)) {
    std::vector<RequesterPictureEntry> pictures;
    for (uint32_t value : creaturePictures) pictures.push_back({kPictureCreature, static_cast<int>(value)});
    ShowPictureRequesters(NewCreaturesText(creaturePictures).c_str(), pictures);
  }
  creaturePictures.clear();
}

void town::ApplyEventBuildings(const townEvent& event) {
  uint64_t wanted = TranslateMapBuildings(type, event.buildings);
  // What the town has, what its type lacks and what a wanted building
  // replaces are never granted: an event's city hall builds just that.
  uint64_t have = builtBuildings | (kAllBuildings & ~gTownBuildingSet[type]);
  for (int building = 0; building < kBuildingCount; ++building) {
    if ((wanted & gTownBuildingSet[type]) & BuildingBit(building)) have |= gReplacedBuildings[type][building];
  }
  if (!HasWater()) have |= BuildingBit(kBuildingShipyard);
  wanted &= ~have;

  std::vector<int> buildings;
  for (int building = 0; building < kBuildingCount; ++building) {
    if (!(wanted & BuildingBit(building))) continue;
    BuildBuilding(building, false, true);
    buildings.push_back(building);
    if (buildings.size() == kPicturesAtOnce) ShowNewBuildingsMessage(buildings);
  }
  ShowNewBuildingsMessage(buildings);

  std::vector<uint32_t> creatures;
  for (int tier = 0; tier < 7; ++tier) {
    const int count = event.creatures[tier];
    if (count == 0) continue;
    int slot;
    if (IsBuilt(kBuildingFirstUpgradedDwelling + tier)) {
      slot = tier + 7;
    } else if (IsBuilt(kBuildingFirstDwelling + tier)) {
      slot = tier;
    } else {
      continue;
    }
    ChangePool(slot, count);
    creatures.push_back(creaturePicture(count, GetDwellingCreature(slot)));
    if (creatures.size() == kPicturesAtOnce) ShowNewCreaturesMessage(creatures);
  }
  ShowNewCreaturesMessage(creatures);
}
