// The normal-victory rule that comes with a scenario's special victory
// condition.
//
// Resolving the conditions against the heroes and towns of a new game is
// not built yet: with resolve set the rule is applied and nothing more.
#include "game/state/game.h"

namespace {

// Campaign scenarios that must be won by their own condition alone.
bool campaignNeedsItsCondition(const campaignState& campaign) {
  if (!gIsCampaignGame) return false;
  const int c = campaign.campaignId;
  const int s = campaign.scenarioIndex;
  return ((c == 5 || c == 3) && s == 0) || (c == 2 && s == 1);
}

}  // namespace

uint8_t game::ResolveScenarioConditions(bool /*resolve*/) {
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
  return victory.allowNormalVictory;
}
