// Game messages: numbered records that travel as the payload of one
// session packet. A message is a 20-byte little-endian header (sender's
// colour, sender's network id, type, total length, and 0 or the total
// length before compression) and a payload, zlib-compressed when the last
// header field is neither 0 nor the total length.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

class ByteReader;
class ByteWriter;

// The largest game message, header included, before and after compression:
// the whole payload of one session packet. Every machine sends nothing
// longer and refuses anything longer, on whichever link it comes.
inline constexpr uint32_t kMaxNetMessageSize = 65536;

// Message types this layer makes or reads; the rest belong to the screens
// that send them.
enum NetMessageType : int32_t {
  kNetMsgFirst = 1000,
  kNetMsgChat = 1004,
  kNetMsgPlayerDropped = 1014,
  kNetMsgHostGone = 1015,
  kNetMsgStillPlaying = 1071,
  kNetMsgPing = 1072,
  kNetMsgPingAnswer = 1073,
  kNetMsgFatalError = 1076,
  kNetMsgDestroyPlayer = 1079,
  kNetMsgLast = 1081,
};

struct netMessage {
  static constexpr size_t kHeaderSize = 20;

  int32_t colour = -1;  // 0-7, -1 in messages made here
  int32_t senderId = 0;  // 0 in messages made here
  int32_t type = 0;
  // 0 when the payload is stored as is; else the total before compression.
  uint32_t uncompressedLength = 0;
  std::vector<uint8_t> payload;

  uint32_t TotalLength() const { return static_cast<uint32_t>(kHeaderSize + payload.size()); }
  bool IsCompressed() const { return uncompressedLength != 0 && uncompressedLength != TotalLength(); }

  // A whole message as it arrived: fails when it is shorter than its
  // header or its total length is below 20 or beyond what arrived (the
  // payload ends at the total length).
  bool read(ByteReader& reader);
  void write(ByteWriter& writer) const;
};
using netMessagePtr = std::unique_ptr<netMessage>;

// A message made here (colour -1, id 0), uncompressed.
netMessagePtr MakeNetMessage(int32_t type, std::span<const uint8_t> payload = {});
// A message whose payload is one 32-bit word (total 24).
netMessagePtr MakeNetWordMessage(int32_t type, int32_t word);
// The first payload word of a message; empty when the payload is shorter.
std::optional<int32_t> ReadNetMessageWord(const netMessage& message);
// The NUL-terminated text a message carries; empty when no NUL ends it
// within the message.
std::optional<std::string> ReadNetMessageText(const netMessage& message);
// 20 + the length of the text the payload starts with + 1 (the whole
// message when no NUL ends the text).
uint32_t NetMessageLengthWithText(const netMessage& message);

// The messages' whole bytes, and back.
std::vector<uint8_t> NetMessageBytes(const netMessage& message);
netMessagePtr NetMessageFromBytes(std::span<const uint8_t> bytes);
// The header alone (an empty payload) of a message that arrived cut
// short; null when not even the header came.
netMessagePtr NetMessageHeaderFromBytes(std::span<const uint8_t> bytes);
