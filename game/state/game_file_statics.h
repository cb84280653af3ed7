// Values the saved-game code and the town set-up share for the whole run:
// the bit table, the saved-game signature, version and reserved bytes, and
// the eight town-name pools, one per town type.
#pragma once

#include "game/shell/random.h"

#include <cstdint>
#include <string>
#include <vector>

extern int gBitTable[10];  // 1, 2, 4 ... 512
extern char gSavedGameSignature[8];
extern int32_t gSavedGameVersion;
extern uint8_t gSavedGameReserved[32];
// One pool over 0-15 per town type; empty outside the run.
extern std::vector<randomPool> gTownNamePools;

inline constexpr int kTownTypeCount = 8;

// Every name of every town type may be drawn again.
void ResetTownNamePools();
// A name of the town type (0-7) not drawn yet; when that type's names are
// used up, one of another type drawn at random, and once every name is
// used, any name again. At most 12 characters; empty when the names are
// not loaded.
std::string PickTownName(int townType);

// Run once at program start.
void InitGameFileStatics();
// Run once at exit: frees the pools.
void FreeGameFileStatics();
