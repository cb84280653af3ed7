// Packet header and payload codecs: the header word's fields, the sync
// check on seven bits, golden bytes of the join reply, and payloads of the
// wrong size or with unterminated names.
#include "game/net/net_address.h"
#include "game/net/sk_packet.h"
#include "zanthe/byte_io.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Checks the wire codecs in both directions: records are written through a ByteWriter or PayloadOf
// and compared with bytes spelled out by hand, then read back through a ByteReader or ReadPayload
// and compared field by field. The hand-written bytes pin the layout itself, since a writer and a
// reader that changed together would still agree with each other. No session, socket or clock
// takes part, so the tests share no state and need no order.
std::vector<uint8_t> headerBytes(const skPacketHeader& header) {
  ByteWriter writer;
  header.write(writer);
  return writer.take();
}

TEST(Packet, HeaderWordHoldsSyncTypeAndLength) {
  struct Case {
    uint32_t type, length, destination, sender;
    std::vector<uint8_t> bytes;
  };
  // The first four bytes are one little-endian word: sync in bits 0 to 6, type in bits 7 to 11,
  // length in bits 12 to 31. Type 5 with length 320 gives 0x45 + (5 << 7) + (320 << 12) =
  // 0x001402C5, stored as C5 02 14 00. Type 31 and length 0xFFFFF are the largest values their
  // fields can hold.
  const Case cases[] = {
      {5, 320, 0x00010002, 0xABCD0000,
       {0xC5, 0x02, 0x14, 0x00, 0x02, 0x00, 0x01, 0x00, 0x00, 0x00, 0xCD, 0xAB}},
      {0, 0, 0xFFFFFFFF, 1, {0x45, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0x00, 0x00, 0x00}},
      {17, 4, 7, 8, {0xC5, 0x48, 0x00, 0x00, 0x07, 0x00, 0x00, 0x00, 0x08, 0x00, 0x00, 0x00}},
      {31, 0xFFFFF, 0, 0, {0xC5, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    skPacketHeader header;
    header.type = c.type;
    header.length = c.length;
    header.destination = c.destination;
    header.sender = c.sender;
    EXPECT_EQ(headerBytes(header), c.bytes);
    ByteReader reader(c.bytes.data(), c.bytes.size());
    skPacketHeader back;
    ASSERT_TRUE(back.read(reader));
    EXPECT_EQ(back.sync, kPacketSync);
    EXPECT_EQ(back.type, c.type);
    EXPECT_EQ(back.length, c.length);
    EXPECT_EQ(back.destination, c.destination);
    EXPECT_EQ(back.sender, c.sender);
  }
}

// Bit 7 of the first byte is the lowest bit of the type, so 0x45 (even types) and 0xC5 (odd types)
// must both pass. 0x44 and 0xC4 lack bit 0 and 0x05 lacks bit 6, which belong to the sync.
TEST(Packet, SyncCheckLooksAtSevenBits) {
  EXPECT_TRUE(skPacketHeader::SyncByteOk(0x45));
  EXPECT_TRUE(skPacketHeader::SyncByteOk(0xC5));
  EXPECT_FALSE(skPacketHeader::SyncByteOk(0x44));
  EXPECT_FALSE(skPacketHeader::SyncByteOk(0x05));
  EXPECT_FALSE(skPacketHeader::SyncByteOk(0xC4));
}

TEST(Packet, AddressRecordIsFamilyPortAddressAndZeros) {
  ByteWriter writer;
  skSocketAddress::Ipv4(0x7F000002, 4269).write(writer);
  // Byte orders are mixed: the family is little-endian, port and address are big-endian, so 4269 =
  // 0x10AD appears as 10 AD. Eight zeros fill the record to 16 bytes.
  const std::vector<uint8_t> expected = {2, 0, 0x10, 0xAD, 127, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(writer.data(), expected);
  ByteReader reader(expected.data(), expected.size());
  skSocketAddress back;
  ASSERT_TRUE(back.read(reader));
  EXPECT_EQ(back, skSocketAddress::Ipv4(0x7F000002, 4269));
}

skJoinAccepted sampleJoinReply() {
  skJoinAccepted reply;
  reply.newId = 0x12340003;
  reply.hostId = 0x12340000;
  reply.hostName = "Host";
  reply.slots[0] = {0x12340001, skSocketAddress::Ipv4(0x7F000002, 40001)};
  reply.slots[1] = {0x12340002, skSocketAddress::Ipv4(0x7F000003, 40002)};
  return reply;
}

TEST(Packet, JoinReplyGoldenBytes) {
  std::vector<uint8_t> bytes = PayloadOf(sampleJoinReply());
  ASSERT_EQ(bytes.size(), skJoinAccepted::kSize);
  // Offsets: newId at 0, hostId at 4, the 32-byte name at 8, then slots of 20 bytes (id and
  // 16-byte address) from 40, so slot 1 starts at 60. Starting from zeros also demands that the
  // rest of the name and the unused slots are written as zeros.
  std::vector<uint8_t> expected(320, 0);
  const uint8_t head[] = {0x03, 0x00, 0x34, 0x12, 0x00, 0x00, 0x34, 0x12, 'H', 'o', 's', 't'};
  std::copy(std::begin(head), std::end(head), expected.begin());
  const uint8_t slot0[] = {0x01, 0x00, 0x34, 0x12, 2, 0, 0x9C, 0x41, 127, 0, 0, 2};
  std::copy(std::begin(slot0), std::end(slot0), expected.begin() + 40);
  const uint8_t slot1[] = {0x02, 0x00, 0x34, 0x12, 2, 0, 0x9C, 0x42, 127, 0, 0, 3};
  std::copy(std::begin(slot1), std::end(slot1), expected.begin() + 60);
  EXPECT_EQ(bytes, expected);

  skJoinAccepted back;
  ASSERT_TRUE(ReadPayload(std::span<const uint8_t>(bytes), back));
  EXPECT_EQ(back.newId, 0x12340003u);
  EXPECT_EQ(back.hostId, 0x12340000u);
  EXPECT_EQ(back.hostName, "Host");
  EXPECT_EQ(back.slots[1].id, 0x12340002u);
  EXPECT_EQ(back.slots[1].address, skSocketAddress::Ipv4(0x7F000003, 40002));
  EXPECT_EQ(back.slots[2].id, 0u);

  // The whole packet: a 320-byte type 5 begins C5 02 14 00.
  std::vector<uint8_t> packet = BuildPacket(kPacketJoinAccepted, 1, 2, bytes);
  EXPECT_EQ(std::vector<uint8_t>(packet.begin(), packet.begin() + 4), (std::vector<uint8_t>{0xC5, 0x02, 0x14, 0x00}));
}

TEST(Packet, PayloadsOfTheWrongSizeAreRefused) {
  std::vector<uint8_t> reply = PayloadOf(sampleJoinReply());
  skJoinAccepted accepted;
  EXPECT_FALSE(ReadPayload(std::span<const uint8_t>(reply.data(), reply.size() - 1), accepted));
  reply.push_back(0);
  EXPECT_FALSE(ReadPayload(std::span<const uint8_t>(reply), accepted));

  struct Case {
    const char* name;
    size_t size;
    bool (*read)(std::span<const uint8_t>);
  };
  // A lambda without captures converts to the plain function pointer in read, which lets one loop
  // try records of different types.
  const Case cases[] = {
      {"join request", skJoinRequest::kSize, [](std::span<const uint8_t> p) { skJoinRequest r; return ReadPayload(p, r); }},
      {"introduction", skIntroduction::kSize, [](std::span<const uint8_t> p) { skIntroduction r; return ReadPayload(p, r); }},
      {"introduction accepted", skIntroductionAccepted::kSize,
       [](std::span<const uint8_t> p) { skIntroductionAccepted r; return ReadPayload(p, r); }},
      {"freeze", skFreezeNotice::kSize, [](std::span<const uint8_t> p) { skFreezeNotice r; return ReadPayload(p, r); }},
      {"player lost", skPlayerLost::kSize, [](std::span<const uint8_t> p) { skPlayerLost r; return ReadPayload(p, r); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // One buffer, a byte longer than the record, serves all three sizes, so the length alone
    // decides. The 'a' bytes also leave text fields without a NUL, which is no reason to refuse.
    std::vector<uint8_t> bytes(c.size + 1, 'a');
    EXPECT_TRUE(c.read(std::span<const uint8_t>(bytes.data(), c.size)));
    EXPECT_FALSE(c.read(std::span<const uint8_t>(bytes.data(), c.size - 1)));
    EXPECT_FALSE(c.read(std::span<const uint8_t>(bytes)));
  }
}

TEST(Packet, NamesEndAtTheirThirtySecondByte) {
  // Every text field of a join request filled to the brim, no NUL.
  std::vector<uint8_t> bytes(skJoinRequest::kSize);
  // i / 32 changes at each field border: bytes 0 to 31 are 'A', 32 to 63 'B', 64 to 95 'C'. A read
  // that ran past its field would pick up the next letter.
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>('A' + i / 32);
  skJoinRequest request;
  ASSERT_TRUE(ReadPayload(std::span<const uint8_t>(bytes), request));
  EXPECT_EQ(request.identifier, std::string(31, 'A'));
  EXPECT_EQ(request.name, std::string(31, 'B'));
  EXPECT_EQ(request.password, std::string(31, 'C'));

  // Writing cuts a long text to 31 characters and always ends it.
  skIntroductionAccepted answer;
  answer.name = std::string(40, 'x');
  std::vector<uint8_t> written = PayloadOf(answer);
  ASSERT_EQ(written.size(), 32u);
  EXPECT_EQ(written[31], 0);
  EXPECT_EQ(written[30], 'x');
}

}  // namespace
