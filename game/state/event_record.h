// The recorded adventure events (kinds 1-11) that the game object keeps in
// order, so that other players can watch a turn again: each record knows
// its saved form, how to put the map back as it was before the change
// (Rewind) and how to make the change again (Replay). What a replay shows
// on the adventure map reaches the map through eventReplayView.
#pragma once

#include "game/state/map_point.h"

#include <cstdint>
#include <memory>
#include <vector>

class ByteReader;
class ByteWriter;
class game;
struct boat;
struct hero;
struct mapCell;

// One cell's shroud word before and after a change, as the other players'
// replay of a turn takes it.
struct shroudChange {
  mapPoint position;
  uint16_t oldBits = 0;
  uint16_t newBits = 0;
};

// The adventure map's side of a replay, which the model cannot call
// directly: the map implements it for game's replay (ReplayEventRecords,
// game/adventure/event_replay.h) and tests implement it to watch one.
class eventReplayView {
 public:
  virtual ~eventReplayView() = default;
  // SetReplayPlayer: the player whose record replays becomes current.
  virtual void SetReplayPlayer(int player) = 0;
  // The hero becomes the current player's current hero unless it is
  // already, lifted off the map (redraw = animate).
  virtual void MakeHeroCurrent(int heroId, bool redraw) = 0;
  // One step of the hero by the offset in the direction, shown when
  // animate and the step can be seen.
  virtual void StepHero(int heroId, int direction, int dx, int dy, bool animate) = 0;
  // The hero appears at the position without recording or sending.
  virtual void TeleportHero(int heroId, mapPoint to, bool animate) = 0;
  // The object of the cell at the position is erased without recording.
  virtual void EraseObject(mapPoint position, bool animate) = 0;
  // The current player's lifted hero is no longer drawn apart.
  virtual void ClearLiftedHero() = 0;
  // The player left the game (a requester that closes by itself).
  virtual void ShowPlayerDeath(int player) = 0;
  // The map view redrawn and presented.
  virtual void Redraw() = 0;
};

class type_event_record {
 public:
  // The saved kinds, 1-11.
  static constexpr int kKinds = 11;

  // Owned by the player whose turn is current now (gTurn.currentPlayerIndex).
  type_event_record();
  virtual ~type_event_record() = default;
  virtual uint8_t Kind() const = 0;
  // The record's bytes after its kind byte. Read refuses what would name a
  // hero, boat, mine, town or cell the game does not hold.
  virtual bool Read(ByteReader& reader, const game& g);
  virtual void Write(ByteWriter& writer) const;
  virtual void Replay(game& g, eventReplayView& view, bool animate);
  virtual void Rewind(game& g);

  int8_t owner = -1;
};

// A new record of the kind (1-11) ready to be read; null for any other kind.
std::unique_ptr<type_event_record> MakeEventRecord(int kind);

class type_record_move_hero : public type_event_record {
 public:
  uint8_t Kind() const override { return 1; }
  bool Read(ByteReader& reader, const game& g) override;
  void Write(ByteWriter& writer) const override;
  void Replay(game& g, eventReplayView& view, bool animate) override;
  void Rewind(game& g) override;

  int32_t hero = -1;
  mapPoint fromPos;
  // Not saved: a record read from a file faces the way it stepped.
  int8_t fromFacing = 0;
  int8_t direction = 0;
  mapPoint toPos;
};

class type_record_teleport : public type_record_move_hero {
 public:
  uint8_t Kind() const override { return 2; }
  void Replay(game& g, eventReplayView& view, bool animate) override;
};

class type_record_claim_mine : public type_event_record {
 public:
  uint8_t Kind() const override { return 3; }
  bool Read(ByteReader& reader, const game& g) override;
  void Write(ByteWriter& writer) const override;
  void Replay(game& g, eventReplayView& view, bool animate) override;
  void Rewind(game& g) override;

  int32_t index = -1;
  int8_t newOwner = -1;
  int8_t oldOwner = -1;

 protected:
  // The number of mines (or towns) the index may name.
  virtual size_t IndexLimit(const game& g) const;
};

class type_record_claim_town : public type_record_claim_mine {
 public:
  uint8_t Kind() const override { return 4; }
  void Replay(game& g, eventReplayView& view, bool animate) override;
  void Rewind(game& g) override;

 protected:
  size_t IndexLimit(const game& g) const override;
};

class type_record_hide_boat : public type_event_record {
 public:
  uint8_t Kind() const override { return 5; }
  bool Read(ByteReader& reader, const game& g) override;
  void Write(ByteWriter& writer) const override;
  void Replay(game& g, eventReplayView& view, bool animate) override;
  void Rewind(game& g) override;

  int8_t boat = -1;
};

class type_record_show_boat : public type_record_hide_boat {
 public:
  uint8_t Kind() const override { return 6; }
  bool Read(ByteReader& reader, const game& g) override;
  void Write(ByteWriter& writer) const override;
  void Replay(game& g, eventReplayView& view, bool animate) override;
  void Rewind(game& g) override;

  mapPoint toPos;
  mapPoint fromPos;
};

class type_record_erase : public type_event_record {
 public:
  uint8_t Kind() const override { return 7; }
  bool Read(ByteReader& reader, const game& g) override;
  void Write(ByteWriter& writer) const override;
  void Replay(game& g, eventReplayView& view, bool animate) override;
  void Rewind(game& g) override;

  mapPoint pos;
  int32_t objectIndex = -1;
  int32_t objectData = 0;
  int32_t objectValue = 0;
};

class type_record_hide_hero : public type_event_record {
 public:
  uint8_t Kind() const override { return 8; }
  bool Read(ByteReader& reader, const game& g) override;
  void Write(ByteWriter& writer) const override;
  void Replay(game& g, eventReplayView& view, bool animate) override;
  void Rewind(game& g) override;

  int32_t hero = -1;
  int8_t newOwner = -1;
  int8_t oldOwner = -1;
};

class type_record_show_hero : public type_record_hide_hero {
 public:
  uint8_t Kind() const override { return 9; }
  bool Read(ByteReader& reader, const game& g) override;
  void Write(ByteWriter& writer) const override;
  void Replay(game& g, eventReplayView& view, bool animate) override;
  void Rewind(game& g) override;

  mapPoint toPos;
  mapPoint fromPos;
  uint8_t inBoat = 0;
  uint8_t oldInBoat = 0;
};

class type_record_player_death : public type_event_record {
 public:
  uint8_t Kind() const override { return 10; }
  bool Read(ByteReader& reader, const game& g) override;
  void Write(ByteWriter& writer) const override;
  void Replay(game& g, eventReplayView& view, bool animate) override;

  int8_t player = -1;
};

class type_record_shroud : public type_event_record {
 public:
  // The entry count is saved as a signed 16-bit number.
  static constexpr size_t kMaxChanges = 32767;

  uint8_t Kind() const override { return 11; }
  bool Read(ByteReader& reader, const game& g) override;
  void Write(ByteWriter& writer) const override;
  void Replay(game& g, eventReplayView& view, bool animate) override;
  void Rewind(game& g) override;

  std::vector<shroudChange> changes;
};

// The appenders: each records one change of the current player's turn at
// the end of the game's list (RecordMoveHero and RecordShowBoat before the
// hero or boat moves, the claims before the owner changes).
void RecordMoveHero(game& g, const hero& h, int direction, mapPoint to);
void RecordTeleport(game& g, const hero& h, mapPoint to);
// The claims first tell the other players (messages 1052 and 1053); an
// index that a signed byte cannot carry is recorded but not sent.
void RecordClaimMine(game& g, int mineIndex, int newOwner);
void RecordClaimTown(game& g, int townIndex, int newOwner);
void RecordHideBoat(game& g, const boat& b);
void RecordShowBoat(game& g, const boat& b, mapPoint to);
// Before the cell's object is cleared.
void RecordEraseObject(mapCell* cell, mapPoint position);
void RecordHideHero(game& g, const hero& h, int newOwner);
void RecordShowHero(game& g, const hero& h, int newOwner, mapPoint to, bool inBoat);
void RecordPlayerDeath(game& g, int player);
// The hero stands at the position, stamped there when it stood on the map
// before: the end of a teleport replayed or received.
void PutHeroAt(game& g, int heroId, mapPoint to);

// Shroud changes go into records of at most kMaxChanges entries each.
void RecordShroudChanges(game& g, std::vector<shroudChange>&& changes);

// 1 while a replay runs: reveals record nothing then.
extern uint8_t gReplayingEvents;
