// The gift and request messages, field by field.
#include "game/state/gift_messages.h"

#include "game/resources/palette.h"
#include "game/state/owned_objects.h"
#include "zanthe/byte_io.h"

bool resourceGiftMessage::read(ByteReader& reader) {
  const int32_t who = reader.i32();
  const int32_t which = reader.i32();
  const int32_t howMany = IsRequest() ? 0 : reader.i32();
  const bool amountGood = IsRequest() || (howMany >= 1 && howMany <= kLargestGiftAmount);
  if (!reader.ok() || who < 0 || who >= kPlayerCount || which < 0 || which >= kResourceCount || !amountGood) {
    reader.fail();
    return false;
  }
  giver = who;
  resource = which;
  amount = howMany;
  return true;
}

void resourceGiftMessage::write(ByteWriter& writer) const {
  writer.i32(giver);
  writer.i32(resource);
  if (!IsRequest()) writer.i32(amount);
}

netMessagePtr MakeResourceGiftMessage(const resourceGiftMessage& record) {
  ByteWriter writer;
  record.write(writer);
  return MakeNetMessage(record.type, writer.data());
}

std::optional<resourceGiftMessage> ReadResourceGiftMessage(const netMessage& message) {
  if (message.type != kMessageResourceGift && message.type != kMessageResourceRequest) return std::nullopt;
  resourceGiftMessage record;
  record.type = message.type;
  if (message.TotalLength() != record.TotalLength()) return std::nullopt;
  ByteReader reader(message.payload);
  if (!record.read(reader)) return std::nullopt;
  return record;
}
