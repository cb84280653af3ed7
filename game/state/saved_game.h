// Saved games: the version-17 file (written; versions 16 and 17 read), its
// block encodings that are not members of a record, the globals a load
// sets and the state reset clears, and the campaign's carry-over order.
// The game object's own operations (game::WriteSavedGame,
// game::ReadSavedGame, game::SaveGame, game::LoadGame ...) are in game.h.
#pragma once

#include "game/resources/palette.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class ByteReader;
class ByteWriter;
struct hero;
struct mapHeader;

inline constexpr int32_t kCurrentSavedGameVersion = 17;
inline constexpr int32_t kOldSavedGameVersion = 16;
// A saved game larger than this once decompressed is not one of ours.
inline constexpr size_t kMaxSavedGameBytes = size_t{64} << 20;

// Set by the saved-game header: for each colour, 1 when a human played it.
extern int32_t gSavedGameHumanFlags[kPlayerCount];
// A table of the set-up windows that the state reset fills with 255.
extern uint8_t gSetupSlotTable[32];

// The saved form of the scenario header: read into target (whose victory
// and loss records are the game's), refusing a map size outside 1-256 and
// conditions naming ids outside their tables. Version 16 kept a lost
// hero's position: its loss condition becomes none.
bool ReadSavedMapHeader(ByteReader& reader, mapHeader& target, int version);
void WriteSavedMapHeader(ByteWriter& writer, const mapHeader& header);

// A 16-bit count and that many int32 values. Read checks the count
// against the bytes left; Write fails the writer beyond 65,535 values.
namespace VectorOfInt {
bool Read(ByteReader& reader, std::vector<int32_t>& values);
void Write(ByteWriter& writer, const std::vector<int32_t>& values);
}  // namespace VectorOfInt

// The order of the campaign's carried heroes: the larger carry-over rank
// first, equal ranks by the larger experience.
bool CompareCarryOverHeroes(const hero& first, const hero& second);
