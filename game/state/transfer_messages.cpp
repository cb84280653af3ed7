/*
 * Turns the steps of a file transfer into network messages and back. Each Make function writes its
 * fields in order and wraps the bytes with their type. Each reader tests type and length before it
 * parses, then checks the values, and returns nullopt at the first mismatch. The size accepted
 * from the start message fixes the block count, which in turn bounds the block numbers that later
 * block and resend messages may name.
 */
#include "game/state/transfer_messages.h"

#include "game/heroes/creature_table.h"
#include "game/state/calendar.h"
#include "zanthe/byte_io.h"

#include <algorithm>

namespace {

netMessagePtr messageOf(int32_t type, const ByteWriter& writer) { return MakeNetMessage(type, writer.data()); }

bool isFlag(uint8_t value) { return value <= 1; }

// A kind of week or month (-1 before the first draw) and its subject, a
// name or a creature.
bool isWeekKind(int32_t kind) { return kind >= kNoWeekKind && kind <= kPlagueMonth; }
// The kind is not consulted, so a name's subject gets the creature bound too; formatAnnouncement
// checks it against the name count before using it.
bool isSubject(int32_t subject) { return subject >= -1 && subject < kCreatureCount; }

}  // namespace

// Rounds up, so a partial last block counts: 2,020 bytes give 1, 2,021 give 2, and 0 give 0.
size_t TransferBlockCount(size_t fileBytes) { return (fileBytes + kTransferBlockBytes - 1) / kTransferBlockBytes; }

bool transferStartMessage::read(ByteReader& reader) {
  size = reader.u32();
  crc = reader.u32();
  eliminated = reader.i32();
  delta = reader.u8();
  keepBase = reader.u8();
  // The fields take 14 bytes; these two fill the payload to 16, which with the 20-byte header
  // makes kTransferStartLength. write puts zeros there.
  reader.skip(2);
  return reader.ok();
}

void transferStartMessage::write(ByteWriter& writer) const {
  writer.u32(size);
  writer.u32(crc);
  writer.i32(eliminated);
  writer.u8(delta);
  writer.u8(keepBase);
  writer.zeros(2);
}

bool transferEndMessage::read(ByteReader& reader) {
  for (int32_t& value : week) value = reader.i32();
  deltaSize = reader.i32();
  return reader.ok();
}

void transferEndMessage::write(ByteWriter& writer) const {
  for (int32_t value : week) writer.i32(value);
  writer.i32(deltaSize);
}

netMessagePtr MakeTransferStart(const transferStartMessage& start) {
  ByteWriter writer;
  start.write(writer);
  return messageOf(kMessageTransferStart, writer);
}

netMessagePtr MakeTransferBlock(std::span<const uint8_t> file, size_t block) {
  const size_t from = block * kTransferBlockBytes;
  // A block past the end gets size 0, since the subtraction would wrap. For 5,000 bytes, block 2
  // starts at 4,040 and holds 960; block 3 would start at 6,060 and is empty.
  const size_t size = from < file.size() ? std::min(kTransferBlockBytes, file.size() - from) : 0;
  ByteWriter writer;
  writer.i32(static_cast<int32_t>(block));
  writer.i32(static_cast<int32_t>(size));
  // The offset is clamped as well, because subspan must not start beyond the file's end.
  writer.bytes(file.subspan(std::min(from, file.size()), size));
  return messageOf(kMessageTransferBlock, writer);
}

netMessagePtr MakeTransferResend(size_t block) {
  ByteWriter writer;
  writer.i32(static_cast<int32_t>(block));
  return messageOf(kMessageTransferResend, writer);
}

netMessagePtr MakeTransferEnd(const transferEndMessage& end) {
  ByteWriter writer;
  end.write(writer);
  return messageOf(kMessageTransferEnd, writer);
}

std::optional<transferStartMessage> ReadTransferStart(const netMessage& message, size_t maxSize) {
  if (message.type != kMessageTransferStart || message.TotalLength() != kTransferStartLength) return std::nullopt;
  ByteReader reader(message.payload);
  transferStartMessage start;
  if (!start.read(reader)) return std::nullopt;
  if (start.size == 0 || start.size > maxSize) return std::nullopt;
  if (start.eliminated != 0 && start.eliminated != 1) return std::nullopt;
  if (!isFlag(start.delta) || !isFlag(start.keepBase)) return std::nullopt;
  return start;
}

std::optional<size_t> ReadTransferBlock(const netMessage& message, size_t fileSize, std::span<const uint8_t>* bytes) {
  if (message.type != kMessageTransferBlock || message.TotalLength() < kTransferBlockHead) return std::nullopt;
  ByteReader reader(message.payload);
  const int32_t block = reader.i32();
  const int32_t size = reader.i32();
  // Negative numbers must go before the casts to size_t, which would make them huge.
  if (!reader.ok() || block < 0 || size < 0) return std::nullopt;
  const size_t count = TransferBlockCount(fileSize);
  const size_t number = static_cast<size_t>(block);
  if (number >= count) return std::nullopt;
  // The count check above keeps this subtraction from wrapping. In a 5,000-byte file block 2 of 3
  // must hold 960 bytes, for a total length of 988.
  const size_t expected = std::min(kTransferBlockBytes, fileSize - number * kTransferBlockBytes);
  if (static_cast<size_t>(size) != expected || message.TotalLength() != kTransferBlockHead + expected) {
    return std::nullopt;
  }
  // Skips the block number and size words. The span points into the message's own payload, so it
  // is valid only as long as the message; a null pointer asks for the number alone.
  if (bytes) *bytes = std::span<const uint8_t>(message.payload).subspan(8, expected);
  return number;
}

std::optional<size_t> ReadTransferResend(const netMessage& message, size_t blockCount) {
  if (message.type != kMessageTransferResend || message.TotalLength() != kTransferResendLength) return std::nullopt;
  const std::optional<int32_t> block = ReadNetMessageWord(message);
  if (!block || *block < 0 || static_cast<size_t>(*block) >= blockCount) return std::nullopt;
  return static_cast<size_t>(*block);
}

std::optional<transferEndMessage> ReadTransferEnd(const netMessage& message, size_t maxDeltaSize) {
  if (message.type != kMessageTransferEnd || message.TotalLength() != kTransferEndLength) return std::nullopt;
  ByteReader reader(message.payload);
  transferEndMessage end;
  if (!end.read(reader)) return std::nullopt;
  if (!isWeekKind(end.week[0]) || !isSubject(end.week[1]) || !isWeekKind(end.week[2]) || !isSubject(end.week[3])) {
    return std::nullopt;
  }
  if (end.deltaSize < 0 || static_cast<size_t>(end.deltaSize) > maxDeltaSize) return std::nullopt;
  return end;
}

bool IsBareTransferMessage(const netMessage& message, int32_t type) {
  return message.type == type && message.TotalLength() == netMessage::kHeaderSize;
}
