// The game messages of resources passed between allies: 1074, a gift
// (giver, resource, amount; 32 bytes with the header), and 1075, a request
// for a resource the asker lacks (asker, resource; 28 bytes). The header's
// sender is filled by the messenger; the reader checks the length and
// every field.
#pragma once

#include "game/net/net_message.h"

#include <cstdint>
#include <optional>

class ByteReader;
class ByteWriter;

inline constexpr int32_t kMessageResourceGift = 1074;
inline constexpr int32_t kMessageResourceRequest = 1075;
// The largest amount one gift message carries.
inline constexpr int32_t kLargestGiftAmount = 1000000;

struct resourceGiftMessage {
  int32_t type = kMessageResourceGift;  // 1074 or 1075, from the header
  int32_t giver = 0;
  int32_t resource = 0;
  int32_t amount = 0;  // a gift's only

  bool IsRequest() const { return type == kMessageResourceRequest; }
  uint32_t TotalLength() const { return IsRequest() ? 28u : 32u; }
  // The payload of the record's type: false for a giver outside 0-7, a
  // resource outside 0-6 or a gift outside 1..1,000,000.
  bool read(ByteReader& reader);
  void write(ByteWriter& writer) const;
};

netMessagePtr MakeResourceGiftMessage(const resourceGiftMessage& record);
// Empty unless the message is a 1074 or 1075 of exactly its length whose
// payload reads.
std::optional<resourceGiftMessage> ReadResourceGiftMessage(const netMessage& message);
// Why the reader refuses the message ("wrong length", "bad player", "bad
// resource", "bad amount"), or nothing when it reads.
const char* ResourceGiftRefusal(const netMessage& message);
