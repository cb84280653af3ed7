// The computer player's adventure turn: the one aiPlayer object, the order
// of a turn (kingdom start, preparation, the hero loop, kingdom end, the
// loop again, the end hook), which hero acts next, one hero's turn and the
// search budget of its move.
#pragma once

#include <cstdint>

struct aiDestination;
struct hero;

class aiPlayer {
 public:
  // Plays the whole turn of the player; returns when done or when the game
  // has ended.
  void RunTurn(int playerIndex);
};
extern aiPlayer* gAIPlayer;

// 0 while a hero's turn starts, 1 once its move along a route begins.
extern int gAIHeroMoving;
// The weights of a beaten army owned by a computer player and by a human
// player, set at the start of every computer turn.
extern float gAIComputerOwnerWeight;
extern float gAIHumanOwnerWeight;

// The search budget's hard cap and the budget's limits.
inline constexpr int kAIMaxSearchCost = 32000;
inline constexpr int kAIStartSearchCost = 1000;
inline constexpr int kAIMaxSearches = 5;
// On day 7 a hero in a town stays for a target worth no more than this.
inline constexpr int kAIDaySevenStayValue = 74;

// The hero values, the average artifact value and the owner weights.
void AIPrepareTurn(int playerIndex);
// Heroes chosen and played until none is left or the game ends; the threat
// buffer is handed to each hero's move.
void AIRunHeroLoop(int playerIndex, int32_t* threatBuffer);
// The weakest hero (lowest primary skill sum) that can still act (heroes
// with a roam area last), or a garrison hero brought out; -1 when none.
// onlyHero: no second hero can act.
int AIChooseNextHero(int playerIndex, bool* onlyHero);
void AIPlayHero(hero& h, int32_t* threatBuffer, bool onlyHero, bool& unexploredBonus);
void AIMoveHeroToBestTarget(hero& h, bool onlyHero, bool& unexploredBonus);
// The budget and cap of the first search for the hero (clamped to
// 0..32,000).
struct aiSearchBudget {
  int budget = 0;
  int cap = 0;
};
aiSearchBudget AIInitialSearchBudget(const hero& h, bool onlyHero);
// The destination search that AIMoveHeroToBestTarget runs, with its budget
// (AIFindHeroDestination; the driver reads the path finder's cut-short
// flag).
// A test puts a fake in its place; null restores the real one.
using aiDestinationSearch = aiDestination (*)(hero& h, int budget, bool fullSearch, bool unexploredBonus);
void AISetDestinationSearch(aiDestinationSearch search);
// The owner weights of a difficulty (0-4): computer-owned, human-owned.
void AIOwnerWeights(int difficulty, float* computerOwned, float* humanOwned);
// Cell flag 0x08 on the boat cells where the player can have a boat, and
// off again after the move.
void AIFlagBuyableBoats(int playerIndex);
void AIClearBoatFlags(int playerIndex);
// The player is on the current player's team (a player is its own ally).
bool AIIsAlly(int playerIndex);
// Keeps events flowing in long computations: yields only after more than
// 15 ms since the last slice, and always by the 180 ms deadline; true when
// it yielded.
bool AiTimeSlice(bool flag);
// Forgets the time slice's stored times (a new run, a test).
void AiResetTimeSlice();
