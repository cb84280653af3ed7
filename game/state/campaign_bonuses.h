// What a campaign changes in a scenario's set-up: the scenario rules and
// their special cases before the map is read, the carried key artifact and
// the starting bonus the player chose once it is.
#pragma once

class game;

// The options of the current campaign scenario: the scenarios' own cases
// (a player's town type, heroes kept back for a bonus), then the carry-in
// block chosen by the bonus where the rules leave it to it (the record
// keeps the chosen block), and the scenario's difficulty.
void ApplyCampaignScenarioOptions(game& world);
// After the map is read and the players set: the carried key artifact to
// the local player's selected hero (when there is one) and the key of its
// colour to the local player; then the chosen bonus. A bonus whose hero or
// town is not there, or whose army has no room, does nothing.
void ApplyCampaignStartBonuses(game& world);
