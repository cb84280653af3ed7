// Messages 1021 and 1022: the shroud lifted around a position for a
// player, sent to the other machines of a network game so that every map
// shows what the player's team now sees. 1021 follows a visit that looks
// around a place (a watchtower, a passage's or teleporter's far end), 1022
// the object that hides the land from the other teams.
#pragma once

#include "game/state/map_point.h"

#include <cstdint>
#include <memory>
#include <optional>

class ByteReader;
class ByteWriter;
struct netMessage;

inline constexpr int kMessageRevealArea = 1021;
inline constexpr int kMessageRevealAreaToo = 1022;

// The packed position, a zero byte, the player and the radius; 32 bytes
// with the header.
struct revealAreaMessage {
  static constexpr uint32_t kTotalLength = 32;

  mapPoint position;
  int32_t player = 0;
  int32_t radius = 0;

  bool read(ByteReader& reader);
  void write(ByteWriter& writer) const;
};

// The message of the type (1021 or 1022), uncompressed.
std::unique_ptr<netMessage> MakeRevealAreaMessage(int type, const revealAreaMessage& reveal);
// The record of a message of the right length; empty otherwise.
std::optional<revealAreaMessage> ReadRevealAreaMessage(const netMessage& message);

// In a network game, 1021 goes to every other player, uncompressed;
// nothing otherwise.
void SendRevealArea(mapPoint position, int player, int radius);
// What a visit does that looks around a place: 1021 to the other machines
// (in a network game), then the shroud lifted within the radius for the
// current player's team, recorded for the replay.
void RevealAreaForCurrentPlayer(mapPoint position, int radius);
