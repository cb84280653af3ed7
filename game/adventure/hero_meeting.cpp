// The meeting of two human players' heroes across machines.
#include "game/adventure/hero_meeting.h"

#include "game/adventure/objects/hero_encounters.h"
#include "game/net/net_globals.h"
#include "game/net/net_session.h"
#include "game/state/game.h"
#include "game/state/player.h"
#include "game/state/turn_state.h"
#include "zanthe/byte_io.h"

#include <memory>

// Carries a meeting of two heroes between machines: the sending side copies both records into one
// message for the visited hero's owner, and the receiving side checks them, writes them over its
// own and opens the exchange. Both directions share one image order, visitor then visited, so read
// and write must change together.
bool heroMeetingMessage::read(ByteReader& reader) {
  const bool fine = visitor.ReadImage(reader) && visited.ReadImage(reader);
  if (!fine) reader.fail();
  return fine;
}

void heroMeetingMessage::write(ByteWriter& writer) const {
  visitor.WriteImage(writer);
  visited.WriteImage(writer);
}

void SendHeroMeeting(const hero& visitor, const hero& visited) {
  if (!gNetGameActive || !gGame || !gTurn.IsLocalHumanTurn()) return;
  const int owner = visited.owner;
  if (owner < 0 || owner >= kPlayerCount || owner == visitor.owner || !gGame->players[owner].IsHuman()) return;
  heroMeetingMessage meeting;
  meeting.visitor = visitor;
  meeting.visited = visited;
  ByteWriter writer;
  meeting.write(writer);
  netMessagePtr message = MakeNetMessage(kMessageHeroMeeting, writer.data());
  SendMessageToPlayer(*message, owner, true);
}

const char* OnHeroMeeting(advManager& manager, const netMessage& message) {
  if (message.colour < 0 || message.colour != gNetTurnPlayer) return "not the player whose turn it is";
  if (message.TotalLength() != heroMeetingMessage::kTotalLength) return "wrong length";
  auto meeting = std::make_unique<heroMeetingMessage>();
  ByteReader reader(message.payload);
  if (!meeting->read(reader)) return "bad hero";
  game& g = *gGame;
  const hero& visitor = meeting->visitor;
  const hero& visited = meeting->visited;
  if (g.heroes[visitor.id].id != visitor.id || g.heroes[visited.id].id != visited.id || visitor.id == visited.id) {
    return "no such hero";
  }
  if (visitor.owner != message.colour) return "the visitor is not the sender's";
  if (!g.IsLocalHumanPlayer(visited.owner)) return "the visited hero is not of a player here";
  // Every refusal above returns before the game is touched. From here both records replace the
  // local ones whole, and the exchange is given the game's own heroes, not the message's copies,
  // which are freed when this function returns.
  g.heroes[visitor.id] = visitor;
  g.heroes[visited.id] = visited;
  OpenHeroExchange(manager, g.heroes[visitor.id], g.heroes[visited.id]);
  return nullptr;
}
