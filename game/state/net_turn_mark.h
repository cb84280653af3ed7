// The turn of a network game that this machine last saw begin: the day it
// began on and the colour of the human whose turn it was. A game handed
// over in or at the end of that turn must not lie before it, nor more than
// one round after: an older game sent again would take the players back.
#pragma once

#include <cstdint>

// The turn of the human colour begins on gGame's date.
void MarkNetTurnBegun(int colour);
// No turn seen yet (a game starts or is loaded).
void ClearNetTurnMark();
// The count of days since the game's first: day 1 of week 1 of month 1 is 0.
int GameDayNumber(int day, int week, int month);
// Null when a game handed over on that date with that current player
// follows the marked turn (with none marked: lies on gGame's day or the
// next); else why it does not.
const char* NetTurnFollowsRefusal(int day, int week, int month, int currentPlayer);
