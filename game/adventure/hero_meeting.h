// Message 1064: a hero of one human player meets a hero of another human
// player of a network game; the visited hero's owner opens the same
// exchange with the same two heroes.
#pragma once

#include "game/heroes/hero_record.h"
#include "game/net/net_message.h"

#include <cstdint>

class advManager;
class ByteReader;
class ByteWriter;

inline constexpr int kMessageHeroMeeting = 1064;

// The two hero images, the visiting hero first.
struct heroMeetingMessage {
  static constexpr uint32_t kTotalLength = 2264;

  hero visitor;
  hero visited;

  // Read refuses what the hero image refuses.
  bool read(ByteReader& reader);
  void write(ByteWriter& writer) const;
};

// Sends the meeting, compressed, to the visited hero's owner when the
// current player is a human here and the owner a human of another colour
// in a network game; nothing otherwise.
void SendHeroMeeting(const hero& visitor, const hero& visited);

// The meeting another machine sent: from the machine whose turn drives the
// game, the visitor the sender's hero, the visited hero one of a player
// here, each id naming a hero of this game. Both records are taken and the
// exchange opens. The cause when it is refused (nothing changed), else
// null.
const char* OnHeroMeeting(advManager& manager, const netMessage& message);
