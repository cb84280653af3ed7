// The payloads of the turn and end-of-game messages, field by field.
#include "game/state/turn_messages.h"

#include "game/state/player.h"
#include "zanthe/byte_io.h"

namespace {

// The payload type supplies write, which alone decides the field order and the length.
template <typename Payload>
netMessagePtr makeMessage(int32_t type, const Payload& payload) {
  ByteWriter writer;
  payload.write(writer);
  return MakeNetMessage(type, writer.data());
}

// Neither the message type nor bytes left over after the record are checked here, so the caller
// picks the reader by message.type first.
template <typename Payload>
std::optional<Payload> readMessage(const netMessage& message) {
  ByteReader reader(message.payload);
  Payload payload;
  if (!payload.read(reader)) return std::nullopt;
  return payload;
}

}  // namespace

// Reads into locals and assigns only once both the record and the colour pass, so a failed read
// leaves the message as it was. 255 is accepted as no winner.
bool victoryMessage::read(ByteReader& reader) {
  const int32_t colour = reader.i32();
  victoryCondition read;
  if (!read.read(reader) || !IsColourOrNone(colour)) {
    // A bad colour can follow a complete read, so the reader is failed explicitly to agree with
    // the returned false.
    reader.fail();
    return false;
  }
  winner = colour;
  record = read;
  return true;
}

void victoryMessage::write(ByteWriter& writer) const {
  writer.i32(winner);
  record.write(writer);
}

// Same order as victoryMessage::read: the colour word first, then the record, with nothing stored
// until both pass.
bool lossMessage::read(ByteReader& reader) {
  const int32_t colour = reader.i32();
  lossCondition read;
  if (!read.read(reader) || !IsColourOrNone(colour)) {
    reader.fail();
    return false;
  }
  loser = colour;
  record = read;
  return true;
}

void lossMessage::write(ByteWriter& writer) const {
  writer.i32(loser);
  record.write(writer);
}

bool quickCombatMessage::read(ByteReader& reader) {
  const int32_t choice = reader.i32();
  // ok is tested before the value, as a short payload yields no real choice.
  if (!reader.ok() || (choice != 0 && choice != 1)) {
    reader.fail();
    return false;
  }
  value = choice;
  return true;
}

void quickCombatMessage::write(ByteWriter& writer) const { writer.i32(value); }

netMessagePtr MakeColourMessage(int32_t type, int colour) { return MakeNetWordMessage(type, colour); }

// Stricter than the victory and loss readers: 255 for none is refused too, so a returned colour
// can index the players directly.
std::optional<int> ReadColourMessage(const netMessage& message) {
  const std::optional<int32_t> word = ReadNetMessageWord(message);
  if (!word || *word < 0 || *word >= kPlayerCount) return std::nullopt;
  return *word;
}

netMessagePtr MakeVictoryMessage(const victoryMessage& payload) { return makeMessage(kMessageVictory, payload); }
netMessagePtr MakeLossMessage(const lossMessage& payload) { return makeMessage(kMessageLoss, payload); }
std::optional<victoryMessage> ReadVictoryMessage(const netMessage& message) {
  return readMessage<victoryMessage>(message);
}
std::optional<lossMessage> ReadLossMessage(const netMessage& message) { return readMessage<lossMessage>(message); }
netMessagePtr MakeQuickCombatMessage(int32_t value) {
  return makeMessage(kMessageQuickCombat, quickCombatMessage{value});
}
std::optional<quickCombatMessage> ReadQuickCombatMessage(const netMessage& message) {
  return readMessage<quickCombatMessage>(message);
}
