// The gift and request messages, field by field.
#include "game/state/gift_messages.h"

#include "game/resources/palette.h"
#include "game/state/owned_objects.h"
#include "zanthe/byte_io.h"

namespace {

// Why the fields make no gift or request, or nothing when they do.
const char* fieldsRefusal(int32_t who, int32_t which, int32_t howMany, bool request) {
  // The first failing check names the refusal, so a message with several bad fields reports the
  // player before the resource and the amount last. A request passes 0 here, which the gift range
  // 1..1,000,000 would refuse, hence the exemption.
  if (who < 0 || who >= kPlayerCount) return "bad player";
  if (which < 0 || which >= kResourceCount) return "bad resource";
  if (!request && (howMany < 1 || howMany > kLargestGiftAmount)) return "bad amount";
  return nullptr;
}

}  // namespace

bool resourceGiftMessage::read(ByteReader& reader) {
  const int32_t who = reader.i32();
  const int32_t which = reader.i32();
  // A request's payload ends after two fields; a third read would run past it and fail the reader.
  const int32_t howMany = IsRequest() ? 0 : reader.i32();
  if (!reader.ok() || fieldsRefusal(who, which, howMany, IsRequest())) {
    reader.fail();
    return false;
  }
  // Nothing is stored until every field has passed, so a refused payload leaves the record as it
  // was.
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
  // The type comes first: both the expected length and the fields read depend on it.
  record.type = message.type;
  if (message.TotalLength() != record.TotalLength()) return std::nullopt;
  ByteReader reader(message.payload);
  if (!record.read(reader)) return std::nullopt;
  return record;
}

const char* ResourceGiftRefusal(const netMessage& message) {
  if (message.type != kMessageResourceGift && message.type != kMessageResourceRequest) return "bad type";
  resourceGiftMessage record;
  record.type = message.type;
  if (message.TotalLength() != record.TotalLength()) return "wrong length";
  ByteReader reader(message.payload);
  // Decodes the fields itself because read() tells only success or failure. The order here must
  // stay in step with read(), or the reason given would not match the refusal.
  const int32_t who = reader.i32();
  const int32_t which = reader.i32();
  const int32_t howMany = record.IsRequest() ? 0 : reader.i32();
  if (!reader.ok()) return "wrong length";
  return fieldsRefusal(who, which, howMany, record.IsRequest());
}
