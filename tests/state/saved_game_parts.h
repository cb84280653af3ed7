// The parts of a saved game as the saved-game fuzz target takes them: each
// is read by the reader that reads it in its place in a whole save, and
// written by the writer that writes it there, so that the parts of a game
// written one after the other (the heroes in id order) are its whole save.
// A seed is a part's selector byte and the part: the part's place in
// kParts, or kHeroSelector plus a hero's id for that hero's record. The
// map, the values (which end with the shroud) and the lists are read for
// the map's size: those parts begin with the size and the level count, a
// byte each, which the game's header and map take before the read.
#pragma once

#include "game/state/game.h"
#include "zanthe/byte_io.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace saved_game_parts {

struct part {
  const char* name;
  bool sized;  // begins with the map's size and level count
  // spritesOf: the map whose template sprites a map read shares (mapData::Read).
  bool (*read)(game& world, ByteReader& reader, const mapData* spritesOf);
  void (*write)(game& world, ByteWriter& writer);
};

inline constexpr part kParts[] = {
    {"head", false, [](game& world, ByteReader& reader, const mapData*) { return world.ReadSavedGameHeader(reader) == 0; },
     [](game& world, ByteWriter& writer) { world.WriteSavedGameHeader(writer); }},
    {"rumours", false,
     [](game& world, ByteReader& reader, const mapData*) {
       return world.ReadRumours(reader) && world.ReadMerchantStocks(reader);
     },
     [](game& world, ByteWriter& writer) {
       world.WriteRumours(writer);
       world.WriteMerchantStocks(writer);
     }},
    {"map", true,
     [](game& world, ByteReader& reader, const mapData* spritesOf) {
       return world.map.Read(reader, world.header.mapSize, world.header.twoLevels != 0, spritesOf);
     },
     [](game& world, ByteWriter& writer) { world.map.Write(writer, world.header.mapSize, world.header.twoLevels != 0); }},
    {"objects", false,
     [](game& world, ByteReader& reader, const mapData*) {
       return world.ReadSignTexts(reader) && world.ReadMines(reader) && world.ReadDwellingList(reader) &&
              world.ReadGarrisons(reader) && world.ReadBoats(reader) && world.ReadObelisks(reader);
     },
     [](game& world, ByteWriter& writer) {
       world.WriteSignTexts(writer);
       world.WriteMines(writer);
       world.WriteDwellingList(writer);
       world.WriteGarrisons(writer);
       world.WriteBoats(writer);
       world.WriteObelisks(writer);
     }},
    {"players", false, [](game& world, ByteReader& reader, const mapData*) { return world.ReadSavedPlayers(reader) == 0; },
     [](game& world, ByteWriter& writer) { world.WritePlayers(writer); }},
    {"towns", false, [](game& world, ByteReader& reader, const mapData*) { return world.ReadTowns(reader); },
     [](game& world, ByteWriter& writer) { world.WriteTowns(writer); }},
    {"values", true,
     [](game& world, ByteReader& reader, const mapData*) { return world.ReadSavedGameValues(reader) == 0; },
     [](game& world, ByteWriter& writer) { world.WriteSavedGameValues(writer); }},
    {"lists", true,
     [](game& world, ByteReader& reader, const mapData*) { return world.ReadSavedGameLists(reader) == 0; },
     [](game& world, ByteWriter& writer) { world.WriteSavedGameLists(writer); }},
};
inline constexpr size_t kPartCount = std::size(kParts);
// Where the heroes come in a whole save: after the towns.
inline constexpr size_t kHeroesAfter = 5;
inline constexpr size_t kHeadPart = 0;
inline constexpr size_t kMapPart = 2;
inline constexpr uint8_t kHeroSelector = 128;

// The part a selector names: a hero's record for kHeroSelector and above
// (id in heroId), else a part of kParts (the selector modulo their count).
inline const part* partOf(uint8_t selector, int& heroId) {
  heroId = selector >= kHeroSelector ? selector - kHeroSelector : -1;
  return heroId >= 0 ? nullptr : &kParts[selector % kPartCount];
}

// The game's header and map take the size and level count at the front of
// a sized part; false for a size or level count no map has.
inline bool takeMapShape(game& world, ByteReader& reader) {
  const uint8_t size = reader.u8();
  const uint8_t levels = reader.u8();
  if (!reader.ok() || size == 0 || levels < 1 || levels > 2) return false;
  world.header.mapSize = size;
  world.header.twoLevels = levels == 2 ? 1 : 0;
  if (world.map.size != size || world.map.LevelCount() != levels) return world.map.Allocate(size, levels == 2);
  return true;
}

inline void writeMapShape(const game& world, ByteWriter& writer) {
  writer.u8(static_cast<uint8_t>(world.header.mapSize));
  writer.u8(world.header.twoLevels ? 2 : 1);
}

// Reads the part a selector names (without the selector) into the world.
inline bool readPart(game& world, uint8_t selector, ByteReader& reader, const mapData* spritesOf) {
  int heroId = -1;
  const part* which = partOf(selector, heroId);
  if (!which) return world.ReadHero(reader, heroId);
  if (which->sized && !takeMapShape(world, reader)) return false;
  return which->read(world, reader, spritesOf);
}

// The part a selector names as the world's writers write it (without the
// selector); empty when the writer failed.
inline std::vector<uint8_t> writtenPart(game& world, uint8_t selector) {
  ByteWriter writer;
  int heroId = -1;
  const part* which = partOf(selector, heroId);
  if (!which) {
    world.heroes[heroId].write(writer);
  } else {
    if (which->sized) writeMapShape(world, writer);
    which->write(world, writer);
  }
  return writer.ok() ? writer.take() : std::vector<uint8_t>{};
}

}  // namespace saved_game_parts
