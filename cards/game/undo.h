// The history of the current game's moves, for undo and redo, kept per
// player in the preferences key file ('undh' the header, 'undm' the
// entries) so that an unfinished game is resumed with its history. A move
// made only because of another (automatic play, the turning up of an
// exposed card, the later cards of a stock turn) is a forced entry, taken
// back and replayed together with the move that caused it.
#pragma once

#include "cards/framework/grv_key_file.h"

#include <cstdint>
#include <vector>

class ByteReader;
class ByteWriter;

constexpr int32_t kUndoHeaderType = GRVFourCC("undh");
constexpr int32_t kUndoMovesType = GRVFourCC("undm");

// One history entry, 12 bytes in 'undm'.
struct CUndo {
  static constexpr size_t kBytes = 12;

  int16_t fromPile = 0;  // negated for a pile flip
  int16_t toPile = 0;
  int16_t fromCard = 0;  // lowest moved card before the move; 0 for a flip
  int16_t toCard = 0;    // the number it got in the destination; 0 for a flip
  int16_t reserved = 0;
  uint8_t turnOver = 0;
  uint8_t forced = 0;

  void IUndo(int16_t fromPile, int16_t fromCard, int16_t toPile, int16_t toCard, uint8_t turnOver, uint8_t forced);
  // Takes the move back; true when the entry before it must go too.
  bool DoUndo();
  bool read(ByteReader& in);
  void write(ByteWriter& out) const;
};

class CUndoManager {
 public:
  static constexpr size_t kHeaderBytes = 10;
  static constexpr int16_t kGrowth = 512;

  CUndoManager() { CommonInit(); }

  // A fresh history (capacity 1023) and the Edit menu brought up to date.
  void IUndoManager();
  void CommonInit();
  void AddMove(int16_t fromPile, int16_t fromCard, int16_t toPile, int16_t toCard, uint8_t turnOver);
  void AddForceMove(int16_t fromPile, int16_t fromCard, int16_t toPile, int16_t toCard, uint8_t turnOver);
  void Undo();
  void Redo();
  // Replays entry n; true when entry n + 1 must be replayed too.
  bool DoRedo(int16_t n);
  // The same deal again: every recorded move can be redone.
  void ResetUndoPointer();
  void FixMenu();
  // Room for 512 more entries; false (the history unchanged) when none.
  bool IncreaseArraySize();
  // The history into (and out of) the player's records.
  void SaveUndo();
  void Load();

  // The 10-byte 'undh' header.
  bool readHeader(ByteReader& in);
  void writeHeader(ByteWriter& out) const;

  // Entries 1..count (element 0 is never used).
  const CUndo& Entry(int16_t n) const { return entries[static_cast<size_t>(n)]; }

  uint8_t movedACard = 0;
  uint8_t spare = 0;
  int16_t count = 0;
  int16_t position = 0;
  int16_t capacity = 0;
  int16_t autoPlayAtDeal = 1;
  std::vector<CUndo> entries;  // capacity + 1 elements

 private:
  // Appends an entry at number n; false when no room can be made.
  bool Append(int16_t n, const CUndo& entry);
};

extern CUndoManager gUndoManager;
extern uint8_t gCanDoUndo;
extern uint8_t gCanDoRedo;
extern uint8_t gUndoIsRedo;
