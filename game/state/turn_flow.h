// How the end of a turn hands the game to the next player's machine in a
// network game: game::SendSavedGame, or, for a test of the hand-over,
// another sender in its place.
#pragma once

// Sends the saved game to the colour's player (127: every other player);
// true when it arrived.
using TurnGameSender = bool (*)(int targetColour);
// Null puts game::SendSavedGame back.
void SetTurnGameSender(TurnGameSender sender);
