// The towns and heroes a scenario places, made real at the start of a new
// game: the town array from the map's town objects (random towns get a
// type, every town a name), and the placed heroes on the map for their
// owners.
#include "game/heroes/hero_record.h"
#include "game/resources/text_tables.h"
#include "game/shell/random.h"
#include "game/state/game.h"
#include "game/state/game_file_statics.h"
#include "game/state/object_kinds.h"
#include "game/state/player.h"
#include "game/state/turn_state.h"

#include <cstring>

namespace {

constexpr size_t kTownNameLength = 12;

// A town type the set-up chose for the player, else one drawn.
int townTypeFor(const game& owner, int playerIndex) {
  const int chosen = IsPlayerIndex(playerIndex) ? owner.setup.townType[playerIndex] : -1;
  return chosen >= 0 && chosen < kTownTypes ? chosen : PickRandomFlagIndex(0xFF, false);
}

}  // namespace

void ResetTownNamePools() {
  gTownNamePools.clear();
  for (int type = 0; type < kTownTypeCount; ++type) gTownNamePools.emplace_back(0, 15);
}

std::string PickTownName(int townType) {
  if (gTownNamePools.size() != kTownTypeCount) ResetTownNamePools();
  int type = townType >= 0 && townType < kTownTypeCount ? townType : RandomInRange(0, kTownTypeCount - 1);
  // With every pool empty another draw would never end: the names are
  // given out again.
  bool anyLeft = false;
  for (const randomPool& pool : gTownNamePools) anyLeft = anyLeft || pool.Remaining() > 0;
  if (!anyLeft) ResetTownNamePools();
  while (gTownNamePools[static_cast<size_t>(type)].Remaining() == 0) type = RandomInRange(0, kTownTypeCount - 1);
  const int index = gTownNamePools[static_cast<size_t>(type)].Draw();
  const char* name = gTownNames[type][index];
  return std::string(name ? name : "").substr(0, kTownNameLength);
}

void game::BuildTownsFromScenario() {
  ResetTownNamePools();
  towns.clear();
  towns.resize(townSetups.size());
  for (int level = 0; level < map.LevelCount(); ++level) {
    for (int y = 0; y < map.size; ++y) {
      for (int x = 0; x < map.size; ++x) {
        mapCell& cell = *map.CellAt(x, y, level);
        if ((cell.kind != kObjectTown && cell.kind != kObjectRandomTown) || !cell.HasFlag(kCellEntrance)) continue;
        if (cell.value >= towns.size()) continue;
        const size_t index = cell.value;
        town& place = towns[index];
        townSetup& entry = townSetups[index];
        place.x = static_cast<uint8_t>(x);
        place.y = static_cast<uint8_t>(y);
        place.level = static_cast<uint8_t>(level);
        place.id = static_cast<uint8_t>(index);
        if (cell.kind == kObjectRandomTown) {
          const int type = entry.owner == -1 ? PickRandomFlagIndex(0xFF, false) : townTypeFor(*this, entry.owner);
          cell.kind = kObjectTown;
          cell.subtype = static_cast<int16_t>(type);
          entry.townType = static_cast<uint8_t>(type);
          place.type = static_cast<uint8_t>(type);
          RefreshObjectTemplate(cell);
        }
        const std::string name = entry.hasName ? std::string(entry.name) : PickTownName(entry.townType);
        std::memset(place.name, 0, sizeof place.name);
        std::strncpy(place.name, name.c_str(), kTownNameLength);
        place.InitFromMap(entry);
        RefreshObjectTemplate(cell);
      }
    }
  }
}

void game::PlaceScenarioHeroes() {
  for (int id = 0; id < hero::kIds; ++id) {
    heroPlacement& entry = heroPlacements[id];
    const bool inPrison = heroOwner[id] == kHeroInPrison;
    if (gIsCampaignGame && campaign.scenarioIndex > 0 && heroOwner[id] == gTurn.currentPlayerIndex &&
        !IsCarriedCampaignHero(id) && entry.experience <= 999) {
      continue;
    }
    if (entry.position.IsNone() || entry.position.x() == -1) continue;
    const int x = entry.position.x();
    const int y = entry.position.y();
    const int level = entry.position.level();
    const mapCell* left = map.CellAt(x - 1, y, level);
    if (left && left->kind == kObjectTown && left->HasFlag(kCellEntrance) && !inPrison) {
      entry.position = mapPoint::Pack(x - 1, y, level);
    }
    hero& placed = heroes[id];
    placed.InitFromPlacement(entry);
    if (inPrison) continue;
    const int owner = placed.owner;
    // A hero of nobody's, or one its owner has no room for, stays off the
    // map and free.
    if (!IsPlayerIndex(owner) || !players[owner].AddHero(id)) {
      heroOwner[id] = kHeroFree;
      placed.owner = -1;
      continue;
    }
    placed.placement.PlaceOnMap(kObjectHero, id);
    RevealArea(placed.placement.x, placed.placement.y, placed.placement.level, owner, placed.GetScoutingRadius(), true);
  }
}
