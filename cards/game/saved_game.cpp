// The saved game: its 'save' record and codec, loading and writing it for
// the current player, and the game's piles into it and back.
#include "cards/game/saved_game.h"

#include "cards/framework/grv_services.h"
#include "cards/game/card_game.h"
#include "cards/game/cards.h"
#include "cards/game/challenge_game.h"
#include "cards/game/piles.h"
#include "cards/game/player_fields.h"
#include "cards/game/table_state.h"
#include "cards/game/utilities.h"
#include "zanthe/byte_io.h"

#include <algorithm>
#include <cstring>
#include <vector>

// Turns a game in play into a record of fixed layout and back. SaveGame copies the piles, the seed
// and the flags into gSavedGame, then has WriteFile encode them with write and store them under
// the player's id. Load goes the other way, from the key file through read into the record, and
// ReadGame deals the record's cards back into the game's piles, so the record must be filled
// before ReadGame runs. The layout has no tags, just positions, so read and write must handle the
// same fields in the same order and widths.
CSavedGame gSavedGame;

namespace {

constexpr uint8_t kFaceUpBit = 0x80;
constexpr int kSuitShift = 4;
constexpr uint8_t kSuitBits = 0x03;
constexpr uint8_t kValueBits = 0x0F;
// The two object words closing the record mean nothing in the file.
constexpr size_t kObjectWordBytes = 8;
constexpr int kCorruptCardBeeps = 3;

}  // namespace

// The queen (12) of suit 3, face up, gives 0x80 + (2 << 4) + 12 = 0xAC. A card out of range gives
// 0, which no real card can produce, since its value bits are at least 1.
uint8_t SavedCardByte(int16_t value, int16_t suit, uint8_t faceUp) {
  if (value < kAce || value > kKing || suit < 1 || suit > kNumberOfSuits) return 0;
  return static_cast<uint8_t>((faceUp ? kFaceUpBit : 0) | (suit - 1) << kSuitShift | value);
}

// The two suit bits always give a suit from 1 to 4 and bit 6 is ignored, so the value alone
// decides validity. The outputs are written even when the answer is false.
bool CardFromSavedByte(uint8_t byte, int16_t* value, int16_t* suit, uint8_t* faceUp) {
  *value = static_cast<int16_t>(byte & kValueBits);
  *suit = static_cast<int16_t>(((byte >> kSuitShift) & kSuitBits) + 1);
  *faceUp = (byte & kFaceUpBit) ? 1 : 0;
  return *value >= kAce && *value <= kKing;
}

void CSavedGame::ISavedGame() {
  gameName = kNoGame;
  randSeed = 0;
  gameWon = 0;
  cheated = 0;
  cheatCount = 0;
  piles.fill(CSavedPile{});
  playingChallenge = 0;
}

bool CSavedGame::HoldsAGame() const {
  return gameName != kNoGame && gameChoice >= 0 && gameChoice < kNumberOfGameChoices;
}

bool CSavedGame::read(ByteReader& in) {
  // The size is checked before any field is touched, because each field is found by its place. The
  // sum is 64 bytes up to the piles, 53 x 106 = 5618 for the piles, then 1 + 9 + 256 + 4 + 8,
  // which makes 5960.
  if (in.remaining() != kBytes) {
    in.fail();
    return false;
  }
  gameName = in.endedString(kNameBytes);
  gameChoice = in.i16();
  randSeed = in.u32();
  in.bytes(reserved56.data(), reserved56.size());
  gameWon = in.u8();
  winnableDeal = in.u8();
  cheated = in.u8();
  reserved61 = in.u8();
  cheatCount = in.i16();
  for (CSavedPile& pile : piles) {
    // A stored count of 200 becomes 104 and a negative one 0. All 104 card bytes are read whatever
    // the count, so the next pile starts at its proper place.
    pile.count = std::clamp<int16_t>(in.i16(), 0, CSavedPile::kMaxCards);
    in.bytes(pile.cards.data(), pile.cards.size());
  }
  playingChallenge = in.u8() == 1 ? 1 : 0;
  in.bytes(reserved5683.data(), reserved5683.size());
  challengeFile = in.endedString(kChallengePathBytes);
  challengeFileSpare = in.i32();
  in.skip(kObjectWordBytes);
  return in.ok();
}

void CSavedGame::write(ByteWriter& out) const {
  out.fixedString(gameName, kNameBytes);
  out.i16(gameChoice);
  out.u32(randSeed);
  out.bytes(reserved56.data(), reserved56.size());
  out.u8(gameWon);
  out.u8(winnableDeal);
  out.u8(cheated);
  out.u8(reserved61);
  out.i16(cheatCount);
  for (const CSavedPile& pile : piles) {
    out.i16(pile.count);
    out.bytes(pile.cards.data(), pile.cards.size());
  }
  out.u8(playingChallenge);
  out.bytes(reserved5683.data(), reserved5683.size());
  out.fixedString(challengeFile, kChallengePathBytes);
  out.i32(challengeFileSpare);
  out.zeros(kObjectWordBytes);
}

void CSavedGame::Load() {
  const int16_t id = PlayerFields().savedGameID;
  if (id != -1) {
    std::vector<uint8_t> bytes;
    GRVErr error = gDatabaseFile.ReadAlloc(kSavedGameType, id, bytes);
    // Decoding goes into a copy, so a record that fails partway cannot leave this one half
    // overwritten.
    CSavedGame loaded = *this;
    ByteReader in(bytes);
    if (error == kGRVNoErr && !loaded.read(in)) error = kKeyFileBadSize;
    if (error != kGRVNoErr) {
      VDebugStr("Error Loading saved game. Error #%d", error);
    } else {
      *this = loaded;
    }
  } else {
    gameChoice = gTableState.gameChoice;
  }
  // Runs on every path: after a failed load, or for a player without a record, the challenge state
  // comes from what this record already held.
  gPlayingChallengeGame = playingChallenge;
  gChallengeFileSpec.SetFileName(challengeFile);
  if (gPlayingChallengeGame) gChallengeGame.Load(0);
}

GRVErr CSavedGame::WriteFile() {
  // Stays the answer when the key file is closed, so that case is traced below like a failed
  // write.
  GRVErr result = kGRVNotOpen;
  if (gDatabaseFile.IsOpen()) {
    CGamePlayerFields& player = PlayerFields();
    // The new id is kept in the player's record, so later saves overwrite the same entry. If it is
    // still -1 afterwards, nothing is written and the answer is kGRVParamErr.
    if (player.savedGameID == -1) player.savedGameID = FindUnusedKey(kSavedGameType);
    ByteWriter record;
    write(record);
    result = player.savedGameID == -1 ? GRVErr{kGRVParamErr}
                                       : gDatabaseFile.Write(kSavedGameType, player.savedGameID, record.data());
  }
  if (result != kGRVNoErr) VDebugStr("Error in CSavedGame::WriteFile - Error #%d", result);
  return result;
}

// ---------------------------------------------------------------------------
// The game into the record and back

void CGame::SaveGame() {
  CSavedGame& saved = gSavedGame;
  // Clears every pile entry first, so entries for piles this game lacks stay empty instead of
  // keeping cards of an earlier game.
  saved.ISavedGame();
  saved.gameChoice = gTableState.gameChoice;
  // At most 49 characters are taken, which leaves room for the closing zero in the 50-byte field.
  saved.gameName.assign(gameName, strnlen(gameName, CSavedGame::kNameBytes - 1));
  // Piles count from 1 and entries from 0, so pile p goes to entry p - 1. Piles beyond the 53rd
  // are not recorded.
  const auto last = std::min<int16_t>(numberOfPiles, static_cast<int16_t>(CSavedGame::kPiles));
  for (int16_t p = 1; p <= last; ++p) {
    const CPile* pile = GetPile(p);
    if (!pile) continue;
    CSavedPile& entry = saved.piles[static_cast<size_t>(p - 1)];
    // A pile may have up to 105 slots but an entry holds 104 cards, so the clamp keeps the loop
    // below inside the array.
    entry.count = std::clamp<int16_t>(pile->count, 0, CSavedPile::kMaxCards);
    for (int16_t i = 1; i <= entry.count; ++i) {
      const CCard* card = pile->Card(i);
      entry.cards[static_cast<size_t>(i - 1)] = card ? SavedCardByte(card->value, card->suit, card->faceUp) : 0;
    }
  }
  saved.randSeed = randSeed;
  saved.gameWon = gTableState.gameWon;
  saved.winnableDeal = winnableDeal;
  saved.cheated = cheated;
  saved.cheatCount = cheatCount;
  saved.playingChallenge = gPlayingChallengeGame;
  saved.challengeFile = gChallengeFileSpec.Name().substr(0, CSavedGame::kChallengePathBytes - 1);
  saved.WriteFile();
}

void CGame::ReadGame() {
  const CSavedGame& saved = gSavedGame;
  const auto last = std::min<int16_t>(numberOfPiles, static_cast<int16_t>(CSavedGame::kPiles));
  for (int16_t p = 1; p <= last; ++p) {
    CPile* pile = GetPile(p);
    if (!pile) continue;
    const CSavedPile& entry = saved.piles[static_cast<size_t>(p - 1)];
    // The record's count is not trusted: a pile takes no more than its slots.
    const auto room = std::min<int16_t>(pile->GetCapacity(), CSavedPile::kMaxCards);
    // A recorded count of 20 for a pile of 13 slots is cut to 13 and traced, and the cards beyond
    // are dropped.
    const int16_t count = std::clamp<int16_t>(entry.count, 0, room);
    if (count != entry.count) VDebugStr("Saved game is corrupt! pile %d holds %d cards", p, entry.count);
    pile->count = count;
    for (int16_t i = 0; i < count; ++i) {
      int16_t value = 0;
      int16_t suit = 0;
      uint8_t faceUp = 0;
      if (!CardFromSavedByte(entry.cards[static_cast<size_t>(i)], &value, &suit, &faceUp)) {
        for (int beep = 0; beep < kCorruptCardBeeps; ++beep) Beep();
        VDebugStr("Saved game is corrupt! pile %d, card %d is invalid", p, i);
        continue;
      }
      if (CCard* card = pile->Card(static_cast<int16_t>(i + 1))) card->SetCard(value, suit, faceUp, 0);
    }
    // The fan is fitted to the new number of cards before drawing, so the pile is drawn at its
    // final offsets.
    pile->CheckForAdjustment();
    pile->Draw();
  }
  randSeed = saved.randSeed;
  cheated = saved.cheated;
  cheatCount = saved.cheatCount;
}
