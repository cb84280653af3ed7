// Packet header and payload codecs.
#include "game/net/sk_packet.h"

#include "zanthe/byte_io.h"

// Turns packet headers and payload records into little-endian bytes and back. A sender runs a
// record through PayloadOf and hands the bytes to BuildPacket, which puts the header in front; the
// receiver decodes the header first, then gives the payload to ReadPayload. Each record's read and
// write must visit the same fields in the same order, since nothing in the bytes names them. A
// read checks the reader only once, at its end, so its fields mean something only when it returns
// true.
bool skPacketHeader::read(ByteReader& reader) {
  uint32_t word = reader.u32le();
  // Being little-endian, the first byte holds the seven sync bits below the lowest type bit, so
  // readRecord can test sync from that byte alone.
  sync = word & 0x7F;
  type = (word >> 7) & 0x1F;
  // Type 5 with length 300 packs as 640 + 1228800 above the sync bits; shifting by 7 and masking
  // gives 5, shifting by 12 gives 300.
  length = word >> 12;
  destination = reader.u32le();
  sender = reader.u32le();
  return reader.ok();
}

void skPacketHeader::write(ByteWriter& writer) const {
  // Oversized values are masked, not refused, so callers must keep the length within
  // kMaxPacketLength.
  writer.u32le((sync & 0x7F) | (type & 0x1F) << 7 | (length & kMaxPacketLength) << 12);
  writer.u32le(destination);
  writer.u32le(sender);
}

std::string ReadNameField(ByteReader& reader) {
  std::string text = reader.fixedString(kNameFieldSize);
  // A field filled to its last byte loses one character, leaving room for a terminator.
  if (text.size() >= kNameFieldSize) text.resize(kNameFieldSize - 1);
  return text;
}

void WriteNameField(ByteWriter& writer, const std::string& text) { writer.fixedString(text, kNameFieldSize, true); }

bool skJoinRequest::read(ByteReader& reader) {
  identifier = ReadNameField(reader);
  name = ReadNameField(reader);
  password = ReadNameField(reader);
  return reader.ok();
}

void skJoinRequest::write(ByteWriter& writer) const {
  WriteNameField(writer, identifier);
  WriteNameField(writer, name);
  WriteNameField(writer, password);
}

bool skJoinAccepted::read(ByteReader& reader) {
  newId = reader.u32le();
  hostId = reader.u32le();
  hostName = ReadNameField(reader);
  for (Slot& slot : slots) {
    slot.id = reader.u32le();
    slot.address.read(reader);
  }
  return reader.ok();
}

void skJoinAccepted::write(ByteWriter& writer) const {
  writer.u32le(newId);
  writer.u32le(hostId);
  WriteNameField(writer, hostName);
  // Unused slots are written too, keeping the payload at one fixed size; onJoinAccepted stops at
  // the first zero id.
  for (const Slot& slot : slots) {
    writer.u32le(slot.id);
    slot.address.write(writer);
  }
}

bool skIntroduction::read(ByteReader& reader) {
  senderId = reader.u32le();
  addresseeId = reader.u32le();
  name = ReadNameField(reader);
  return reader.ok();
}

void skIntroduction::write(ByteWriter& writer) const {
  writer.u32le(senderId);
  writer.u32le(addresseeId);
  WriteNameField(writer, name);
}

bool skIntroductionAccepted::read(ByteReader& reader) {
  name = ReadNameField(reader);
  return reader.ok();
}

void skIntroductionAccepted::write(ByteWriter& writer) const { WriteNameField(writer, name); }

bool skFreezeNotice::read(ByteReader& reader) {
  playerCount = reader.u8();
  return reader.ok();
}

void skFreezeNotice::write(ByteWriter& writer) const { writer.u8(playerCount); }

bool skPlayerLost::read(ByteReader& reader) {
  id = reader.u32le();
  return reader.ok();
}

void skPlayerLost::write(ByteWriter& writer) const { writer.u32le(id); }

template <typename Record>
bool ReadPayload(std::span<const uint8_t> payload, Record& record) {
  // A wrong size leaves the record untouched, while a later failure may leave it partly filled.
  if (payload.size() != Record::kSize) return false;
  ByteReader reader(payload);
  return record.read(reader) && reader.atEnd();
}

template <typename Record>
std::vector<uint8_t> PayloadOf(const Record& record) {
  ByteWriter writer;
  record.write(writer);
  return writer.take();
}

// The template bodies are visible only here, so a new payload record needs its own line below or
// its users will not link.
#define SK_PAYLOAD_RECORD(Record)                                              \
  template bool ReadPayload<Record>(std::span<const uint8_t>, Record&);        \
  template std::vector<uint8_t> PayloadOf<Record>(const Record&);
SK_PAYLOAD_RECORD(skJoinRequest)
SK_PAYLOAD_RECORD(skJoinAccepted)
SK_PAYLOAD_RECORD(skIntroduction)
SK_PAYLOAD_RECORD(skIntroductionAccepted)
SK_PAYLOAD_RECORD(skFreezeNotice)
SK_PAYLOAD_RECORD(skPlayerLost)
#undef SK_PAYLOAD_RECORD

std::vector<uint8_t> BuildPacket(uint32_t type, uint32_t destination, uint32_t sender,
                                 std::span<const uint8_t> payload) {
  ByteWriter writer;
  skPacketHeader header;
  header.type = type;
  header.length = static_cast<uint32_t>(payload.size());
  header.destination = destination;
  header.sender = sender;
  header.write(writer);
  writer.bytes(payload);
  return writer.take();
}
