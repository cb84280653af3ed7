// The scenario's victory and loss conditions at the start of a game: the
// normal-victory rule that comes with the victory condition, and, for a
// new game, the conditions fitted to the heroes and towns placed and to
// the teams the human players are on; a condition that cannot apply is
// dropped (255).
#include "game/state/game.h"
#include "game/state/object_kinds.h"
#include "game/state/player.h"

#include <set>

namespace {

// Campaign scenarios that must be won by their own condition alone.
bool campaignNeedsItsCondition(const campaignState& campaign) {
  if (!gIsCampaignGame) return false;
  const int c = campaign.campaignId;
  const int s = campaign.scenarioIndex;
  return ((c == 5 || c == 3) && s == 0) || (c == 2 && s == 1);
}

}  // namespace

bool game::IsHumanOnTeamOf(int playerIndex) const {
  if (!IsPlayerIndex(playerIndex)) return false;
  const int8_t team = header.teams[playerIndex];
  // A player without a team is a team of its own.
  if (team < 0) return IsHumanPlayer(playerIndex);
  for (int i = 0; i < kPlayerCount; ++i) {
    if (header.teams[i] == team && IsHumanPlayer(i)) return true;
  }
  return false;
}

bool game::AreAllies(int a, int b) const {
  if (!IsPlayerIndex(a) || !IsPlayerIndex(b)) return false;
  return a == b || (header.teams[a] >= 0 && header.teams[a] == header.teams[b]);
}

uint8_t game::ResolveScenarioConditions(bool resolve) {
  victoryCondition& victory = header.victory;
  switch (victory.kind) {
    case 0:   // acquire an artifact
    case 4:   // build the grail structure
    case 10: {  // transport an artifact
      int playing = 0;
      for (uint8_t out : eliminated) playing += out ? 0 : 1;
      // With one player left, defeating everyone else would win at once.
      victory.allowNormalVictory = playing != 1 && !campaignNeedsItsCondition(campaign) ? 1 : 0;
      break;
    }
    case 5:  // defeat a hero
      victory.allowNormalVictory = 1;
      break;
    default:
      break;
  }
  if (!resolve) return victory.allowNormalVictory;

  // The teams a human plays on (a human without a team counts alone).
  std::set<int> humanTeams;
  for (int i = 0; i < kPlayerCount; ++i) {
    if (IsHumanPlayer(i)) humanTeams.insert(header.teams[i] < 0 ? 100 + i : header.teams[i]);
  }
  const bool severalHumanTeams = humanTeams.size() > 1;
  auto townAt = [this](int32_t x, int32_t y, int32_t level) -> const town* {
    const int index = FindTownAt(x, y, level);
    return index >= 0 ? &towns[static_cast<size_t>(index)] : nullptr;
  };
  auto heroAt = [this](int32_t x, int32_t y, int32_t level) { return FindHeroAt(mapPoint::Pack(x, y, level)); };

  switch (victory.kind) {
    case 5: {  // defeat a hero: one that no human team owns
      const int target = heroAt(victory.townX, victory.townY, victory.townLevel);
      const bool ownedByHumans = IsValidHeroId(target) && IsHumanOnTeamOf(heroes[target].owner);
      if (IsValidHeroId(target) && !ownedByHumans) {
        victory.hero = target;
      } else {
        victory.kind = kNoCondition;
      }
      break;
    }
    case 7: {  // defeat a monster standing where the condition says
      const mapCell* cell = map.CellAt(victory.monsterX, victory.monsterY, victory.monsterLevel);
      if (cell && cell->kind == kObjectMonster && cell->HasFlag(kCellEntrance)) {
        victory.creatureType = cell->subtype;
      } else {
        victory.kind = kNoCondition;
        victory.creatureType = -1;
        victory.allowNormalVictory = 1;
      }
      break;
    }
    case 6: {  // capture a town no human team holds
      const town* target = townAt(victory.townX, victory.townY, victory.townLevel);
      if (!target || IsHumanOnTeamOf(target->owner)) victory.kind = kNoCondition;
      break;
    }
    default:
      break;
  }

  lossCondition& loss = header.loss;
  if (loss.kind == 1) {  // lose a hero of the one human team
    loss.hero = -1;
    const int guarded = heroAt(loss.townX, loss.townY, loss.townLevel);
    const bool humansHold =
        IsValidHeroId(guarded) && (heroes[guarded].owner == -1 || IsHumanOnTeamOf(heroes[guarded].owner));
    if (severalHumanTeams || !humansHold) {
      loss.kind = kNoCondition;
    } else {
      loss.hero = guarded;
    }
  }
  if (loss.kind == 0) {  // lose a town of the one human team
    const town* guarded = townAt(loss.townX, loss.townY, loss.townLevel);
    if (severalHumanTeams || !guarded || guarded->owner == -1 || !IsHumanOnTeamOf(guarded->owner)) {
      loss.kind = kNoCondition;
    }
  }
  return victory.allowNormalVictory;
}
