// Messages 1021 and 1022 and the reveal that sends 1021.
#include "game/adventure/reveal_message.h"

#include "game/net/net_globals.h"
#include "game/net/net_message.h"
#include "game/net/net_session.h"
#include "game/state/game.h"
#include "game/state/turn_state.h"
#include "zanthe/byte_io.h"

// Carries a reveal between machines as a message of position, player and radius, and applies the
// same reveal to the local game. write and read have to mirror each other byte for byte: the byte
// that read skips is the zero that write puts after the position. A failed read shows only in the
// returned flag, so the fields may then be partly filled.
bool revealAreaMessage::read(ByteReader& reader) {
  position.read(reader);
  reader.skip(1);
  player = reader.i32();
  radius = reader.i32();
  return reader.ok();
}

void revealAreaMessage::write(ByteWriter& writer) const {
  position.write(writer);
  writer.u8(0);
  writer.i32(player);
  writer.i32(radius);
}

std::unique_ptr<netMessage> MakeRevealAreaMessage(int type, const revealAreaMessage& reveal) {
  ByteWriter payload;
  reveal.write(payload);
  return MakeNetMessage(type, payload.data());
}

// A wrong total length is refused before any parsing, and a failed read yields nothing rather than
// a half-filled record.
std::optional<revealAreaMessage> ReadRevealAreaMessage(const netMessage& message) {
  if (message.TotalLength() != revealAreaMessage::kTotalLength) return std::nullopt;
  ByteReader reader(message.payload);
  revealAreaMessage reveal;
  if (!reveal.read(reader)) return std::nullopt;
  return reveal;
}

void SendRevealArea(mapPoint position, int player, int radius) {
  if (!gNetGameActive) return;
  netMessagePtr message = MakeRevealAreaMessage(kMessageRevealArea, {position, player, radius});
  SendMessageToPlayer(*message, kColourEveryone, false);
}

void RevealAreaForCurrentPlayer(mapPoint position, int radius) {
  if (!gGame) return;
  SendRevealArea(position, gTurn.currentPlayerIndex, radius);
  gGame->RevealArea(position.x(), position.y(), position.level(), gTurn.currentPlayerIndex, radius, false);
}
