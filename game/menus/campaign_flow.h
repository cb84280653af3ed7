// The campaign's way through the menus: the selection window and the
// briefing in turn, the set-up of the chosen scenario (Begin), and the
// restart of the scenario being played.
#pragma once

// Begin: the chosen scenario's map becomes "campaign.tmp", its video plays
// (except the last neutral scenario's), and the scenario is set up with
// the campaign's options and bonuses under the load bar. False, after
// telling the player, when it cannot be set up.
bool BeginCampaignScenario(int scenario);
// The scenario being played from its first day: its map extracted again,
// the campaign's options, the human side, the set-up.
bool RestartCampaignScenario();
