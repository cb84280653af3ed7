// The replay of the other players' recorded events from the adventure
// options window: the map is rewound to the start of the list and every
// record is replayed, the other players' moves animated until a key or a
// click skips the rest.
#pragma once

class advManager;
class game;

// The player becomes current for a replayed record; the current player's
// town and hero are deselected first when it changes.
void SetReplayPlayer(advManager& manager, int player);
// Rewinds and replays the game's list; nothing is recorded meanwhile.
void ReplayEventRecords(advManager& manager, game& g);
