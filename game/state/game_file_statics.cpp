// The saved-game file's shared values and the town-name pools.
#include "game/state/game_file_statics.h"

#include <cstring>

// Holds the values that saving and town set-up share; they stay zero or empty until
// InitGameFileStatics fills them.
int gBitTable[10] = {};
char gSavedGameSignature[8] = {};
int32_t gSavedGameVersion = 0;
uint8_t gSavedGameReserved[32] = {};
std::vector<randomPool> gTownNamePools;

void InitGameFileStatics() {
  for (int i = 0; i < 10; ++i) gBitTable[i] = 1 << i;
  std::memset(gSavedGameSignature, 0, sizeof gSavedGameSignature);
  std::memcpy(gSavedGameSignature, "QZSVG", 5);
  gSavedGameVersion = 17;
  std::memset(gSavedGameReserved, 0, sizeof gSavedGameReserved);
  gTownNamePools.clear();
  for (int type = 0; type < kTownTypeCount; ++type) gTownNamePools.emplace_back(0, 15);
}

void FreeGameFileStatics() {
  // Swapping with an empty temporary gives the vector's storage back, which clear() alone would
  // keep.
  std::vector<randomPool>().swap(gTownNamePools);
}
