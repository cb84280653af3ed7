// Feeds arbitrary messages to the readers and checks of the adventure
// map's network messages, against the fuzz targets' small game
// (small_fuzz_world.h: 3 mines, 2 towns, 2 dwellings, 2 garrisons, heroes
// 0-3 in play). The first byte picks the type (1005, 1011, 1021, 1050-1062
// or 1064; from 0xF0 a battle's message, 1004-1015, read by a battle whose
// side and placement the byte sets), the second the sender; the rest is
// the payload. What is taken must name only what the
// game holds; a payload read whole writes back to the same bytes. From
// 0xE0 to 0xEF the byte picks an ally's gift (even) or request (odd), from
// 0xD0 to 0xDF a chat line (1004) shown in the chat log.
#include "game/adventure/hero_meeting.h"
#include "game/combat/battle_net_messages.h"
#include "game/combat/combat_manager.h"
#include "game/adventure/hero_messages.h"
#include "game/adventure/remote_battle.h"
#include "game/adventure/reveal_message.h"
#include "game/net/chat_log.h"
#include "game/net/net_globals.h"
#include "game/net/net_message.h"
#include "game/state/chat_messages.h"
#include "game/state/game.h"
#include "game/state/gift_messages.h"
#include "game/state/map_data.h"
#include "tests/state/small_fuzz_world.h"
#include "zanthe/byte_io.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

void check(bool holds) {
  if (!holds) std::abort();
}

// A record read whole writes back to the bytes it came from, padding aside:
// its second reading gives the same bytes again.
template <typename Record>
void roundTrip(const netMessage& message) {
  auto record = std::make_unique<Record>();
  ByteReader reader(message.payload);
  if (!record->read(reader)) return;
  ByteWriter writer;
  record->write(writer);
  auto again = std::make_unique<Record>();
  ByteReader second(writer.data());
  check(again->read(second));
  ByteWriter rewritten;
  again->write(rewritten);
  check(rewritten.data() == writer.data());
}

}  // namespace

// A battle message of the two machines' battle (a first byte from 0xF0):
// what the battle takes holds an action it allows, from the acting side.
void fuzzBattleMessage(const uint8_t* data, size_t size) {
  static combatManager* battle = [] {
    auto* made = new combatManager;
    made->owner[0] = 0;
    made->owner[1] = 1;
    return made;
  }();
  battle->controllingSide = data[0] & 1;
  battle->placementPhase = (data[0] >> 1) & 1;
  battle->extraPlacementColumns = (data[0] >> 2) & 1 ? 2 : -2;
  netMessage message;
  message.type = 1004 + data[1] % 12;
  message.colour = static_cast<int8_t>(data[1] >> 4) % 3;
  message.payload.assign(data + 2, data + size);
  const char* cause = nullptr;
  const battleMessage taken = ReadBattleNetMessage(*battle, message, &cause);
  if (taken.type == battleMessage::kAction) {
    check(cause == nullptr && IsActionAcceptable(taken.action));
    check(message.colour == battle->owner[battle->controllingSide] && message.TotalLength() == 40);
  }
  if (taken.type == battleMessage::kEndOfPlacement) check(battle->placementPhase && message.TotalLength() == 20);
}

// A gift or request between allies: what is taken names a player, a
// resource and (a gift) an amount the reader allows, at the record's
// length, and writes back to the same bytes.
void fuzzGiftMessage(const uint8_t* data, size_t size) {
  netMessage message;
  message.type = data[0] % 2 == 0 ? kMessageResourceGift : kMessageResourceRequest;
  message.colour = static_cast<int8_t>(data[1]) % 9;
  message.payload.assign(data + 2, data + size);
  const std::optional<resourceGiftMessage> taken = ReadResourceGiftMessage(message);
  if (!taken) return;
  check(message.TotalLength() == taken->TotalLength());
  check(taken->giver >= 0 && taken->giver < 8 && taken->resource >= 0 && taken->resource < 7);
  if (!taken->IsRequest()) check(taken->amount >= 1 && taken->amount <= kLargestGiftAmount);
  check(MakeResourceGiftMessage(*taken)->payload == message.payload);
}

// A received chat line: shown only for a colour 0-7, as one line of at most
// 127 characters with no control character, whatever it holds.
void fuzzChatMessage(const uint8_t* data, size_t size) {
  netMessage message;
  message.type = kNetMsgChat;
  message.colour = static_cast<int8_t>(data[1]) % 10 - 1;
  message.payload.assign(data + 2, data + size);
  gChatLog.Clear();
  const std::optional<std::string> text = ReadNetMessageText(message);
  if (!text) return;
  ShowChatMessage(text->c_str(), message.colour);
  const bool named = message.colour >= 0 && message.colour < 8;
  check(gChatLog.LineCount() == (named ? 1 : 0));
  if (!named) return;
  const std::string shown = gChatLog.Line(0);
  check(shown.size() <= chatLog::kLineLength);
  for (const char c : shown) check(static_cast<unsigned char>(c) >= 32);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  game& g = state_testing::SmallFuzzWorld();
  if (data[0] >= 0xD0 && data[0] < 0xE0) {
    fuzzChatMessage(data, size);
    return 0;
  }
  if (data[0] >= 0xF0) {
    fuzzBattleMessage(data, size);
    return 0;
  }
  if (data[0] >= 0xE0) {
    fuzzGiftMessage(data, size);
    return 0;
  }
  netMessage message;
  const int pick = data[0] % 17;
  message.type = pick == 13 ? kMessageRemoteBattle : pick == 14 ? kMessageDefenderLevelUp
                 : pick == 15 ? kMessageHeroMeeting : pick == 16 ? kMessageRevealArea : 1050 + pick;
  message.colour = static_cast<int8_t>(data[1]) % 9;
  message.payload.assign(data + 2, data + size);
  gNetTurnPlayer = 0;
  switch (message.type) {
    case kMessageRemoteBattle:
      roundTrip<remoteBattleMessage>(message);
      break;
    case kMessageDefenderLevelUp:
      roundTrip<defenderLevelUpMessage>(message);
      break;
    case kMessageHeroMeeting:
      roundTrip<heroMeetingMessage>(message);
      break;
    case kMessageRevealArea:
      roundTrip<revealAreaMessage>(message);
      // Only a message of the record's length is read.
      if (ReadRevealAreaMessage(message)) check(message.TotalLength() == revealAreaMessage::kTotalLength);
      break;
    default: {
      heroNetMessage taken;
      if (ReadHeroNetMessage(message, taken)) break;
      check(message.colour == gNetTurnPlayer);
      if (taken.heroId != -1) check(taken.heroId >= 0 && taken.heroId < 4);
      if (taken.type == 1050) check(taken.step.heroId >= 0 && taken.step.heroId < 4 && taken.step.direction < 8);
      if (taken.type >= 1052 && taken.type <= 1055) check(taken.index >= 0 && taken.index < 3);
      check(taken.owner >= -1 && taken.owner < 8);
      if (taken.type == 1051 || (taken.type >= 1056 && taken.type <= 1060)) {
        check(g.map.IsInside(taken.position.x(), taken.position.y(), taken.position.level()));
      }
      break;
    }
  }
  return 0;
}
