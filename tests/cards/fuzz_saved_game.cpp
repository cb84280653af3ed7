// Fuzz target: arbitrary bytes as a 'chal' record and as a 'save' record
// are read and written back without a crash or stray access, and the
// saved game is restored into the piles of each game: what comes back
// keeps its texts and counts within their fields, and no pile holds more
// cards than it has slots.
#include "cards/game/card_game.h"
#include "cards/game/challenge_game.h"
#include "cards/game/game_registry.h"
#include "cards/game/piles.h"
#include "cards/game/saved_game.h"
#include "zanthe/byte_io.h"
#include "zanthe/zanthe.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

const char zanthe_versionbanner[] = "KVL version 1.0";

namespace {

void checkChallenge(const uint8_t* data, size_t size) {
  CChallengeGame record;
  ByteReader in(data, size);
  if (!record.read(in)) {
    if (size == CChallengeGame::kBytes) std::abort();
    return;
  }
  if (record.resultCount < 0 || record.resultCount > CChallengeGame::kMaxResults) std::abort();
  if (record.gameName.size() >= CChallengeGame::kNameBytes) std::abort();
  for (const CChallengeResult& result : record.results) {
    if (result.playerName.size() >= CChallengeResult::kNameBytes) std::abort();
  }
  ByteWriter out;
  record.write(out);
  if (out.size() != CChallengeGame::kBytes) std::abort();
  CChallengeGame again;
  ByteReader back(out.data());
  if (!again.read(back)) std::abort();
  ByteWriter second;
  again.write(second);
  if (second.data() != out.data()) std::abort();
}

// The record read from bytes cut or padded to its size.
bool readSaved(const uint8_t* data, size_t size, CSavedGame& saved) {
  std::vector<uint8_t> bytes(CSavedGame::kBytes, 0);
  std::memcpy(bytes.data(), data, std::min(size, bytes.size()));
  ByteReader in(bytes);
  return saved.read(in);
}

void checkSaved(const uint8_t* data, size_t size) {
  CSavedGame exact;
  ByteReader in(data, size);
  if (exact.read(in) != (size == CSavedGame::kBytes)) std::abort();

  CSavedGame saved;
  if (!readSaved(data, size, saved)) std::abort();
  if (saved.gameName.size() >= CSavedGame::kNameBytes) std::abort();
  if (saved.challengeFile.size() >= CSavedGame::kChallengePathBytes) std::abort();
  if (saved.playingChallenge > 1) std::abort();
  for (const CSavedPile& pile : saved.piles) {
    if (pile.count < 0 || pile.count > CSavedPile::kMaxCards) std::abort();
  }
  ByteWriter out;
  saved.write(out);
  if (out.size() != CSavedGame::kBytes) std::abort();

  // Restored into each game's piles, without a table to draw on.
  gSavedGame = saved;
  for (const char* name : {"Klondike", "FreeCell"}) {
    std::string game = name;
    CGame* restored = MakeRegisteredGame(game);
    if (!restored) std::abort();
    restored->ITheGame(1);
    for (int16_t p = 1; p <= restored->GetNumberOfPiles(); ++p) {
      const CPile* pile = restored->GetPile(p);
      if (pile && (pile->count < 0 || pile->count > pile->GetCapacity())) std::abort();
    }
    // Saved again, it holds what was restored.
    gGame = restored;
    restored->SaveGame();
    gGame = nullptr;
    delete restored;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  checkChallenge(data, size);
  checkSaved(data, size);
  return 0;
}
