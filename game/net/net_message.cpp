// Game message header codec and the small payloads this layer reads.
#include "game/net/net_message.h"

#include "zanthe/byte_io.h"

#include <algorithm>

// Turns game messages into bytes and back, and builds or reads the few payloads this layer
// understands. Reading and writing go through the same five header fields in the same order, so a
// change to one needs the same change in the other. The total length is not stored: it is worked
// out from the payload on writing and used to cut the payload on reading.
bool netMessage::read(ByteReader& reader) {
  // Taken before the header is read, because the total length counts the header too. With 30 bytes
  // here and a total of 24, the payload is 4 bytes and the last 6 stay unread.
  const size_t available = reader.remaining();
  colour = reader.i32();
  senderId = reader.i32();
  type = reader.i32();
  uint32_t total = reader.u32();
  uncompressedLength = reader.u32();
  // A total below 20 would wrap around in the subtraction below.
  if (!reader.ok() || total < kHeaderSize || total > available) {
    reader.fail();
    return false;
  }
  std::span<const uint8_t> body = reader.take(total - kHeaderSize);
  payload.assign(body.begin(), body.end());
  return reader.ok();
}

void netMessage::write(ByteWriter& writer) const {
  writer.i32(colour);
  writer.i32(senderId);
  writer.i32(type);
  writer.u32(TotalLength());
  writer.u32(uncompressedLength);
  writer.bytes(payload);
}

netMessagePtr MakeNetMessage(int32_t type, std::span<const uint8_t> payload) {
  auto message = std::make_unique<netMessage>();
  message->type = type;
  message->payload.assign(payload.begin(), payload.end());
  return message;
}

netMessagePtr MakeNetWordMessage(int32_t type, int32_t word) {
  ByteWriter writer;
  writer.i32(word);
  return MakeNetMessage(type, writer.data());
}

std::optional<int32_t> ReadNetMessageWord(const netMessage& message) {
  ByteReader reader(message.payload);
  int32_t word = reader.i32();
  if (!reader.ok()) return std::nullopt;
  return word;
}

std::optional<std::string> ReadNetMessageText(const netMessage& message) {
  auto end = std::find(message.payload.begin(), message.payload.end(), 0);
  if (end == message.payload.end()) return std::nullopt;
  return std::string(message.payload.begin(), end);
}

uint32_t NetMessageLengthWithText(const netMessage& message) {
  auto end = std::find(message.payload.begin(), message.payload.end(), 0);
  if (end == message.payload.end()) return message.TotalLength();
  // A payload of h, i, NUL and leftovers gives 20 + 2 + 1 = 23.
  return static_cast<uint32_t>(netMessage::kHeaderSize + (end - message.payload.begin()) + 1);
}

std::vector<uint8_t> NetMessageBytes(const netMessage& message) {
  ByteWriter writer;
  message.write(writer);
  return writer.take();
}

netMessagePtr NetMessageFromBytes(std::span<const uint8_t> bytes) {
  auto message = std::make_unique<netMessage>();
  ByteReader reader(bytes);
  if (!message->read(reader)) return nullptr;
  return message;
}

// The payload stays empty, so TotalLength answers 20 here and not the total the sender wrote.
netMessagePtr NetMessageHeaderFromBytes(std::span<const uint8_t> bytes) {
  auto message = std::make_unique<netMessage>();
  ByteReader reader(bytes);
  message->colour = reader.i32();
  message->senderId = reader.i32();
  message->type = reader.i32();
  reader.u32();  // the total length, which did not all come
  message->uncompressedLength = reader.u32();
  if (!reader.ok()) return nullptr;
  return message;
}
