// Undo and redo of the current game's moves, and the history's records.
#include "cards/game/application.h"
#include "cards/game/player_fields.h"
#include "cards/game/undo.h"

#include "cards/framework/grv_services.h"
#include "cards/game/card_game.h"
#include "cards/game/piles.h"
#include "cards/game/table_state.h"
#include "cards/game/utilities.h"
#include "zanthe/byte_io.h"

#include <algorithm>
#include <new>

// Records the moves of the game in play and replays them backwards or forwards. Entries are
// numbered from 1, slot 0 being unused; count is the last one recorded and position the last one
// in effect, so those between them can be redone. AddMove and AddForceMove record, Undo and Redo
// carry entries out through gGame with gDoingUndo set, and one marked forced goes together with
// the entry before it. SaveUndo and Load keep the history as two records, header and moves, under
// the player's undoID.
CUndoManager gUndoManager;
uint8_t gCanDoUndo = 0;
uint8_t gCanDoRedo = 0;
uint8_t gUndoIsRedo = 0;

namespace {

constexpr int16_t kFreshCapacity = 511;  // one growth makes 1023

void fixEditMenu() {
  Application().FixEditMenu();
}

int16_t moveKind(int16_t fromPile, int16_t toPile, int16_t ordinary) {
  return fromPile == kStockPile || toPile == kStockPile ? static_cast<int16_t>(kDeckMove) : ordinary;
}

// The union of card's place and its pile's top card's.
GRVRect runRect(const CPile* pile, int16_t card) {
  GRVRect run;
  GRVRect top;
  pile->GetCardRect(card, &run);
  pile->GetCardRect(pile->count, &top);
  run.Union(&top);
  return run;
}

// Moves card (and the cards above it) of from to the top of to, as an undo
// or redo does; false when the entry does not fit the table.
bool replay(int16_t from, int16_t card, int16_t to, uint8_t turnOver, int16_t kind) {
  CPile* source = gGame ? gGame->GetPile(from) : nullptr;
  if (!source || !gGame->GetPile(to) || card < 1 || card > source->count) return false;
  // Only the single card's move passes turnOver on; a run has no place for it.
  if (card == source->count) {
    GRVRect rect;
    source->GetCardRect(card, &rect);
    gGame->MoveCard(gVelocity, &rect, from, card, to, turnOver, kind);
  } else {
    GRVRect rect = runRect(source, card);
    gGame->MoveSequenceOfCards(gVelocity, &rect, from, card, to, kind);
  }
  return true;
}

}  // namespace

// ---------------------------------------------------------------------------
// Entries

void CUndo::IUndo(int16_t from, int16_t fromNumber, int16_t to, int16_t toNumber, uint8_t turn, uint8_t force) {
  fromPile = from;
  fromCard = fromNumber;
  toPile = to;
  toCard = toNumber;
  turnOver = turn;
  forced = force;
}

bool CUndo::DoUndo() {
  if (!gGame) return false;
  // A negative fromPile marks a flip and holds its number negated. For fromPile -3 and toPile 5,
  // undo calls FlipPile(5, 3) and DoRedo calls FlipPile(3, 5).
  if (fromPile < 0) {
    gGame->FlipPile(toPile, static_cast<int16_t>(-fromPile));
    return forced != 0;
  }
  CPile* destination = gGame->GetPile(toPile);
  if (!destination) return false;
  const int16_t kind = moveKind(fromPile, toPile, kUndoMove);
  // Compared before replay, which takes cards off the destination. A single card's entry within
  // one pile also asks Undo to go on to the one before.
  const bool single = toCard == destination->count;
  if (!replay(toPile, toCard, fromPile, turnOver, kind)) return false;
  if (single) return toPile == fromPile || forced;
  return forced != 0;
}

bool CUndo::read(ByteReader& in) {
  // The same order as write, 12 bytes in all; Load counts on that size. Both piles come before
  // both cards, unlike in IUndo.
  fromPile = in.i16();
  toPile = in.i16();
  fromCard = in.i16();
  toCard = in.i16();
  reserved = in.i16();
  turnOver = in.u8();
  forced = in.u8();
  return in.ok();
}

void CUndo::write(ByteWriter& out) const {
  out.i16(fromPile);
  out.i16(toPile);
  out.i16(fromCard);
  out.i16(toCard);
  out.i16(reserved);
  out.u8(turnOver);
  out.u8(forced);
}

// ---------------------------------------------------------------------------
// The history

void CUndoManager::CommonInit() {
  gTableState.movedACard = 0;
  gDoingUndo = 0;
  gCanDoUndo = 0;
  gCanDoRedo = 0;
  movedACard = 0;
  count = 0;
  position = 0;
  // No entries stand behind this number yet; the growth below makes the first array, with the old
  // entries cleared so that nothing is copied.
  capacity = kFreshCapacity;
  autoPlayAtDeal = 1;
  entries.clear();
  IncreaseArraySize();
}

void CUndoManager::IUndoManager() {
  CommonInit();
  fixEditMenu();
}

bool CUndoManager::IncreaseArraySize() {
  VDebugStr("Going to increase Undo array size!");
  // Entry numbers are 16-bit: no growth beyond the largest one.
  const int32_t grown = static_cast<int32_t>(capacity) + kGrowth;
  if (grown > INT16_MAX) {
    Beep();
    VDebugStr("Couldn't increase undo buffer size.");
    return false;
  }
  try {
    // One slot more than the capacity, because slot 0 is unused: 1023 moves need 1024. The old
    // array stays until the copy is complete, so a failed allocation loses nothing.
    std::vector<CUndo> larger(static_cast<size_t>(grown) + 1);
    const auto kept = std::min<size_t>(entries.size(), static_cast<size_t>(count) + 1);
    std::copy_n(entries.begin(), kept, larger.begin());
    entries = std::move(larger);
  } catch (const std::bad_alloc&) {
    Beep();
    VDebugStr("Couldn't increase undo buffer size.");
    return false;
  }
  capacity = static_cast<int16_t>(grown);
  return true;
}

bool CUndoManager::Append(int16_t n, const CUndo& entry) {
  // One growth is enough, as callers ask for at most one entry past count; if it fails, nothing is
  // stored.
  if (n > capacity) IncreaseArraySize();
  if (n > capacity || n < 1) return false;
  entries[static_cast<size_t>(n)] = entry;
  return true;
}

void CUndoManager::AddMove(int16_t fromPile, int16_t fromCard, int16_t toPile, int16_t toCard, uint8_t turnOver) {
  CUndo entry;
  entry.IUndo(fromPile, fromCard, toPile, toCard, turnOver, 0);
  const auto n = static_cast<int16_t>(position + 1);
  if (!Append(n, entry)) {
    gCanDoUndo = 0;
    gCanDoRedo = 0;
    VDebugStr("Ran out of Undo space.");
    return;
  }
  // A new move after undoing drops what could be redone: with count 10 and position 6 it becomes
  // entry 7, and count falls to 7.
  count = position = n;
  FixMenu();
}

void CUndoManager::AddForceMove(int16_t fromPile, int16_t fromCard, int16_t toPile, int16_t toCard,
                                uint8_t turnOver) {
  CUndo entry;
  entry.IUndo(fromPile, fromCard, toPile, toCard, turnOver, 1);
  const auto n = static_cast<int16_t>(count + 1);
  if (!Append(n, entry)) {
    VDebugStr("Out of space while adding a 'force' move. This is bad.");
    return;
  }
  count = position = n;
  FixMenu();
}

// Works the two flags out from position and count: of 5 entries, position 0 allows only redo, 3
// both and 5 only undo; an empty history allows neither.
void CUndoManager::FixMenu() {
  if (position <= 0) {
    gCanDoUndo = 0;
    gCanDoRedo = count > 0;
  } else if (position < count) {
    gCanDoUndo = 1;
    gCanDoRedo = 1;
  } else {
    gCanDoUndo = count > 0;
    gCanDoRedo = 0;
  }
  fixEditMenu();
}

void CUndoManager::Undo() {
  // A chain goes on until an ordinary move has been taken back.
  for (;;) {
    ++PlayerFields().undosThisGame;
    gDoingUndo = 1;
    gUndoIsRedo = 0;
    bool more = false;
    if (count >= 1 && position >= 1 && position <= count) {
      // With entry 7 forced and 6 ordinary, one call takes back both: position goes from 7 to 5
      // and undosThisGame rises by 2.
      more = entries[static_cast<size_t>(position)].DoUndo();
      --position;
      FixMenu();
    } else {
      VDebugStr("too many undo's");
    }
    gDoingUndo = 0;
    if (!more) return;
  }
}

bool CUndoManager::DoRedo(int16_t n) {
  const CUndo& entry = entries[static_cast<size_t>(n)];
  if (entry.fromPile < 0) {
    if (gGame) gGame->FlipPile(static_cast<int16_t>(-entry.fromPile), entry.toPile);
    return false;
  }
  if (!replay(entry.fromPile, entry.fromCard, entry.toPile, entry.turnOver,
              moveKind(entry.fromPile, entry.toPile, kRedoMove))) {
    return false;
  }
  // Undo looks at the entry just taken back, redo at the one after it: a forced entry follows its
  // predecessor at once. The count test keeps the look inside the history.
  return n < count && entries[static_cast<size_t>(n) + 1].forced;
}

void CUndoManager::Redo() {
  bool more = true;
  while (more) {
    --PlayerFields().undosThisGame;
    gDoingUndo = 1;
    gUndoIsRedo = 1;
    more = false;
    if (position < count) {
      ++position;
      more = DoRedo(position);
    }
  }
  gCanDoUndo = 1;
  gCanDoRedo = position < count;
  fixEditMenu();
  gDoingUndo = 0;
}

void CUndoManager::ResetUndoPointer() {
  // The moves in effect count as taken back all at once, 8 for position 8; Redo lowers the number
  // by one for each entry. The entries stay and can be redone.
  PlayerFields().undosThisGame += position;
  gDoingUndo = 1;
  position = 0;
  if (count >= 1 && !IsOn(PlayerFields().autoPlayUpOn) && autoPlayAtDeal == 1 && gGame) {
    VDebugStr("Autoplay was on during the original Deal. Now it is off. So we will force an AutoPlay right now.");
    // A reference to the player's own option, switched on just for SmartAutoPlay and then given
    // its old value again.
    int16_t& autoPlay = PlayerFields().autoPlayUpOn;
    const int16_t option = autoPlay;
    autoPlay = 1;
    gDoingDeal = 1;
    gGame->SmartAutoPlay();
    gDoingDeal = 0;
    autoPlay = option;
  }
  gDoingUndo = 0;
}

// ---------------------------------------------------------------------------
// Records

bool CUndoManager::readHeader(ByteReader& in) {
  movedACard = in.u8();
  spare = in.u8();
  count = in.i16();
  position = in.i16();
  capacity = in.i16();
  autoPlayAtDeal = in.i16();
  return in.ok();
}

void CUndoManager::writeHeader(ByteWriter& out) const {
  out.u8(movedACard);
  out.u8(spare);
  out.i16(count);
  out.i16(position);
  out.i16(capacity);
  out.i16(autoPlayAtDeal);
}

void CUndoManager::SaveUndo() {
  movedACard = gTableState.movedACard != 0;
  if (!gDatabaseFile.IsOpen()) {
    VDebugStr("Error in CUndoManager::SaveUndo - Error #%d", kGRVNotOpen);
    return;
  }
  CGamePlayerFields& player = PlayerFields();
  // -1 means no key yet; the one found for the header serves the moves record too.
  if (player.undoID == -1) player.undoID = FindUnusedKey(kUndoHeaderType);
  ByteWriter header;
  writeHeader(header);
  GRVErr error = gDatabaseFile.Write(kUndoHeaderType, player.undoID, header.data());
  if (error != kGRVNoErr) VDebugStr("Error in CUndoManager::SaveUndo - Error #%d", error);
  ByteWriter moves;
  // Slot 0 is written as well: 5 moves make 6 entries, 72 bytes.
  const auto stored = std::min<size_t>(static_cast<size_t>(std::max<int16_t>(count, 0)) + 1, entries.size());
  for (size_t i = 0; i < stored; ++i) entries[i].write(moves);
  error = gDatabaseFile.Write(kUndoMovesType, player.undoID, moves.data());
  if (error != kGRVNoErr) VDebugStr("Error saving moves in SaveUndo - Error #%d", error);
}

void CUndoManager::Load() {
  IUndoManager();
  const int16_t id = PlayerFields().undoID;
  if (id != -1) {
    std::vector<uint8_t> bytes;
    GRVErr error = gDatabaseFile.ReadAlloc(kUndoHeaderType, id, bytes);
    ByteReader in(bytes);
    if (error == kGRVNoErr && !readHeader(in)) error = kKeyFileBadSize;
    if (error != kGRVNoErr) VDebugStr("Error loading Undo Header in CUndoManager::Load - Error #%d", error);
  } else {
    VDebugStr("Player has no undo header information yet");
  }
  entries.clear();
  int32_t size = 0;
  const bool sized = id != -1 && gDatabaseFile.GetSize(kUndoMovesType, id, size) == kGRVNoErr;
  const int32_t room = static_cast<int32_t>(std::max<int16_t>(capacity, 0)) * static_cast<int32_t>(CUndo::kBytes);
  if (size > room) VDebugStr("Assertion failed. result was %d", 1);
  if (!sized || size > room) {
    VDebugStr("Bad undm size - adjusting it.");
    // Rounded up to whole entries: 50 bytes give 5. The upper limit leaves room for one more
    // growth.
    capacity = static_cast<int16_t>(std::clamp<int32_t>((size + 11) / 12, 0, INT16_MAX - kGrowth));
  }
  entries.assign(static_cast<size_t>(std::max<int16_t>(capacity, 0)) + 1, CUndo{});
  size_t loaded = 0;
  if (id != -1) {
    std::vector<uint8_t> bytes;
    const GRVErr error = gDatabaseFile.ReadAlloc(kUndoMovesType, id, bytes);
    if (error != kGRVNoErr) {
      VDebugStr("Error saving moves in SaveUndo - Error #%d", error);
    } else {
      ByteReader in(bytes);
      while (loaded < entries.size() && in.remaining() >= CUndo::kBytes) entries[loaded++].read(in);
    }
  } else {
    VDebugStr("Player has no undo move information yet");
  }
  // Entries the header promises but the record does not hold are never
  // replayed.
  const auto held = static_cast<int16_t>(loaded > 0 ? loaded - 1 : 0);
  // Slot 0 is no move, so 6 entries loaded allow a count of 5; a header with count 8 and position
  // 7 becomes 5 and 5. Count is limited first, as position depends on it.
  count = std::clamp<int16_t>(count, 0, held);
  position = std::clamp<int16_t>(position, 0, count);
  gDoingUndo = 0;
  FixMenu();
  // IUndoManager cleared the table's flag above; the header's value goes back into it.
  gTableState.movedACard = movedACard;
}
