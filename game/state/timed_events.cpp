// The scenario's timed and town events that fire as a player's turn
// starts, the exits of the map's teleporting objects, and the small
// counting queries of the adventure and town screens.
#include "game/shell/random.h"
#include "game/state/game.h"
#include "game/state/game_events.h"
#include "game/state/object_kinds.h"
#include "game/state/player.h"
#include "game/state/turn_state.h"
#include "game/ui/requester.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace {

constexpr int kOneWayTeleport = 44;
constexpr int kTwoWayTeleport = 45;
constexpr int kKind111Object = 111;
// A loss is entered as its amount minus this, so that the requester shows
// it as it stands.
constexpr int kLossMarking = 100000;
constexpr int kTavernBuildingTownType = 0;
// The position that stands for no partner.
const mapPoint kNoPartner = mapPoint::Pack(255, 255, 15);

// The event is for the current player today.
bool firesToday(const timedEvent& event, const game& world) {
  if (!IsPlayerIndex(gTurn.currentPlayerIndex)) return false;
  const bool human = world.players[gTurn.currentPlayerIndex].IsHuman();
  if ((!human && !event.appliesToComputer) || !(event.players & gTurn.currentPlayerBit)) return false;
  const uint16_t today = static_cast<uint16_t>(world.DaysPlayed());
  if (today == event.firstDay) return true;
  return event.interval != 0 && event.firstDay < today && (today - event.firstDay) % event.interval == 0;
}

}  // namespace

void game::RunTimedEvents() {
  for (size_t i = 0; i < map.timedEvents.size(); ++i) {
    // Copied: the event's message shows while the list may change.
    const timedEvent event = map.timedEvents[i];
    if (firesToday(event, *this)) ApplyEvent(event);
  }
}

void game::RunTownEvents() {
  for (size_t i = 0; i < map.townEvents.size(); ++i) {
    const townEvent event = map.townEvents[i];
    if (event.town >= towns.size() || towns[event.town].owner != gTurn.currentPlayerIndex) continue;
    if (!firesToday(event.event, *this)) continue;
    ApplyEvent(event.event);
    towns[event.town].ApplyEventBuildings(event);
  }
}

void game::ApplyEvent(const timedEvent& event) {
  if (!IsPlayerIndex(gTurn.currentPlayerIndex)) return;
  player& current = players[gTurn.currentPlayerIndex];
  std::vector<RequesterPictureEntry> pictures;
  for (int r = 0; r < kResourceCount; ++r) {
    int32_t& holding = current.resources[r];
    const int64_t change = event.resources[r];
    // A loss of more than is held shows as the whole holding.
    const int64_t shown = change < 0 && -change > holding ? -int64_t{holding} : change;
    const int64_t after = int64_t{holding} + change;
    holding = static_cast<int32_t>(after < 0 ? 0 : std::min<int64_t>(after, INT32_MAX));
    if (shown == 0) continue;
    pictures.push_back({r, static_cast<int>(shown < 0 ? shown - kLossMarking : shown)});
  }
  if (!current.IsLocalHuman()) return;
  GameEvents().UpdateResourceBar();
  ShowPictureRequesters(event.message.c_str(), pictures);
}

// An exit of the list: an object of the kind whose value word differs from
// the excluded one, or one a hero stands on who is not of the current
// player's team.
static bool findTeleportExit(const std::vector<mapPoint>& list, int kind, int32_t excluded, mapPoint* exit) {
  game& world = *gGame;
  std::vector<mapPoint> candidates;
  for (const mapPoint position : list) {
    const mapCell* cell = world.map.CellAt(position.x(), position.y(), position.level());
    if (!cell) continue;
    if (cell->kind == kind && cell->HasFlag(kCellEntrance) && static_cast<int32_t>(cell->value) != excluded) {
      candidates.push_back(position);
      continue;
    }
    if (cell->kind != kObjectHero || !cell->IsEntranceUnderHero()) continue;
    const int id = static_cast<int>(cell->value);
    const int owner = IsValidHeroId(id) ? world.heroes[id].owner : -1;
    if (owner < 0 || gTurn.currentPlayerIndex < 0 || !world.AreAllies(owner, gTurn.currentPlayerIndex)) {
      candidates.push_back(position);
    }
  }
  if (candidates.empty()) return false;
  const int chosen = RandomInRange(1, static_cast<int>(candidates.size()));
  if (exit) *exit = candidates[static_cast<size_t>(chosen - 1)];
  return true;
}

bool game::FindOneWayTeleportExit(int subtype, mapPoint* exit) {
  if (subtype < 0 || subtype >= static_cast<int>(std::size(oneWayTeleportExits))) return false;
  return findTeleportExit(oneWayTeleportExits[subtype], kOneWayTeleport, -1, exit);
}

bool game::FindTwoWayTeleportExit(int subtype, uint32_t entranceValue, mapPoint* exit) {
  if (subtype < 0 || subtype >= static_cast<int>(std::size(twoWayTeleports))) return false;
  return findTeleportExit(twoWayTeleports[subtype], kTwoWayTeleport, static_cast<int32_t>(entranceValue), exit);
}

bool game::FindKind111Exit(uint32_t entranceValue, mapPoint* exit) {
  return findTeleportExit(kind111Objects, kKind111Object, static_cast<int32_t>(entranceValue), exit);
}

mapPoint game::FindPairedExit(const mapCell& cell) const {
  // The value word and the pair indices come from saved games: each is
  // used only where it names an entry.
  const uint32_t value = cell.GetVisitingObjectValue();
  if (value >= pairedExitPartners.size()) return kNoPartner;
  const int32_t pair = pairedExitPartners[value];
  if (pair < 0 || static_cast<size_t>(pair) >= pairedExits.size()) return kNoPartner;
  const mapPoint partner = pairedExits[static_cast<size_t>(pair)];
  const mapCell* target = map.CellAt(partner.x(), partner.y(), partner.level());
  if (!target) return kNoPartner;
  if (target->kind == kObjectPairedExit || (target->kind == kObjectHero && target->IsEntranceUnderHero())) {
    return partner;
  }
  return kNoPartner;
}

int game::CountTownsWithBuilding5(int playerIndex) const {
  if (!IsPlayerIndex(playerIndex)) return 0;
  const player& owner = players[playerIndex];
  int count = 0;
  for (int i = 0; i < std::min<int>(owner.townCount, kMaxPlayerTowns); ++i) {
    if (owner.towns[i] >= towns.size()) continue;
    const town& place = towns[owner.towns[i]];
    if (place.IsBuilt(kBuildingTavern) || (place.type == kTavernBuildingTownType && place.IsBuilt(kBuildingSpecial3))) {
      ++count;
    }
  }
  return count;
}
