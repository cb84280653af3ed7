// Construction of the game object, the player queries the whole program
// calls, the grail dig target, the campaign result, the new-game
// preparation, and the players, towns and heroes blocks of saved games.
#include "game/state/game.h"

#include "game/net/net_globals.h"
#include "game/state/campaign_state.h"
#include "game/shell/random.h"
#include "game/state/end_of_game.h"
#include "game/state/game_end_state.h"
#include "game/state/network_play.h"
#include "game/state/game_events.h"
#include "game/state/player.h"
#include "game/state/turn_state.h"
#include "game/state/turn_timer.h"
#include "game/town/building_tables.h"
#include "zanthe/additive_random.h"
#include "zanthe/byte_io.h"

#include <cstring>
#include <type_traits>

game* gGame = nullptr;
bool gIsCampaignGame = false;

namespace {

// Indices above 7 (negative ones included) name player 0.
int playerOrFirst(int index) {
  return IsPlayerIndex(index) ? index : 0;
}

}  // namespace

game::game() {
  InitCampaignState(campaign);
  std::memset(heroOwner, kHeroFree, sizeof heroOwner);
  InitBuildingPrerequisites();
}

game::~game() { ClearEventRecords(); }

bool game::IsHumanPlayer(int index) const {
  return players[playerOrFirst(index)].IsHuman();
}

bool game::IsLocalHumanPlayer(int index) const {
  return IsPlayerIndex(index) && players[index].IsLocalHuman();
}

int game::GetLocalPlayerIndex() const {
  if (gMultiplayerMode != kMultiplayerHotSeat) return gOwnPlayerIndex;
  if (IsPlayerIndex(gTurn.currentPlayerIndex) && players[gTurn.currentPlayerIndex].IsHuman()) {
    return gTurn.currentPlayerIndex;
  }
  return GetLastHumanPlayerIndex();
}

void game::SetCurrentPlayer(int index) {
  gTurn.SetCurrentPlayer(index, players[index]);
}

int game::GetCurrentHeroIndex() const {
  if (!gTurn.currentPlayer) return -1;
  const int id = gTurn.currentPlayer->selectedHero;
  return IsValidHeroId(id) ? id : -1;
}

hero* game::GetCurrentHero() {
  const int id = GetCurrentHeroIndex();
  return id >= 0 ? &heroes[id] : nullptr;
}

player& game::GetLocalPlayer() {
  return players[playerOrFirst(GetLocalPlayerIndex())];
}

hero* game::GetLocalHero() {
  const int id = GetLocalPlayer().selectedHero;
  return IsValidHeroId(id) ? &heroes[id] : nullptr;
}

int game::GetLastHumanPlayerIndex() const {
  for (int i = kPlayerCount - 1; i >= 0; --i) {
    if (players[i].IsHuman()) return i;
  }
  return 0;
}

bool game::AreLaterPlayersComputers(int index) const {
  for (int i = index + 1; i < kPlayerCount; ++i) {
    if (i >= 0 && players[i].IsHuman()) return false;
  }
  return true;
}

std::string game::GetPlayerName(int index) {
  return players[playerOrFirst(index)].GetName();
}

int32_t game::FindPlayerByNetId(int32_t id) const {
  for (int i = 0; i < kPlayerCount; ++i) {
    if (players[i].netId == id) return i;
  }
  return -1;
}

bool IsMultiplayerGame() {
  return gNetGameActive != 0 || gMultiplayerMode == kMultiplayerHotSeat;
}

mapPoint game::GetGrailDigTarget() const {
  int x = (grailX - 9) & 0x3FF;
  int y = (grailY - 8) & 0x3FF;
  // The seed wraps in 32 bits as every machine computes it.
  const uint32_t seed = static_cast<uint32_t>(grailX) * 67843u + static_cast<uint32_t>(grailY) * 81901u + 79451u;
  // A generator of its own, of the shared one's kind, so that asking leaves
  // the shared sequence alone: -2..2 as RandomBetween draws them.
  AdditiveRandom generator(seed);
  auto offset = [&generator] { return static_cast<int>(static_cast<uint32_t>(generator.next()) % 5u) - 2; };
  x = (x + offset()) & 0x3FF;
  y = (y + offset()) & 0x3FF;
  return mapPoint::Pack(x, y, grailLevel);
}

void game::RecordCampaignScenarioResult() {
  const int c = campaign.campaignId;
  const int s = campaign.scenarioIndex;
  // Both come from saved games; a record naming no slot has nowhere to go.
  if (c < 0 || c >= campaignState::kCampaigns || s < 0 || s >= campaignState::kScenarios) return;
  campaign.scenarioDays[c][s] = static_cast<int16_t>(DaysPlayed());
  campaign.scenarioWon[c][s] = 1;
  campaign.scenarioScore[c][s] = static_cast<int16_t>(ComputeFinalScore(*this));
}

void game::PrepareNewGame() {
  for (player& each : players) each.Reset();
  setup.headerLoaded = 0;
  gMapDimensionsSet = false;
  gGameEnd.over = 0;
  // The score's bonuses belong to the game that earned them.
  gGameEnd.allEnemiesDefeated = 0;
  gGameEnd.grailFinder = -1;
  GameEvents().ClearTownScreenSwitch();
  ResetState();
  GameEvents().AssignPlayerSlots();
  gTurnTimer.Reset();
  gMoveBroadcast = 0;
  GameEvents().ResetSpellbookState();
  std::memset(subtypeVisitBits, 0, sizeof subtypeVisitBits);
}

void game::ClearEventRecords() {
  while (!eventRecords.empty()) eventRecords.pop_back();
}

bool game::ReadPlayers(ByteReader& reader) {
  for (player& each : players) {
    if (!each.read(reader)) return false;
  }
  return true;
}

void game::WritePlayers(ByteWriter& writer) const {
  for (const player& each : players) each.write(writer);
}

bool game::ReadTowns(ByteReader& reader) {
  const uint8_t count = reader.u8();
  if (!reader.ok()) return false;
  towns.resize(count);
  for (town& each : towns) {
    if (!each.read(reader)) return false;
  }
  return true;
}

void game::WriteTowns(ByteWriter& writer) const {
  // The count is one byte and towns are named by byte-wide ids everywhere:
  // more would be written as a count that loses towns.
  if (towns.size() > 255) {
    writer.fail();
    return;
  }
  writer.u8(static_cast<uint8_t>(towns.size()));
  for (const town& each : towns) each.write(writer);
}

bool game::ReadHeroes(ByteReader& reader) {
  for (int id = 0; id < hero::kIds; ++id) {
    if (!ReadHero(reader, id)) return false;
  }
  return true;
}

bool game::ReadHero(ByteReader& reader, int id) {
  if (id < 0 || id >= hero::kIds) {
    reader.fail();
    return false;
  }
  // Each record must be the hero of its own slot: the id indexes the
  // array everywhere else. The read leaves a refused record as it was,
  // and a record of another slot is put back.
  const hero before = heroes[id];
  if (!heroes[id].read(reader)) return false;
  if (heroes[id].id != id) {
    heroes[id] = before;
    reader.fail();
    return false;
  }
  return true;
}

void game::WriteHeroes(ByteWriter& writer) const {
  for (const hero& each : heroes) each.write(writer);
}
