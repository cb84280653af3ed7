// The scenario's victory and loss tests: one small test per condition kind,
// run where its cause happens (the end of a turn, a battle, a capture, a
// building built, a new day). A met test marks the record; the end-of-game
// check reads the marks.
#include "game/state/game.h"
#include "game/state/player.h"
#include "game/state/turn_state.h"
#include "game/town/town_record.h"

#include <cstdint>

namespace {

// Each victory test compares one of these numbers with the record's kind first and returns false
// on a record of another kind.
enum victoryKind : uint8_t {
  kAcquireArtifact = 0,
  kAccumulateCreatures = 1,
  kAccumulateResources = 2,
  kUpgradeTown = 3,
  kBuildGrail = 4,
  kDefeatHero = 5,
  kCaptureTown = 6,
  kDefeatMonster = 7,
  kFlagDwellings = 8,
  kFlagMines = 9,
  kTransportArtifact = 10,
};
enum lossKind : uint8_t { kLoseTown = 0, kLoseHero = 1, kTimeLimit = 2 };

// Campaign 3, scenario 2 names two heroes, either of whom may be lost.
constexpr int kTwoHeroCampaign = 3;
constexpr int kTwoHeroScenario = 2;
constexpr int kTwoHeroFirst = 4;
constexpr int kTwoHeroSecond = 5;
// Hall levels 0-2 are buildings 11-13, fort levels 0-2 buildings 7-9.
constexpr int kTopConditionLevel = 2;

// The current player is in the game.
bool currentPlayerPlays() {
  return IsPlayerIndex(gTurn.currentPlayerIndex) && !gGame->eliminated[gTurn.currentPlayerIndex];
}

// A player of a team (a team number of 0 or more) on which a human plays.
bool onHumanTeam(int playerIndex) {
  if (!IsPlayerIndex(playerIndex)) return false;
  const int8_t team = gGame->header.teams[playerIndex];
  // A player without a team fails here even when human; on a team, a computer player passes if a
  // teammate is human.
  if (team < 0) return false;
  for (int i = 0; i < kPlayerCount; ++i) {
    if (gGame->header.teams[i] == team && gGame->IsHumanPlayer(i)) return true;
  }
  return false;
}

// The town at the position, or null.
town* townAt(const conditionPosition& position) {
  for (town& each : gGame->towns) {
    // The pointer is to the game's own element, not a copy, which IsCaptureTarget relies on.
    if (position.Names(each.x, each.y, each.level)) return &each;
  }
  return nullptr;
}

// Returns true so that a test can end in "condition && markWon(...)", which writes the record only
// when the condition holds. The cast would store an owner of -1 as 255.
bool markWon(victoryCondition& record, int winner) {
  record.achieved = 1;
  record.winner = static_cast<uint8_t>(winner);
  return true;
}

bool markLost(lossCondition& record, int loser) {
  record.lost = 1;
  record.loser = static_cast<uint8_t>(loser);
  return true;
}

}  // namespace

// All ten bits of x and y and all four of level set (1023, 1023, 15) stand for no particular town.
// The masks make a field that reads as -1 match as well.
bool conditionPosition::IsAnyTown() const { return (x & 0x3FF) == 0x3FF && (y & 0x3FF) == 0x3FF && (level & 0xF) == 0xF; }

bool conditionPosition::Names(int cellX, int cellY, int cellLevel) const {
  return (x & 0x3FF) == (cellX & 0x3FF) && (y & 0x3FF) == (cellY & 0x3FF) && (level & 0xF) == (cellLevel & 0xF);
}

bool victoryCondition::AppliesToPlayer(int playerIndex) const {
  // With appliesToComputers at 0 a computer player can still qualify through a human teammate.
  return appliesToComputers != 0 || onHumanTeam(playerIndex);
}

// The team rule of the tests that speak of the current player.
static bool appliesToCurrentPlayer(const victoryCondition& record) {
  return currentPlayerPlays() && record.AppliesToPlayer(gTurn.currentPlayerIndex);
}

bool victoryCondition::TestArtifact() {
  if (kind != kAcquireArtifact || !appliesToCurrentPlayer(*this)) return false;
  const player& current = gGame->players[gTurn.currentPlayerIndex];
  for (int i = 0; i < current.heroCount && i < kMaxPlayerHeroes; ++i) {
    const int id = current.heroes[i];
    if (IsValidHeroId(id) && gGame->heroes[id].HasArtifact(artifact)) return markWon(*this, gTurn.currentPlayerIndex);
  }
  return false;
}

// Adds up one creature type over the current player's own heroes and town garrisons; allies are
// not counted. 60 with a hero and 40 in a garrison meet a creatureCount of 100. The total is
// 64-bit so that adding many large stacks does not overflow it.
bool victoryCondition::TestCreatures() {
  if (kind != kAccumulateCreatures || !appliesToCurrentPlayer(*this)) return false;
  const player& current = gGame->players[gTurn.currentPlayerIndex];
  int64_t total = 0;
  auto countIn = [&](const armyGroup& army) { total += army.CountOfType(creatureType); };
  for (int i = 0; i < current.heroCount && i < kMaxPlayerHeroes; ++i) {
    const int id = current.heroes[i];
    if (IsValidHeroId(id)) countIn(gGame->heroes[id].army);
  }
  for (int i = 0; i < current.townCount && i < kMaxPlayerTowns; ++i) {
    // A negative town index turns into a huge size_t here and so fails the bounds check below.
    const size_t index = current.towns[i];
    if (index < gGame->towns.size()) countIn(gGame->towns[index].GetGarrisonArmy());
  }
  return total >= creatureCount && markWon(*this, gTurn.currentPlayerIndex);
}

bool victoryCondition::TestResources() {
  if (kind != kAccumulateResources || !appliesToCurrentPlayer(*this)) return false;
  // Must come before the read of resources[resource], whose index it keeps in range.
  if (resource < 0 || resource >= kResourceCount) return false;
  return gGame->players[gTurn.currentPlayerIndex].resources[resource] >= amount && markWon(*this, gTurn.currentPlayerIndex);
}

// The team rule is not asked here: whoever owns the named town is marked the winner, even on
// another player's turn. With both levels at 2 the town needs buildings 13 and 9.
bool victoryCondition::TestTownUpgrade() {
  if (kind != kUpgradeTown || !currentPlayerPlays()) return false;
  if (hallLevel > kTopConditionLevel || fortLevel > kTopConditionLevel) return false;
  const town* target = townAt(TownPosition());
  if (!target || target->owner < 0) return false;
  if (!target->IsBuilt(kBuildingTownHall + hallLevel) || !target->IsBuilt(kBuildingFort + fortLevel)) return false;
  return markWon(*this, target->owner);
}

// Searches the towns held by the current player's allies. The winner marked is the owner of the
// town with the building, who may be a teammate of the current player.
bool victoryCondition::TestGrailBuilding() {
  if (kind != kBuildGrail || !currentPlayerPlays()) return false;
  const conditionPosition position = TownPosition();
  const bool anyTown = position.IsAnyTown();
  for (const town& each : gGame->towns) {
    if (!gGame->AreAllies(each.owner, gTurn.currentPlayerIndex) || !each.IsBuilt(kBuildingGrail)) continue;
    if (anyTown || position.Names(each.x, each.y, each.level)) return markWon(*this, each.owner);
  }
  return false;
}

// The word struct is needed because the member hero hides the type of that name; the bare hero in
// the comparison is the member, an id.
bool victoryCondition::TestDefeatHero(int winnerIndex, const struct hero& defeated) {
  if (kind != kDefeatHero || !currentPlayerPlays() || defeated.id != hero) return false;
  return markWon(*this, winnerIndex);
}

bool victoryCondition::IsTargetTown(const town& place) const {
  const conditionPosition position = TownPosition();
  return position.IsAnyTown() || position.Names(place.x, place.y, place.level);
}

// Compares addresses, so place must be the element of gGame->towns itself; a copy with the same
// position would not match. IsTargetTown, in contrast, goes by position and accepts the any-town
// value.
bool victoryCondition::IsCaptureTarget(const town& place) const {
  return kind == kCaptureTown && townAt(TownPosition()) == &place;
}

bool victoryCondition::TestCaptureTown() {
  if (kind != kCaptureTown || !appliesToCurrentPlayer(*this)) return false;
  const town* target = townAt(TownPosition());
  return target && markWon(*this, target->owner);
}

bool victoryCondition::TestDefeatMonster(const struct hero& victor, mapPoint position) {
  if (kind != kDefeatMonster || !currentPlayerPlays()) return false;
  if (!MonsterPosition().Names(position.x(), position.y(), position.level())) return false;
  // The victor's owner is credited, without asking whether that is the current player.
  return markWon(*this, victor.owner);
}

// Every record is owned by a player of the current player's team.
template <typename Record>
static bool allOwnedByCurrentTeam(const std::vector<Record>& records) {
  for (const Record& each : records) {
    // One record held outside the team settles the answer; an empty list never gets here and
    // counts as all owned.
    if (!gGame->AreAllies(each.owner, gTurn.currentPlayerIndex)) return false;
  }
  return true;
}

bool victoryCondition::TestAllDwellings() {
  if (kind != kFlagDwellings || !appliesToCurrentPlayer(*this)) return false;
  return allOwnedByCurrentTeam(gGame->dwellings) && markWon(*this, gTurn.currentPlayerIndex);
}

bool victoryCondition::TestAllMines() {
  if (kind != kFlagMines || !appliesToCurrentPlayer(*this)) return false;
  return allOwnedByCurrentTeam(gGame->mines) && markWon(*this, gTurn.currentPlayerIndex);
}

// Who owns the town plays no part: the position and the carried artifact decide, and the carrier's
// owner is marked the winner.
bool victoryCondition::TestArtifactInTown(const struct hero& carrier, mapPoint position) {
  if (kind != kTransportArtifact || !appliesToCurrentPlayer(*this)) return false;
  if (!TownPosition().Names(position.x(), position.y(), position.level()) || !carrier.HasArtifact(artifact)) {
    return false;
  }
  return markWon(*this, carrier.owner);
}

bool lossCondition::TestTownLost(int playerIndex, const town& place) {
  if (kind != kLoseTown || !TownPosition().Names(place.x, place.y, place.level)) return false;
  return markLost(*this, playerIndex);
}

bool lossCondition::TestHeroLost(const struct hero& removed) {
  if (kind != kLoseHero) return false;
  const campaignState& campaign = gGame->campaign;
  const bool eitherHero = gIsCampaignGame && campaign.campaignId == kTwoHeroCampaign &&
                          campaign.scenarioIndex == kTwoHeroScenario;
  if (eitherHero && (removed.id == kTwoHeroFirst || removed.id == kTwoHeroSecond)) {
    // From here on the record names the hero actually removed, whichever of the two it was.
    hero = removed.id;
  } else if (removed.id != hero) {
    return false;
  }
  // Written directly rather than through markLost, since no player index is passed in; loser keeps
  // the value it had.
  lost = 1;
  return true;
}

bool lossCondition::TestTimeLimit() {
  // With days at 30 the test still fails when DaysPlayed gives 30 and is met at 31.
  if (kind != kTimeLimit || gGame->DaysPlayed() <= days) return false;
  return markLost(*this, gTurn.currentPlayerIndex);
}
