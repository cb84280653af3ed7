// Small services used across the card program: the preferences key file,
// the winnable-deal lists and the choice of deal seeds from them, free
// record ids, text look-ups, and a few arithmetic and geometry helpers.
#pragma once

#include "cards/framework/grv_geometry.h"
#include "cards/framework/grv_key_file.h"
#include "cards/game/table_state.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// The preferences key file, open for the whole run.
extern GRVKeyFile gDatabaseFile;

// Deals known to be winnable, one list per game choice: element 0 is the
// count c, elements 1..c the seeds. A list holds at most 300 seeds.
constexpr int32_t kMaxWinnableSeeds = 300;
using WinnableList = std::vector<int32_t>;
extern std::array<WinnableList, kNumberOfGameChoices> gWinnableGames;
// The count of a list, kept within what the list holds.
int32_t WinnableCount(const WinnableList& list);

// A seed from the current game choice's list; the time in seconds when the
// list is empty.
int32_t GetGoodRandSeed();
// True when seed is not in the list of that game choice.
bool SeedNotThere(int16_t choice, int32_t seed);
// Appends seed to the list of gTableState.gameChoice (after saving the preferences);
// a full list is left as it is. The game passes its own seed.
void AppendRandSeed(int32_t seed);
// Reseeds the generator from the millisecond clock.
void FreshenUpTheOlRandomSeed();
// first + a random number below count, freshly seeded.
int16_t GetRandomSoundID(int16_t first, int16_t count);
// A record id not used for that type in the preferences file; -1 when
// every id is taken.
int16_t FindUnusedKey(int32_t type);

// Text 800 + n of the text resource file.
bool GetUsefulString(int16_t n, const char** text);
// Text id of the text resource file, or "" when there is none.
const char* StringOrEmpty(int16_t id);
// A copy of text id; false (and a developer trace) when there is none.
bool GetMyString(int16_t id, std::string& text);

int32_t MyAbs(int32_t n);
double MyFloatAbs(float x);
bool MyEqualRect(const GRVRect& a, const GRVRect& b);
// Waits, without yielding, until the millisecond clock has moved on by ms.
void MyDelay(uint32_t ms);
// 2 to the power n for n >= 1 (at most 2^30), 1 otherwise.
int32_t PowersOfTwo(int16_t n);
// Pixels between columns for the window size.
int16_t GetColumnSpacing();
