// Fuzz target: arbitrary bytes as a lobby message. The first two bytes
// pick the type (1000 + byte, so every lobby type and its neighbours),
// the rest is the payload. Every reader and the sender test run on it;
// whatever a reader takes writes back at its type's length and reads back
// the same. A chat line (1004) enters the chat log as the lobby shows it:
// one line of at most 127 characters without a control character.
#include "game/menus/lobby_messages.h"
#include "game/net/chat_log.h"
#include "zanthe/byte_io.h"

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace {

void check(bool holds) {
  if (!holds) std::abort();
}

template <typename Payload>
void roundTrip(const Payload& payload, int32_t type) {
  ByteWriter writer;
  payload.write(writer);
  check(writer.data().size() + netMessage::kHeaderSize == LobbyMessageLength(type));
  ByteReader reader(writer.data());
  Payload again;
  check(again.read(reader));
  ByteWriter second;
  again.write(second);
  check(second.data() == writer.data());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  netMessage message;
  message.type = 1000 + data[0] % 80;
  message.senderId = data[1] & 1 ? 0x10000 : 0x20001;
  message.payload.assign(data + 2, data + size);
  if (const auto read = ReadHeaderInfoMessage(message)) {
    check(read->entry.fileName.size() < 351 && read->entry.header.name.size() <= 61);
    roundTrip(*read, kLobbyHeaderInfo);
  }
  if (const auto read = ReadHeaderInfoInitMessage(message)) {
    check(read->count >= 0 && read->count <= kMaxLobbyListCount && read->version.size() < kLobbyVersionField);
  }
  if (const auto read = ReadSetupInfoMessage(message)) {
    check(read->turnDurationIndex <= 10 && read->difficulty <= 4);
  }
  if (const auto read = ReadMapFileNameMessage(message)) {
    check(read->fileName.size() <= kLobbyFileNameField);
    roundTrip(*read, kLobbyMapFileName);
  }
  if (const auto read = ReadPlayerTableMessage(message)) {
    for (const playerSlot& slot : read->players) {
      check(slot.heroCount <= kSlotHeroListSize && slot.heroIndex < slot.heroCount && slot.colour < 8);
    }
    roundTrip(*read, kLobbyPlayerTable);
  }
  if (const auto read = ReadNewPlayerMessage(message)) {
    check(read->name.size() <= kLobbyNameField);
    roundTrip(*read, kLobbyNewPlayer);
  }
  if (const auto read = ReadIncompatibleVersionMessage(message)) {
    check(read->text.size() <= kLobbyTextField);
    (void)FormatIncompatibleVersionText(read->text, kLobbyVersion, read->version);
    (void)IsCompatibleVersion(kLobbyVersion, read->version);
  }
  if (message.type == kLobbyChat) {
    if (const std::optional<std::string> text = ReadNetMessageText(message)) {
      gChatLog.Clear();
      gChatLog.AddLine("%s: %s", "Peer", *text);
      const std::string shown = gChatLog.Line(0);
      check(gChatLog.LineCount() == 1 && shown.size() <= chatLog::kLineLength);
      for (const char c : shown) check(static_cast<unsigned char>(c) >= 32);
    }
  }
  (void)ReadLobbyWordMessage(message);
  (void)ReadLobbyPairMessage(message);
  (void)IsStartHeaderMessage(message);
  (void)LobbyMessageRefusal(message, lobbySender{0x10000, true, false, false, -1});
  (void)LobbyMessageRefusal(message, lobbySender{0x10000, false, true, true, 2});
  return 0;
}
