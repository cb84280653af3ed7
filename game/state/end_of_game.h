// The end of a game: taking out players who have lost everything, the
// scenario's special victory and loss conditions as this machine's side
// sees them, the normal victory over every enemy, telling the other
// machines of a network game, and the score. CheckGameOver (game.h) runs
// all of it after anything that can decide the game; what it decides is
// kept in gGameEnd (game_end_state.h).
#pragma once

#include <cstdint>
#include <string>

class game;
struct lossCondition;
struct victoryCondition;

// The per-player pass of CheckGameOver: a player with heroes but no town
// is warned and counts down (text 7), a player with neither leaves the
// game, a town stops the count. Nothing while this machine is not the one
// acting, during a new game's set-up or after the game is over.
void CheckPlayerElimination();
// Takes the player out of the game: its mines, dwellings, garrisons and
// shipyards go free, its heroes leave play last first, its reserved tavern
// heroes go free, and the other machines are told.
void EliminatePlayer(int playerIndex);
// Players still in the game who are not on this machine's player's team
// (all of them when this machine has no player).
int CountEnemyPlayers();
// The names of the player's team members still in the game, in colour
// order, "A & B" or "A, B, & C"; true (plural) unless exactly one is left,
// when out is the player's own name.
bool ListTeamPlayerNames(int playerIndex, std::string& out);
// Reports a marked victory record for this machine's side (won or lost,
// with its message) and answers whether it set either; a record of this
// machine's own game (not remote) goes to the other machines first as
// message 1019 in a network game.
bool CheckVictoryCondition(victoryCondition& record, int* won, int* lost, bool remote);
// The same for a marked loss record (message 1020).
bool CheckLossCondition(lossCondition& record, int* won, int* lost, bool remote);
// The next human still in the game after the player, wrapping over the
// colours; -1 when none but the player itself is left.
int NextActivePlayer(int playerIndex);
// Network games only: the other machines learn that the player left
// (message 1018); this machine's own player hands the game on to the next
// human and leaves the network game.
void BroadcastPlayerEliminated(int playerIndex, int flag);

// Message 1018 and local eliminations on the network side: the colour is
// out of the game. This machine's own player leaves the network game (text
// 96 with show); another's defeat is told (text 6, five seconds, unless
// the computer plays solo) and, when it drove the turn, the next active
// player drives it (game/state/player_drop.cpp).
void RemovePlayerFromGame(int colour, bool show);

// The score of a won game: 200 - (days played + 10) / (towns of this
// machine's player + 5), 25 more for defeating every enemy and for the
// grail, kept to 16 bits.
int ComputeBaseScore(const game& world);
// The base score times the difficulty's factor, truncated to 16 bits.
int ComputeFinalScore(const game& world);
// The difficulty's score factor (0.8, 1.0, 1.3, 1.6, 2.0 for 0-4) and the
// percentage shown, the factor x 100 truncated (80, 100, 129, 160, 200).
float DifficultyScoreFactor(int difficulty);
int DifficultyPercentage(int difficulty);
