// The game messages of the turn flow and the end of a game, with their
// payloads: a player's quick-combat choice (1009), a colour as one 32-bit word (1016 the new turn's player, 1018
// a player who left the game, 1061 a computer player eliminated, 1078 this
// machine's player when its team won by defeating every enemy), and the
// player and the whole condition record of a decided victory (1019) or
// loss (1020). The readers are checked: a colour outside 0-7, a short
// payload or a record that would index outside a table gives nothing.
#pragma once

#include "game/net/net_message.h"
#include "game/state/scenario_records.h"

#include <cstdint>
#include <optional>

enum : int32_t {
  kMessageQuickCombat = 1009,
  kMessageNewTurn = 1016,
  kMessagePlayerRemoved = 1018,
  kMessageVictory = 1019,
  kMessageLoss = 1020,
  kMessagePlayerEliminated = 1061,
  kMessageAllyGameOver = 1078,
};

// 1019: the winner (0-7, or 255 for none) and the victory record; 96 bytes
// with the header.
struct victoryMessage {
  int32_t winner = 255;
  victoryCondition record;

  bool read(ByteReader& reader);
  void write(ByteWriter& writer) const;
};

// 1020: the loser and the loss record; 60 bytes with the header.
struct lossMessage {
  int32_t loser = 255;
  lossCondition record;

  bool read(ByteReader& reader);
  void write(ByteWriter& writer) const;
};

// 1009: the sender's quick-combat choice (0 or 1); 24 bytes with the header.
struct quickCombatMessage {
  int32_t value = 0;

  bool read(ByteReader& reader);
  void write(ByteWriter& writer) const;
};

// A message of the type whose payload is the colour.
netMessagePtr MakeColourMessage(int32_t type, int colour);
// The colour of such a message; empty when the payload is short or the
// colour is outside 0-7.
std::optional<int> ReadColourMessage(const netMessage& message);

netMessagePtr MakeVictoryMessage(const victoryMessage& payload);
netMessagePtr MakeLossMessage(const lossMessage& payload);
netMessagePtr MakeQuickCombatMessage(int32_t value);
// Empty unless the payload holds the whole record and it reads.
std::optional<victoryMessage> ReadVictoryMessage(const netMessage& message);
std::optional<lossMessage> ReadLossMessage(const netMessage& message);
std::optional<quickCombatMessage> ReadQuickCombatMessage(const netMessage& message);
