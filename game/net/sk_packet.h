// The session's packets: a 12-byte little-endian header (a word holding the
// sync value in bits 0-6, the type in bits 7-11 and the payload length in
// bits 12-31; the destination id; the sender id) and the payloads of the
// handshake types. Each payload codec reads only a payload of exactly its
// size, and texts read from the 32-byte fields end at byte 31 at the latest.
#pragma once

#include "game/net/net_address.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

class ByteReader;
class ByteWriter;

inline constexpr uint32_t kPacketSync = 0x45;
inline constexpr size_t kPacketHeaderSize = 12;
inline constexpr uint32_t kMaxPacketLength = (1u << 20) - 1;
// The host's id as a joining client knows it until the host says.
inline constexpr uint32_t kUnknownHostId = 0xEEEEEEEEu;
// Destination arguments of the sending calls.
inline constexpr uint32_t kToEveryone = 0xFFFFFFFFu;
inline constexpr uint32_t kToHost = 0xFFFFFFFEu;

enum skPacketType : int {
  kPacketPing = 0,
  kPacketPingAnswer = 1,
  kPacketData = 2,
  kPacketWelcome = 3,
  kPacketJoinRequest = 4,
  kPacketJoinAccepted = 5,
  kPacketWrongIdentifier = 6,
  kPacketWrongPassword = 7,
  kPacketSessionFull = 8,
  kPacketIntroduction = 9,
  kPacketIntroductionAccepted = 10,
  kPacketIntroductionRefused = 11,
  kPacketFreeze = 12,
  kPacketFreezeConfirmed = 13,
  kPacketFrozen = 14,
  kPacketDisconnect = 15,
  kPacketRelayNotice = 16,
  kPacketPlayerLost = 17,
};

struct skPacketHeader {
  static constexpr size_t kSize = kPacketHeaderSize;

  uint32_t sync = kPacketSync;
  uint32_t type = 0;
  uint32_t length = 0;
  uint32_t destination = 0;
  uint32_t sender = 0;

  bool read(ByteReader& reader);
  void write(ByteWriter& writer) const;
  // Only the low seven bits of the first byte are the sync value.
  static bool SyncByteOk(uint8_t first) { return (first & 0x7F) == kPacketSync; }
};

// A 32-byte text field: at most 31 characters, NUL-filled.
std::string ReadNameField(ByteReader& reader);
void WriteNameField(ByteWriter& writer, const std::string& text);
inline constexpr size_t kNameFieldSize = 32;

// Type 4: what a newcomer tells the host.
struct skJoinRequest {
  static constexpr size_t kSize = 96;
  std::string identifier;
  std::string name;
  std::string password;
  bool read(ByteReader& reader);
  void write(ByteWriter& writer) const;
};

// Type 5: the host admits a newcomer and names the players it is to meet.
struct skJoinAccepted {
  static constexpr size_t kSize = 320;
  static constexpr int kSlots = 14;
  struct Slot {
    uint32_t id = 0;
    skSocketAddress address;
  };
  uint32_t newId = 0;
  uint32_t hostId = 0;
  std::string hostName;
  std::array<Slot, kSlots> slots{};
  bool read(ByteReader& reader);
  void write(ByteWriter& writer) const;
};

// Type 9: a client introduces itself to another player.
struct skIntroduction {
  static constexpr size_t kSize = 40;
  uint32_t senderId = 0;
  uint32_t addresseeId = 0;
  std::string name;
  bool read(ByteReader& reader);
  void write(ByteWriter& writer) const;
};

// Type 10: the introduction is accepted; the answering player's name.
struct skIntroductionAccepted {
  static constexpr size_t kSize = 32;
  std::string name;
  bool read(ByteReader& reader);
  void write(ByteWriter& writer) const;
};

// Type 12: the host's player count as the session freezes.
struct skFreezeNotice {
  static constexpr size_t kSize = 1;
  uint8_t playerCount = 0;
  bool read(ByteReader& reader);
  void write(ByteWriter& writer) const;
};

// Type 17: the id of a player the host has lost.
struct skPlayerLost {
  static constexpr size_t kSize = 4;
  uint32_t id = 0;
  bool read(ByteReader& reader);
  void write(ByteWriter& writer) const;
};

// Reads a payload whole with its codec: false unless the codec reads it
// and the payload has exactly the record's size.
template <typename Record>
bool ReadPayload(std::span<const uint8_t> payload, Record& record);

// A whole packet: header and payload.
std::vector<uint8_t> BuildPacket(uint32_t type, uint32_t destination, uint32_t sender,
                                 std::span<const uint8_t> payload);
template <typename Record>
std::vector<uint8_t> PayloadOf(const Record& record);
